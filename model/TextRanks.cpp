#include "TextRanks.h"

#include "ParallelSort.h"
#include "platform/Collation.h"
#include "platform/NameBytes.h"

#include <algorithm>
#include <cstring>

namespace model {

namespace {

// Texts per key arena; a chunk of the key pass is a whole number of arenas,
// so that no two threads ever append to one.
constexpr size_t kArenaRows = 4096;
// Room per key reserved in an arena: a name's key takes about 2.5 bytes per
// character, so this holds the keys of names up to about 25 characters.
constexpr size_t kArenaKeyBytes = 64;
// How far ahead of the text being collated its successor's memory is asked
// for: the names of a tree lie anywhere in memory.
constexpr size_t kAhead = 8;
// A run of tied texts at least this long is sorted on all cores.
constexpr size_t kParallelRun = 65536;

// A key in its arena: offset and length (the arenas grow while keys are made).
struct KeyRef {
    uint32_t offset;
    uint32_t length;
};

// One text in the ordering: the key bytes of this round (kWords big-endian
// words, zero beyond the key's end) and how much of the key is left from
// them on, kMore standing for "more than these". Two keys tie on a round
// when all agree; a key that ends within the words comes before a longer one
// with the same bytes, as a byte-wise comparison puts a prefix first. Three
// words take most names whole in the first round, while their keys are at
// hand.
constexpr size_t kWords = 3;
constexpr size_t kRoundBytes = 8 * kWords;
constexpr uint32_t kMore = kRoundBytes + 1;

struct Item {
    uint64_t word[kWords];
    uint32_t index;
    uint32_t rest;
};

struct ItemLess {
    bool operator()(const Item& a, const Item& b) const {
        for (size_t w = 0; w < kWords; ++w)
            if (a.word[w] != b.word[w])
                return a.word[w] < b.word[w];
        return a.rest < b.rest;
    }
};
bool SameWord(const Item& a, const Item& b) {
    for (size_t w = 0; w < kWords; ++w)
        if (a.word[w] != b.word[w])
            return false;
    return a.rest == b.rest;
}

// Eight key bytes from p on, big-endian, of which left are the key's.
uint64_t WordAt(const uint8_t* p, size_t left) {
    uint64_t word = 0;
    if (left >= 8) {
        std::memcpy(&word, p, 8);
        return __builtin_bswap64(word);
    }
    for (size_t b = 0; b < 8; ++b)
        word = (word << 8) | (b < left ? p[b] : 0);
    return word;
}

struct Run {
    size_t begin, end;
};

class CRanker {
public:
    explicit CRanker(const CTextSource& texts) : m_Texts(texts), m_Count(texts.Count()) {}

    std::vector<uint32_t> Ranks() {
        if (m_Count == 0)
            return {};
        m_Items.resize(m_Count);
        MakeKeys();
        m_First.assign(m_Count, 0);
        m_First[0] = 1;
        std::vector<Run> runs{{0, m_Count}};
        for (size_t depth = 0; !runs.empty(); ++depth) {
            if (depth > 0)
                FillWords(runs, depth);
            runs = Round(runs);
        }
        SplitEqualKeys();
        return Numbered();
    }

private:
    // Each text's sort key, on all cores, into one arena per kArenaRows
    // texts, and its first round's words while the key is at hand.
    void MakeKeys() {
        m_Keys.resize(m_Count);
        // The arenas are allocated here, not on the threads: memory a thread
        // allocates stays with its heap when freed, where no one reuses it.
        m_Arenas.resize((m_Count + kArenaRows - 1) / kArenaRows);
        for (std::string& arena : m_Arenas)
            arena.reserve(kArenaRows * kArenaKeyBytes);
        ParallelChunks(m_Count, kArenaRows, [this](size_t begin, size_t end) {
            const platform::CCollator& collator = platform::ThreadCollator();
            std::u16string buffer;
            for (size_t i = begin; i < end; ++i) {
                if (i + kAhead < end)
                    m_Texts.Prefetch(i + kAhead);
                const QStringView text = m_Texts.Text(i, buffer);
                // Straight into the arena; a key that does not fit the room
                // guessed for it gets its own length and is made again.
                std::string& arena = m_Arenas[i / kArenaRows];
                const size_t at = arena.size();
                size_t room = 3 * size_t(text.size()) + 16;
                arena.resize(at + room);
                size_t length = collator.SortKey(text, reinterpret_cast<uint8_t*>(arena.data() + at), room);
                if (length > room) {
                    room = length;
                    arena.resize(at + room);
                    length = collator.SortKey(text, reinterpret_cast<uint8_t*>(arena.data() + at), room);
                }
                arena.resize(at + std::min(length, room));
                m_Keys[i] = {uint32_t(at), uint32_t(arena.size() - at)};
                m_Items[i].index = uint32_t(i);
                FillWord(m_Items[i], 0);
            }
        });
    }

