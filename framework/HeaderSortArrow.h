#pragma once
// The sort arrow of a list header: one section carries it at a time, in one
// of the two states the list views keep per column. UI thread only.
class QHeaderView;

constexpr int HDF_SORTDOWN = 0x200;
constexpr int HDF_SORTUP = 0x400;

// A click on section: when that section shows the arrow it flips; otherwise the
// arrow moves there, pointing down when downFirst, else up. Returns HDF_SORTDOWN
// or HDF_SORTUP, the new state of section: HDF_SORTUP (ascending) draws ▲,
// HDF_SORTDOWN (descending) ▼, so Qt's indicator holds the opposite order
// (Qt draws its ascending order pointing down). Call it from QHeaderView::sectionClicked
// (or directly).
// The state is kept on the header by these functions, not read from Qt's
// indicator: QHeaderView moves its own indicator on every click before it emits
// sectionClicked. So put an arrow programmatically (a sort restored from the
// settings) with SetHeaderSortArrow, not QHeaderView::setSortIndicator, and
// leave QTableView/QTreeView sorting off (the models sort themselves).
int ToggleHeaderSortArrow(QHeaderView* header, int section, int downFirst);
// Puts the arrow on section (flags HDF_SORTUP or HDF_SORTDOWN); section -1 or
// other flags: no arrow at all.
void SetHeaderSortArrow(QHeaderView* header, int section, int flags);
// HDF_SORTUP, HDF_SORTDOWN or 0: the arrow that section shows.
int GetHeaderSortArrow(QHeaderView* header, int section);
