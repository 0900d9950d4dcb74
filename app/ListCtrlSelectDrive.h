#pragma once
// The drive list of the drive-selection dialog (control 1000): one row per
// drive, single selection, full-row focus, movable columns, sort arrows kept
// by framework/HeaderSortArrow.h. The rows are a CDriveListModel painted by a
// CDriveListDelegate with the colours and grouping held here. A double click
// on a header divider sets the column to its fit width (the widest text of
// the last listing), not to Qt's own measure.
#include <QColor>
#include <QTreeView>
#include <array>

class CDriveListModel;

class CListCtrlSelectDrive : public QTreeView {
    Q_OBJECT
public:
    explicit CListCtrlSelectDrive(QWidget* parent = nullptr);

    CDriveListModel* Model() const { return m_Model; }
    // The first selected row; -1 when none.
    int SelectedRow() const;
    int SelectedCount() const;

    // Copies of the settings the rows are painted with (digit grouping, the
    // graph colour ColGraph4 and the frame colour ColFrame4).
    bool m_GroupDigits = true;
    QColor m_GraphColor = Qt::white;
    QColor m_FrameColor = Qt::white;
    // Per column, the width a double click on its header divider gives it.
    std::array<int, 5> m_FitWidth{62, 28, 28, 28, 28};

    void SetGroupDigits(bool group);

signals:
    void rightClicked(const QPoint& globalPos, int row);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnDividerDoubleClicked(int column);

    CDriveListModel* m_Model;
};
