#include "ComparePairing.h"

#include "CompareItemFile.h"
#include "CompareItemFolder.h"
#include "CompareItemRoot.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "platform/NameBytes.h"

// Qt's "emit" keyword macro would break oneTBB's headers (see scan/ParallelWalk.h).
#pragma push_macro("emit")
#undef emit
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for_each.h>
#pragma pop_macro("emit")

#include <QString>
#include <algorithm>
#include <functional>
#include <new>
#include <string_view>
#include <vector>

int CCompareContext::Percent() const {
    const uint64_t done = m_Done.load(std::memory_order_relaxed);
    const uint64_t total = m_Total.load(std::memory_order_relaxed);
    if (total == 0)
        return 0;
    return done >= total ? 100 : int(done * 100 / total);
}

namespace {

// One pair of a matching: indexes into the source and target lists, -1 for
// the missing side.
struct CIndexPair {
    int32_t source;
    int32_t target;
};

// Below this many candidate comparisons a plain walk beats building a table.
constexpr size_t kLinearLimit = 64;

// Matches two lists of named nodes (CItemFolder or CItemFile) as the header
// describes. Keeps its buffers from call to call: one per thread.
class CNameMatcher {
public:
    template <class Node>
    void Match(const std::vector<Node*>& source, const std::vector<Node*>& target,
               std::vector<CIndexPair>& out);

private:
    struct Slot {
        uint32_t index; // target index + 1; 0: empty
        uint32_t check; // high bits of the hash, to skip most byte comparisons
    };
    struct Folded {
        QString key;
        uint32_t index;
    };

    template <class Node>
    void MatchExact(const std::vector<Node*>& source, const std::vector<Node*>& target, size_t from);
    template <class Node>
    void MatchIgnoringCase(const std::vector<Node*>& source, const std::vector<Node*>& target, size_t from);
    bool Take(size_t s, size_t t) {
        m_TargetOf[s] = int32_t(t);
        m_Taken[t] = 1;
        return true;
    }

