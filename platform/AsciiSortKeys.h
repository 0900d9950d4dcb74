#pragma once
// Sort keys of texts of printable ASCII characters, the most names by far,
// made here byte for byte as ICU makes them, at a small part of its cost: a
// character's primary weight is one or two bytes, its secondary weight the
// common one, its tertiary weight one byte, and runs of common weights are
// written as ICU writes them (a count in one byte, counted from the low end
// before a lower weight or the level's end, from the high end before a
// higher one).
// Only for a collator whose settings and data allow it: tertiary strength,
// no shifted punctuation, case, numeric or French settings, no contraction
// of ASCII characters; and only once its keys of every pair of such
// characters and of many longer texts came out equal to ICU's. Otherwise,
// and for any text with another character, ICU makes the key.
//
// Immutable once made: any thread.
#include <QByteArray>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct UCollator; // ICU's

namespace platform {

class CAsciiKeys {
public:
    // The table of the collator opened for locale (shared by every one
    // opened for it), or null when its keys are ICU's to make.
    static const CAsciiKeys* For(const QByteArray& locale, const UCollator* collator);

    // Whether every character of text is one of the table's (and the text
    // not longer than kLongest).
    bool Takes(QStringView text) const {
        if (text.size() > kLongest)
            return false;
        for (const QChar ch : text)
            if (ch.unicode() >= 128 || m_PrimaryLength[ch.unicode()] == 0)
                return false;
        return true;
    }

    // The key of a text Takes, at most KeyRoom(its length) bytes; its length.
    size_t Key(QStringView text, uint8_t* out) const {
        uint8_t* o = out;
        for (const QChar ch : text) {
            const uint8_t* p = m_Primary[ch.unicode()];
            *o = p[0];
            o[1] = p[1];
            o += m_PrimaryLength[ch.unicode()];
        }
        *o++ = kLevelSeparator;
        o = Commons(o, size_t(text.size()), true, kSecondary);
        *o++ = kLevelSeparator;
        size_t commons = 0;
        for (const QChar ch : text) {
            const uint8_t t = m_Tertiary[ch.unicode()];
            if (t == kCommon) {
                ++commons;
                continue;
            }
            o = Commons(o, commons, t < kCommon, kTertiary);
            commons = 0;
            *o++ = t;
        }
        o = Commons(o, commons, true, kTertiary);
        *o++ = 0;
        return size_t(o - out);
    }
    static constexpr size_t KeyRoom(size_t length) { return 4 * length + 8; }
    static constexpr qsizetype kLongest = 255;

private:
    static constexpr uint8_t kLevelSeparator = 1, kCommon = 5;
    struct CommonRuns {
        uint8_t low, middle, high;
        size_t most; // commons one byte stands for
    };
    static constexpr CommonRuns kSecondary{5, 0x25, 0x45, 0x21};
    static constexpr CommonRuns kTertiary{5, 0x65, 0xC5, 0x61};

    static uint8_t* Commons(uint8_t* o, size_t count, bool lowerNext, const CommonRuns& runs) {
        if (count == 0)
            return o;
        --count;
        for (; count >= runs.most; count -= runs.most)
            *o++ = runs.middle;
        *o++ = uint8_t(lowerNext ? runs.low + count : runs.high - count);
        return o;
    }

    static std::unique_ptr<CAsciiKeys> Make(const UCollator* c);
    std::string OwnKey(const std::u16string& text) const;

    uint8_t m_Primary[128][2] = {};    // the primary bytes (the second one when two)
    uint8_t m_PrimaryLength[128] = {}; // 0: not taken here
    uint8_t m_Tertiary[128] = {};
};

} // namespace platform
