#pragma once
// The static splitter of the main frame and of the analysis frames: one row of
// columns or one column of rows, a fixed number of panes, the last pane taking
// what the window gains or loses (the others keep their size). After its bar
// was dragged or its size changed it repaints all of its panes, nested
// splitters included; its active pane is the frame's active view wherever that
// view sits. The pane sizes are read and set here and kept by the caller in the
// settings ([Tree] Width, [List] Height, ...).
#include <QSplitter>
#include <QVector>

class CSplitterWndEx2 : public QSplitter {
    Q_OBJECT
public:
    // rows x cols, one of them 1: a 1 x n splitter has columns side by side, an
    // n x 1 splitter rows one above the other.
    CSplitterWndEx2(int rows, int cols, QWidget* parent = nullptr);

    int GetRowCount() const { return m_Rows; }
    int GetColumnCount() const { return m_Cols; }

    // Puts w into pane (row, col) (CreateView); the pane's ideal size along the
    // splitter is taken from size (width for columns, height for rows). Returns
    // the widget that was there before, hidden and without a parent (the
    // caller's now), or nullptr. A frame that shows one of two views in a pane
    // puts a QStackedWidget there instead of exchanging panes.
    QWidget* SetPane(int row, int col, QWidget* w, const QSize& size = QSize());
    // The pane's widget, nullptr when none.
    QWidget* GetPane(int row, int col) const;

    // Current and minimum size of a column (row). Before the splitter has been
    // laid out, the current size is the ideal size asked for.
    void GetColumnInfo(int col, int& current, int& minimum) const;
    void GetRowInfo(int row, int& current, int& minimum) const;
    // Ideal and minimum size of a column (row); takes effect at RecalcLayout()
    // or, before the splitter is shown, at its first layout. The ideal is not
    // clamped to the window: the last pane gets what is left, maybe nothing.
    void SetColumnInfo(int col, int ideal, int minimum);
    void SetRowInfo(int row, int ideal, int minimum);
    void RecalcLayout();

    // Repaints every pane of splitter, and the panes of nested splitters.
    static void RedrawAllPanes(QSplitter* splitter);
    // The frame's active view (framework/CommandRouter.h) when there is one,
    // else the widget that has the keyboard focus; it need not be a pane here.
    QWidget* GetActivePane() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    int PaneIndex(int row, int col) const;
    void Info(int index, int& current, int& minimum) const;
    void SetInfo(int index, int ideal, int minimum);
    void ApplyIdeals();

    int m_Rows;
    int m_Cols;
    QVector<int> m_Ideal; // -1: none asked for
    QVector<int> m_Minimum;
    bool m_IdealPending = false;
};
