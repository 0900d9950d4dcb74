/*
 * Decides per locale whether sort keys of ASCII text can be built from a small table instead of by
 * ICU. For makes the table on the first request and keeps the answer, a refusal included. Make
 * checks the collator's settings and contractions, reads each character's weights out of its
 * one-character ICU key, and then compares its own keys with ICU's on thousands of probes. A
 * single difference discards the table.
 */
#include "AsciiSortKeys.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <random>
#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The key keeps its closing zero byte, as OwnKey's does. A key over 1024 bytes gives an empty
// string, which equals no key of OwnKey, so such a probe would fail.
std::string IcuKey(const UCollator* c, const std::u16string& text) {
    uint8_t buffer[1024];
    const int32_t n =
        ucol_getSortKey(c, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), buffer, 1024);
    return n > 0 && n <= 1024 ? std::string(reinterpret_cast<const char*>(buffer), size_t(n)) : std::string();
}

bool PlainSettings(const UCollator* c) {
    const std::pair<UColAttribute, UColAttributeValue> plain[] = {
        {UCOL_STRENGTH, UCOL_TERTIARY},
        {UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE},
        {UCOL_CASE_FIRST, UCOL_OFF},
        {UCOL_CASE_LEVEL, UCOL_OFF},
        {UCOL_FRENCH_COLLATION, UCOL_OFF},
        {UCOL_NUMERIC_COLLATION, UCOL_OFF},
        {UCOL_HIRAGANA_QUATERNARY_MODE, UCOL_OFF}};
    for (const auto& [attribute, value] : plain) {
        UErrorCode status = U_ZERO_ERROR;
        // An attribute that cannot be read counts as not plain.
        if (ucol_getAttribute(c, attribute, &status) != value || U_FAILURE(status))
            return false;
    }
    return true;
}

// Whether some contraction (or prefix rule) is made of ASCII characters only.
bool ContractsAscii(const UCollator* c) {
    UErrorCode status = U_ZERO_ERROR;
    USet* contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(c, contractions, nullptr, true, &status);
    // A failed query counts as a contraction, so that the table is refused.
    bool ascii = U_FAILURE(status);
    const int32_t items = uset_getItemCount(contractions);
    for (int32_t i = 0; i < items && !ascii; ++i) {
        UChar32 start = 0, end = 0;
        UChar text[64];
        UErrorCode itemStatus = U_ZERO_ERROR;
        // Length 0 means a range of single characters, which is no contraction; strings report
        // their length.
        const int32_t length = uset_getItem(contractions, i, &start, &end, text, 64, &itemStatus);
        if (U_FAILURE(itemStatus))
            ascii = true; // too long to read: taken as one, so that no shortcut is made
        else if (length > 0)
            ascii = std::all_of(text, text + length, [](UChar u) { return u < 128; });
    }
    uset_close(contractions);
    return ascii;
}

} // namespace

// The collator is used only by the first call for a locale; later calls get the stored pointer,
// which stays valid because entries are never removed. The lock is held while Make runs, so other
// threads wait rather than build a second table.
const CAsciiKeys* CAsciiKeys::For(const QByteArray& locale, const UCollator* collator) {
    static std::mutex lock;
    static std::map<QByteArray, std::unique_ptr<CAsciiKeys>> tables;
    const std::lock_guard<std::mutex> guard(lock);
    auto it = tables.find(locale);
    if (it == tables.end())
        it = tables.emplace(locale, Make(collator)).first;
    return it->second.get();
}

std::string CAsciiKeys::OwnKey(const std::u16string& text) const {
    // Room for 512 characters; the longest probe has 199, a run of 197 with one character at each
    // end.
    uint8_t buffer[KeyRoom(512)];
    return std::string(reinterpret_cast<const char*>(buffer),
                       Key(QStringView(text.data(), qsizetype(text.size())), buffer));
}

std::unique_ptr<CAsciiKeys> CAsciiKeys::Make(const UCollator* c) {
    if (!c || !PlainSettings(c) || ContractsAscii(c))
        return nullptr;
    auto table = std::make_unique<CAsciiKeys>();
    std::u16string taken;
    for (char16_t ch = 0x20; ch < 0x7F; ++ch) {
        const std::string k = IcuKey(c, std::u16string(1, ch));
        // p 01 05 01 t 00: one or two primary bytes, the common
        // secondary, one tertiary byte.
        const size_t p = k.size() == 6 ? 1 : 2;
        // The size test comes first and keeps every index in range. Weights must exceed 2, apart
        // from the end byte 0 and the separator 1. A character of another shape keeps length 0,
        // and Takes refuses it.
        if ((k.size() == 6 || k.size() == 7) && uint8_t(k[0]) > 2 && uint8_t(k[p - 1]) > 2 && k[p] == 1 &&
            k[p + 1] == kCommon && k[p + 2] == 1 && uint8_t(k[p + 3]) > 2 && k[p + 4] == 0) {
            table->m_Primary[ch][0] = uint8_t(k[0]);
            // With one primary byte this repeats the first; Key writes both but advances by the
            // length, so the copy is overwritten.
            table->m_Primary[ch][1] = uint8_t(k[p - 1]);
            table->m_PrimaryLength[ch] = uint8_t(p);
            table->m_Tertiary[ch] = uint8_t(k[p + 3]);
            taken.push_back(ch);
        }
    }
    if (taken.empty())
        return nullptr;
    // The proof: every pair, long runs of one weight, and many texts of all lengths.
    std::vector<std::u16string> probes;
    for (const char16_t a : taken)
        for (const char16_t b : taken)
            probes.push_back({a, b});
    // Runs long enough to need several count bytes: 197 common secondaries leave 196 after the
    // decrement, giving five middle bytes of 33 each and a last byte of 5 + 31 = 0x24.
    for (const char16_t ch : {u'a', u'A', u'0', u'-'})
        if (table->m_PrimaryLength[ch])
            for (size_t n = 1; n <= 200; n += 7) {
                probes.push_back(std::u16string(n, ch));
                probes.push_back(std::u16string(n, ch) + taken.front());
                probes.push_back(taken.back() + std::u16string(n, ch) + taken.back());
            }
    // The fixed seed gives the same probes, and so the same verdict, on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        std::u16string text(1 + random() % 120, u' ');
        for (char16_t& ch : text)
            ch = taken[random() % taken.size()];
        probes.push_back(std::move(text));
    }
    for (const std::u16string& probe : probes)
        if (table->OwnKey(probe) != IcuKey(c, probe))
            return nullptr;
    return table;
}

} // namespace platform
