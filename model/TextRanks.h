#pragma once
// Dense ranks of many texts in the order of model::CompareText (the locale's
// collation, then the UTF-16 code units): rank order is text order, and two
// texts share a rank exactly when they are equal. A sort that has the ranks
// compares numbers instead of collating a pair of texts per comparison.
//
// Each text is collated once, into an ICU sort key, on all cores; the keys
// are then ordered 24 bytes at a time, each round only among the texts
// still tied (most names part within their first two rounds), and keys that
// are equal to the last byte are told apart by their code units. Nothing is
// kept per text beyond the call: no QString is made for a name of the tree.
//
//   std::vector<uint32_t> ranks = model::RankNames(names); // names[i]: node bytes
//
// Any thread; the work runs on threads of its own.
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// The texts to rank. Every call may come from any thread, and a text may be
// asked for more than once.
class CTextSource {
public:
    virtual ~CTextSource() = default;
    virtual size_t Count() const = 0;
    // Text i in UTF-16, either in buffer (resized as needed) or in storage of
    // the source's own that lives as long as the source.
    virtual QStringView Text(size_t i, std::u16string& buffer) const = 0;
    // Whether texts i and j are equal; asked only when their sort keys are,
    // so a cheap test (the bytes of two names) saves a conversion.
    virtual bool Equal(size_t i, size_t j) const = 0;
    // Text i will be asked for soon: a hint to fetch its memory now.
    virtual void Prefetch(size_t) const {}
};

// ranks[i] for text i, from 0 up, dense.
std::vector<uint32_t> RankTexts(const CTextSource& texts);
std::vector<uint32_t> RankTexts(const std::vector<QString>& texts);
// Names as the tree keeps them (platform/NameBytes.h): ranked as the texts
// they convert to, without a string made per name.
std::vector<uint32_t> RankNames(const std::vector<std::string_view>& names);

} // namespace model
