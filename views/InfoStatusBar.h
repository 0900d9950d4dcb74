#pragma once
// The status bar of an analysis window: pane 0 the stretching message pane
// (menu prompts), then one pane per indicator (a string id whose text the
// pane first shows), each as wide as its text; the panes that show a
// selection are resized to every new text (SetPaneTextFit).
#include <QStatusBar>
#include <vector>

class QLabel;

class CInfoStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit CInfoStatusBar(QWidget* parent = nullptr);

    // Pane 0 and one pane per id after it.
    void SetIndicators(const std::vector<unsigned>& ids);
    int GetCount() const { return int(m_Panes.size()); }
    QString GetPaneText(int index) const;
    // The text, the pane as wide as it.
    void SetPaneTextFit(int index, const QString& text);
    QLabel* Pane(int index) const;

private:
    std::vector<QLabel*> m_Panes;
};