    void FillWord(Item& item, size_t depth) const {
        const KeyRef k = m_Keys[item.index];
        const auto* data =
            reinterpret_cast<const uint8_t*>(m_Arenas[item.index / kArenaRows].data()) + k.offset;
        const size_t from = depth * kRoundBytes;
        const size_t left = k.length > from ? k.length - from : 0;
        for (size_t w = 0; w < kWords; ++w)
            item.word[w] = left > 8 * w ? WordAt(data + from + 8 * w, left - 8 * w) : 0;
        item.rest = left > kRoundBytes ? kMore : uint32_t(left);
    }

    // The words of round depth for the runs still tied.
    void FillWords(const std::vector<Run>& runs, size_t depth) {
        size_t tied = 0;
        for (const Run& r : runs)
            tied += r.end - r.begin;
        ParallelItems(runs.size(), tied, [&](size_t r) {
            for (size_t i = runs[r].begin; i < runs[r].end; ++i)
                FillWord(m_Items[i], depth);
        });
    }

    // One round over the runs still tied, their words filled: each run sorted
    // by them, and the runs that tie again for the next round. Groups whose
    // keys ended tied are equal keys: their texts decide (SplitEqualKeys).
    std::vector<Run> Round(const std::vector<Run>& runs) {
        size_t tied = 0;
        for (const Run& r : runs)
            tied += r.end - r.begin;
        auto sortRun = [this](const Run& r) {
            const auto first = m_Items.begin() + std::ptrdiff_t(r.begin);
            const auto last = m_Items.begin() + std::ptrdiff_t(r.end);
            // A shared prefix ("IMG_") ties a whole run on a word: no sort.
            if (std::all_of(first, last, [&](const Item& x) { return SameWord(x, *first); }))
                return;
            if (r.end - r.begin >= kParallelRun)
                ParallelSort(first, last, ItemLess());
            else
                std::sort(first, last, ItemLess());
        };
        std::vector<Run> small;
        for (const Run& r : runs) {
            if (r.end - r.begin >= kParallelRun)
                sortRun(r); // on all cores by itself
            else
                small.push_back(r);
        }
        ParallelItems(small.size(), tied, [&](size_t r) { sortRun(small[r]); });

        std::vector<Run> next;
        for (const Run& r : runs) {
            size_t group = r.begin;
            for (size_t i = r.begin + 1; i <= r.end; ++i) {
                if (i < r.end && SameWord(m_Items[i], m_Items[group]))
                    continue;
                if (group != r.begin)
                    m_First[group] = 1;
                if (i - group > 1) {
                    if (m_Items[group].rest == kMore)
                        next.push_back({group, i});
                    else
                        m_EqualKeys.push_back({group, i});
                }
                group = i;
            }
        }
        return next;
    }

