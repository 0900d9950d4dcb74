#pragma once
// The rows of the dialogs that list saved analyses (the open-result dialog of
// the main frame, the choice of the analysis to compare with;
// views/SavedListModel.h): the catalogue's entries grouped under their
// analysed path. The entries sort by the sort column, the groups by their
// text.
#include "views/SavedListModel.h"

#include <vector>

struct CAnalyOpenData;

class CFileOpenListModel : public CSavedListModel<CAnalyOpenData> {
    Q_OBJECT
public:
    enum Column : int { COL_PATH, COL_DATE, COL_FILES, COL_SIZE, COL_COMMENT, COL_COUNT };

    explicit CFileOpenListModel(QObject* parent = nullptr);
    ~CFileOpenListModel() override;

    // <0, 0, >0: a before b in column (0 path and 4 comment as texts of the
    // user's locale, 1 date, 2 file count, 3 size), reversed when descending;
    // equal values by date, newest first in both directions; then by the
    // result file's path, so that the order is total.
    static int CompareAnalyOpenData(const CAnalyOpenData& a, const CAnalyOpenData& b, int column,
                                    bool ascending);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // DisplayRole: the texts of the column table. ToolTipRole: the path and
    // comment. TextAlignmentRole: the header's.
    QVariant EntryData(const CAnalyOpenData& entry, int column, int role) const override;
    int CompareEntries(const CAnalyOpenData& a, const CAnalyOpenData& b, int column,
                       bool ascending) const override;
};
