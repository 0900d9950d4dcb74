#include "framework/HeaderSortArrow.h"

#include <QHeaderView>
#include <QVariant>

namespace {

// The arrow a header shows, as these helpers put it there. A QHeaderView moves
// its own indicator on every click before it emits sectionClicked, so its
// indicator cannot tell what the user saw before the click; this record can.
const char* const kSortSection = "velmorakSortSection";
const char* const kSortFlags = "velmorakSortFlags";

void ShowSortArrow(QHeaderView* header, int section, int flags) {
    header->setProperty(kSortSection, section);
    header->setProperty(kSortFlags, flags);
    header->setSortIndicatorShown(true);
    // One indicator per header: moving it clears the old section. Section -1
    // shows none. A header draws Qt's ascending order as an arrow pointing
    // down and the descending order as one pointing up: HDF_SORTUP (the
    // ascending sort, drawn ▲) is Qt's descending order.
    header->setSortIndicator(section, flags == HDF_SORTUP ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace

void SetHeaderSortArrow(QHeaderView* header, int section, int flags) {
    if (!header)
        return;
    if (section < 0 || (flags != HDF_SORTUP && flags != HDF_SORTDOWN))
        ShowSortArrow(header, -1, 0);
    else
        ShowSortArrow(header, section, flags);
}

int GetHeaderSortArrow(QHeaderView* header, int section) {
    if (!header)
        return 0;
    bool ok = false;
    const int shown = header->property(kSortSection).toInt(&ok);
    if (!ok || shown < 0 || shown != section)
        return 0;
    return header->property(kSortFlags).toInt();
}

int ToggleHeaderSortArrow(QHeaderView* header, int section, int downFirst) {
    const int before = GetHeaderSortArrow(header, section);
    int flags;
    if (before == HDF_SORTUP)
        flags = HDF_SORTDOWN;
    else if (before == HDF_SORTDOWN)
        flags = HDF_SORTUP;
    else
        flags = downFirst ? HDF_SORTDOWN : HDF_SORTUP;
    SetHeaderSortArrow(header, section, flags);
    return flags;
}
