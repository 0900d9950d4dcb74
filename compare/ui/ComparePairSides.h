#pragma once
// What the compare tree and the compare lists share about the two sides of
// a pair (m_Source, the current analysis; m_Target, the saved one): the side
// a command names, the side's texts of one or more pairs, and the cells'
// and tooltips' two-sided texts.
//
// UI thread only.
#include "compare/CompareDiff.h"
#include "compare/ui/CompareBaseDirFileView.h"

#include <QString>
#include <QStringList>
#include <vector>

class CItemFolder;
class QWidget;

namespace comparesides {

// Whether a side's command (copy full path, Explorer, command prompt) is the
// source's.
bool IsSourceCommand(unsigned id);

// The pair's side; null for a missing side or no pair.
template <class Pair> auto SideOf(const Pair* pair, bool source) -> decltype(pair->m_Source) {
    return pair ? (source ? pair->m_Source : pair->m_Target) : nullptr;
}

// The names of the pairs, one a line.
template <class Pair> QStringList Names(const std::vector<Pair*>& pairs) {
    QStringList lines;
    for (const Pair* pair : pairs)
        lines << pair->GetName();
    return lines;
}

// The full paths of the pairs' sides, one a line; pairs without that side
// give none.
template <class Pair> QStringList FullPaths(const std::vector<Pair*>& pairs, bool source) {
    QStringList lines;
    for (const Pair* pair : pairs)
        if (const auto* side = SideOf(pair, source))
            lines << side->GetFullPath();
    return lines;
}

template <class Pair> bool AnyHasSide(const std::vector<Pair*>& pairs, bool source) {
    for (const Pair* pair : pairs)
        if (SideOf(pair, source))
            return true;
    return false;
}

// Opens Explorer on a side's folder; tells the user when it is gone.
void ExploreFolder(const CItemFolder& side, int explorerTree, QWidget* parent);

// A percentage as the cells show it.
QString PercentText(double value);

// A span in whole seconds, halves away from zero: its sign colours the cell.
double SpanSeconds(const COleDateTimeSpan& span);

// The source's line and the target's line of a two-line cell.
template <class Side, class F> void Lines(CPairCell& cell, const Side* s, const Side* t, F text) {
    cell.twoLines = true;
    if (s)
        cell.upper = text(*s);
    if (t)
        cell.lower = text(*t);
}

// A difference-mode tooltip: the source's value, then the target's (a
// blank for a missing target, as the tip needs a second line to show).
template <class Side, class F> QString BothSides(const Side* s, const Side* t, F text) {
    return (s ? text(*s) : QString()) + u'\n' + (t ? text(*t) : QStringLiteral(" "));
}

} // namespace comparesides
