#pragma once
// The bars at the bottom of the main window: the status bar and the two info
// bars. A row of panes, each identified by the string id whose text it first
// shows (0 for the message pane); no size grip. Pane 0 stretches; every other
// pane is as wide as its text when the frame fits it (SetPaneInfo with the
// width that TextWidth measures), and starts as wide as its initial text.
// A pane's width is that of its text area: the pane itself adds its frame
// and some air around it. After a change of font every fitted pane is
// measured again.
#include <QStatusBar>
#include <vector>

class QLabel;

class CFolderStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // The pane styles the callers name: a pane as wide as its text, or the one
    // that takes the space left over.
    enum : unsigned { SBPS_NORMAL = 0, SBPS_STRETCH = 0x800 };

    explicit CFolderStatusBar(QWidget* parent = nullptr);

    // Replaces every pane: one per id, text = the id's string (none for 0).
    // Pane 0 gets SBPS_STRETCH and width 0. False for an empty list.
    bool SetIndicators(const std::vector<unsigned>& ids);
    int GetCount() const { return static_cast<int>(m_Panes.size()); }
    // Index of the pane with id; -1 when the bar has none.
    int CommandToIndex(unsigned id) const;
    unsigned GetItemID(int index) const;
    std::vector<unsigned> GetIndicators() const;

    QString GetPaneText(int index) const;
    void SetPaneText(int index, const QString& text);
    // id, style (SBPS_*) and width of the text area in pixels.
    void SetPaneInfo(int index, unsigned id, unsigned style, int width);
    // The width of the pane's text area (what SetPaneInfo set).
    int GetPaneWidth(int index) const;
    // The width text takes in the panes' font.
    int TextWidth(const QString& text) const;

    QLabel* Pane(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PaneInfo {
        unsigned id;
        unsigned style;
        int width;
        QLabel* label;
    };
    std::vector<PaneInfo> m_Panes;
};