    // Groups of equal keys: the same text (a name that many folders hold) is
    // one rank; texts that only collate alike go by their code units.
    void SplitEqualKeys() {
        size_t weight = 0;
        for (const Run& r : m_EqualKeys)
            weight += r.end - r.begin;
        ParallelItems(m_EqualKeys.size(), weight, [this](size_t g) {
            const Run r = m_EqualKeys[g];
            const uint32_t head = m_Items[r.begin].index;
            bool same = true;
            for (size_t i = r.begin + 1; i < r.end && same; ++i)
                same = m_Texts.Equal(head, m_Items[i].index);
            if (same)
                return;
            std::vector<std::pair<std::u16string, uint32_t>> texts;
            std::u16string buffer;
            for (size_t i = r.begin; i < r.end; ++i) {
                const QStringView t = m_Texts.Text(m_Items[i].index, buffer);
                texts.emplace_back(std::u16string(t.utf16(), size_t(t.size())), m_Items[i].index);
            }
            std::sort(texts.begin(), texts.end());
            for (size_t i = 0; i < texts.size(); ++i) {
                m_Items[r.begin + i].index = texts[i].second;
                if (i > 0 && texts[i].first != texts[i - 1].first)
                    m_First[r.begin + i] = 1;
            }
        });
    }

    // Ranks from the marks of the texts that differ from the one before.
    std::vector<uint32_t> Numbered() const {
        std::vector<uint32_t> ranks(m_Count);
        const size_t chunks = WorkerCount(m_Count, 65536);
        std::vector<uint32_t> base(chunks + 1, 0);
        auto bounds = [&](size_t c) { return m_Count * c / chunks; };
        ParallelItems(chunks, m_Count, [&](size_t c) {
            uint32_t marks = 0;
            for (size_t i = bounds(c); i < bounds(c + 1); ++i)
                marks += m_First[i];
            base[c + 1] = marks;
        });
        for (size_t c = 0; c < chunks; ++c)
            base[c + 1] += base[c];
        ParallelItems(chunks, m_Count, [&](size_t c) {
            uint32_t rank = base[c];
            for (size_t i = bounds(c); i < bounds(c + 1); ++i) {
                rank += m_First[i];
                ranks[m_Items[i].index] = rank - 1;
            }
        });
        return ranks;
    }

    const CTextSource& m_Texts;
    const size_t m_Count;
    std::vector<KeyRef> m_Keys;
    std::vector<std::string> m_Arenas;
    std::vector<Item> m_Items;    // the texts in the order found so far
    std::vector<uint8_t> m_First; // 1 where an item differs from the one before it
    std::vector<Run> m_EqualKeys;
};

class CStringTexts : public CTextSource {
public:
    explicit CStringTexts(const std::vector<QString>& texts) : m_Texts(texts) {}
    size_t Count() const override { return m_Texts.size(); }
    QStringView Text(size_t i, std::u16string&) const override { return m_Texts[i]; }
    bool Equal(size_t i, size_t j) const override { return m_Texts[i] == m_Texts[j]; }

private:
    const std::vector<QString>& m_Texts;
};

class CNameTexts : public CTextSource {
public:
    explicit CNameTexts(const std::vector<std::string_view>& names) : m_Names(names) {}
    size_t Count() const override { return m_Names.size(); }
    QStringView Text(size_t i, std::u16string& buffer) const override {
        buffer.resize(m_Names[i].size());
        return QStringView(buffer.data(), qsizetype(platform::NameToUtf16(m_Names[i], buffer.data())));
    }
    // The conversion is lossless both ways: equal bytes, equal texts.
    bool Equal(size_t i, size_t j) const override { return m_Names[i] == m_Names[j]; }
    void Prefetch(size_t i) const override { __builtin_prefetch(m_Names[i].data()); }

private:
    const std::vector<std::string_view>& m_Names;
};

} // namespace

std::vector<uint32_t> RankTexts(const CTextSource& texts) {
    return CRanker(texts).Ranks();
}

std::vector<uint32_t> RankTexts(const std::vector<QString>& texts) {
    return RankTexts(CStringTexts(texts));
}

std::vector<uint32_t> RankNames(const std::vector<std::string_view>& names) {
    return RankTexts(CNameTexts(names));
}

} // namespace model