    std::vector<int32_t> m_TargetOf; // per source entry: its target, or -1
    std::vector<uint8_t> m_Taken;    // per target entry
    std::vector<Slot> m_Table;
    std::vector<Folded> m_Folded;
};

template <class Node>
void CNameMatcher::Match(const std::vector<Node*>& source, const std::vector<Node*>& target,
                         std::vector<CIndexPair>& out) {
    const size_t n = source.size(), m = target.size();
    out.clear();
    m_TargetOf.assign(n, -1);
    m_Taken.assign(m, 0);
    // Entries in the same order on both sides: while the names agree, the
    // rule's "first target not yet taken" is the entry at the same place.
    size_t k = 0;
    for (const size_t common = std::min(n, m); k < common; ++k) {
        if (source[k]->GetNameBytes() != target[k]->GetNameBytes())
            break;
        Take(k, k);
    }
    if (k < n && k < m) {
        MatchExact(source, target, k);
        MatchIgnoringCase(source, target, k);
    }
    out.reserve(n + m);
    for (size_t s = 0; s < n; ++s)
        out.push_back({int32_t(s), m_TargetOf[s]});
    for (size_t t = 0; t < m; ++t)
        if (!m_Taken[t])
            out.push_back({-1, int32_t(t)});
}

template <class Node>
void CNameMatcher::MatchExact(const std::vector<Node*>& source, const std::vector<Node*>& target,
                              size_t from) {
    const size_t n = source.size(), m = target.size();
    if ((n - from) * (m - from) <= kLinearLimit) {
        for (size_t s = from; s < n; ++s) {
            const std::string_view name = source[s]->GetNameBytes();
            for (size_t t = from; t < m; ++t)
                if (!m_Taken[t] && target[t]->GetNameBytes() == name && Take(s, t))
                    break;
        }
        return;
    }
    // Open addressing with linear probing over the targets from `from` on,
    // inserted in order: equal names lie along one probe run in index order,
    // so the first free one met is the first free one in the list.
    size_t capacity = 16;
    while (capacity < 2 * (m - from))
        capacity *= 2;
    const size_t mask = capacity - 1;
    m_Table.assign(capacity, Slot{0, 0});
    const std::hash<std::string_view> hash;
    for (size_t t = from; t < m; ++t) {
        const size_t h = hash(target[t]->GetNameBytes());
        size_t i = h & mask;
        while (m_Table[i].index != 0)
            i = (i + 1) & mask;
        m_Table[i] = Slot{uint32_t(t + 1), uint32_t(h >> 32)};
    }
    for (size_t s = from; s < n; ++s) {
        const std::string_view name = source[s]->GetNameBytes();
        const size_t h = hash(name);
        for (size_t i = h & mask; m_Table[i].index != 0; i = (i + 1) & mask) {
            const Slot slot = m_Table[i];
            const size_t t = slot.index - 1;
            if (slot.check == uint32_t(h >> 32) && !m_Taken[t] && target[t]->GetNameBytes() == name) {
                Take(s, t);
                break;
            }
        }
    }
}

template <class Node>
void CNameMatcher::MatchIgnoringCase(const std::vector<Node*>& source, const std::vector<Node*>& target,
                                     size_t from) {
    // Only what the exact pass left alone, usually nothing or a handful.
    m_Folded.clear();
    for (size_t t = from; t < target.size(); ++t)
        if (!m_Taken[t])
            m_Folded.push_back(
                {platform::NameToQString(target[t]->GetNameBytes()).toCaseFolded(), uint32_t(t)});
    if (m_Folded.empty())
        return;
    std::sort(m_Folded.begin(), m_Folded.end(), [](const Folded& a, const Folded& b) {
        const int c = a.key.compare(b.key);
        return c < 0 || (c == 0 && a.index < b.index);
    });
    for (size_t s = from; s < source.size(); ++s) {
        if (m_TargetOf[s] >= 0)
            continue;
        const QString key = platform::NameToQString(source[s]->GetNameBytes()).toCaseFolded();
        auto it = std::lower_bound(m_Folded.begin(), m_Folded.end(), key,
                                   [](const Folded& f, const QString& k) { return f.key.compare(k) < 0; });
        for (; it != m_Folded.end() && it->key == key; ++it)
            if (!m_Taken[it->index] && Take(s, it->index))
                break;
    }
}

const std::vector<CItemFolder*> kNoFolders;
const std::vector<CItemFile*> kNoFiles;

int WeightOf(const CCompareItemFolder* pair) {
    return (pair->m_Source ? 1 : 0) + (pair->m_Target ? 1 : 0);
}

bool HasChildren(const CItemFolder* folder) {
    return folder && (!folder->m_Files.empty() || !folder->m_Folders.empty());
}

// Expands pairs: one per thread.
class CPairBuilder {
public:
    explicit CPairBuilder(CCompareContext& context) : m_Context(context) {}

    // Creates pair's file pairs and child pairs; appends the child pairs that
    // have anything below them to expand, and counts the others as done.
    void Expand(CCompareItemFolder* pair, std::vector<CCompareItemFolder*>& expand);

private:
    CCompareContext& m_Context;
    CNameMatcher m_Matcher;
    std::vector<CIndexPair> m_Pairs;
    std::vector<CCompareItemFile*> m_NewFiles;
    std::vector<CCompareItemFolder*> m_NewFolders;
};

void CPairBuilder::Expand(CCompareItemFolder* pair, std::vector<CCompareItemFolder*>& expand) {
    CItemFolder* s = pair->m_Source;
    CItemFolder* t = pair->m_Target;
    m_NewFiles.clear();
    m_NewFolders.clear();
    try {
        const std::vector<CItemFile*>& sf = s ? s->m_Files : kNoFiles;
        const std::vector<CItemFile*>& tf = t ? t->m_Files : kNoFiles;
        m_Matcher.Match(sf, tf, m_Pairs);
        m_NewFiles.reserve(m_Pairs.size());
        for (const CIndexPair& p : m_Pairs)
            m_NewFiles.push_back(new CCompareItemFile(pair, p.source >= 0 ? sf[size_t(p.source)] : nullptr,
                                                      p.target >= 0 ? tf[size_t(p.target)] : nullptr));
        pair->m_Files.Assign(m_NewFiles);
        m_NewFiles.clear();

        const std::vector<CItemFolder*>& sd = s ? s->m_Folders : kNoFolders;
        const std::vector<CItemFolder*>& td = t ? t->m_Folders : kNoFolders;
        m_Matcher.Match(sd, td, m_Pairs);
        m_NewFolders.reserve(m_Pairs.size());
        for (const CIndexPair& p : m_Pairs)
            m_NewFolders.push_back(new CCompareItemFolder(pair,
                                                          p.source >= 0 ? sd[size_t(p.source)] : nullptr,
                                                          p.target >= 0 ? td[size_t(p.target)] : nullptr));
        pair->m_Folders.Assign(m_NewFolders);
    } catch (const std::bad_alloc&) {
        // Nothing half-made stays behind: what is not in the pair yet goes.
        for (CCompareItemFile* f : m_NewFiles)
            delete f;
        for (CCompareItemFolder* f : m_NewFolders)
            delete f;
        m_NewFiles.clear();
        m_NewFolders.clear();
        throw;
    }
    uint64_t done = 0;
    for (CCompareItemFolder* child : m_NewFolders) {
        if (HasChildren(child->m_Source) || HasChildren(child->m_Target))
            expand.push_back(child);
        else
            done += WeightOf(child);
    }
    // A pair counts once it is expanded; the top pair is not counted.
    if (pair->m_Parent)
        done += WeightOf(pair);
    if (done)
        m_Context.m_Done.fetch_add(done, std::memory_order_relaxed);
    m_NewFolders.clear();
}

void StopOnFailure(CCompareContext& context) {
    context.m_Failed.store(true, std::memory_order_relaxed);
    context.Cancel();
}

} // namespace

