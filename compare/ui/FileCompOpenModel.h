#pragma once
// The rows of the saved-comparisons dialog (views/SavedListModel.h): the
// catalogue's entries grouped under their source path. The rows sort by the
// sort column (ties newest first, and in the catalogue's order without a
// sort column); the groups by their text as the open dialog of analyses
// orders its groups.
#include "views/SavedListModel.h"

#include <vector>

struct CCompOpenData;

class CFileCompOpenModel : public CSavedListModel<CCompOpenData> {
    Q_OBJECT
public:
    enum Column : int { COL_SOURCE, COL_TARGET, COL_DATE, COL_COMMENT, COL_COUNT };

    explicit CFileCompOpenModel(QObject* parent = nullptr);
    ~CFileCompOpenModel() override;

    // <0, 0, >0: a before b in column (0, 1 and 3 as texts of the user's
    // locale, 2 by date, a date that is no date equal to every other),
    // reversed when descending; equal texts by date, newest first in both
    // directions.
    static int CompareItems(const CCompOpenData& a, const CCompOpenData& b, int column, bool ascending);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    QVariant EntryData(const CCompOpenData& entry, int column, int role) const override;
    int CompareEntries(const CCompOpenData& a, const CCompOpenData& b, int column,
                       bool ascending) const override;
};