bool CompareFolderTree(CCompareItemFolder* parent, CCompareItemFolder*& pair, CItemFolder* source,
                       CItemFolder* target, CCompareContext& context) {
    pair = nullptr;
    if (!source && !target)
        return false;
    pair = new CCompareItemFolder(parent, source, target);
    CPairBuilder builder(context);
    std::vector<CCompareItemFolder*> pending{pair};
    std::vector<CCompareItemFolder*> children;
    try {
        while (!pending.empty()) {
            if (context.IsCancelled())
                return false;
            CCompareItemFolder* next = pending.back();
            pending.pop_back();
            children.clear();
            builder.Expand(next, children);
            // Reversed, so that the stack hands them out in their order.
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    } catch (const std::bad_alloc&) {
        StopOnFailure(context);
    }
    return !context.IsCancelled();
}

bool CompareFolderTreeParallel(CCompareItemFolder* parent, CCompareItemFolder*& pair, CItemFolder* source,
                               CItemFolder* target, CCompareContext& context) {
    pair = nullptr;
    if (!source && !target)
        return false;
    pair = new CCompareItemFolder(parent, source, target);
    struct Local {
        explicit Local(CCompareContext& c) : builder(c) {}
        CPairBuilder builder;
        std::vector<CCompareItemFolder*> children;
    };
    tbb::enumerable_thread_specific<Local> locals([&context] { return Local(context); });
    CCompareItemFolder* const start[1] = {pair};
    try {
        tbb::parallel_for_each(std::begin(start), std::end(start),
                               [&](CCompareItemFolder* next, tbb::feeder<CCompareItemFolder*>& feeder) {
                                   if (context.IsCancelled())
                                       return;
                                   Local& local = locals.local();
                                   local.children.clear();
                                   try {
                                       local.builder.Expand(next, local.children);
                                   } catch (const std::bad_alloc&) {
                                       StopOnFailure(context);
                                       return;
                                   }
                                   for (CCompareItemFolder* child : local.children)
                                       feeder.add(child);
                               });
    } catch (const std::bad_alloc&) {
        StopOnFailure(context); // the loop itself could not get memory
    }
    return !context.IsCancelled();
}

uint64_t CompareProgressTotal(const CItemFolder* source, const CItemFolder* target) {
    const auto below = [](const CItemFolder* f) {
        return f ? uint64_t(std::max(0, f->m_FolderCount.load(std::memory_order_relaxed))) : 0;
    };
    return below(source) + below(target);
}

bool CompareThreadProc(CCompareItemRoot& root, CCompareContext& context, bool parallel) {
    context.m_Total.store(CompareProgressTotal(root.m_Source, root.m_Target), std::memory_order_relaxed);
    CCompareItemFolder* top = nullptr;
    const bool finished = parallel
                              ? CompareFolderTreeParallel(nullptr, top, root.m_Source, root.m_Target, context)
                              : CompareFolderTree(nullptr, top, root.m_Source, root.m_Target, context);
    root.m_RootFolder = top;
    root.m_Partial = !finished;
    return finished;
}
