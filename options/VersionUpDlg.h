#pragma once
// "アップデート情報": what a version check found. The newest version's number,
// date and size, and its notes as a bulleted list in which web addresses are
// links; the up-down control beside "過去の更新内容" steps back through the
// past versions (the up arrow toward the newest), its edit showing "最新" or
// "%d個前", and past versions show on grey. Links open in the browser only
// when they are http or https addresses.
//
//   CVersionUpDlg dlg(frame);
//   dlg.m_pCheck = &check;
//   dlg.exec();
//
// Resizable: it reopens at its last size ([VersionUpDlg] Width, Height),
// never below its template size.
//
// Control ids (objectName "id<n>"): 1011 "更新内容", 1015 the notes, 1 OK,
// 1016 "過去の更新内容", 1017 the position text, 1018 the up-down, 101 the
// size grip.
#include <QDialog>
#include <QUrl>
#include <memory>

class CDlgLayout;
class CHistorySpin;
class CIniData;
class CVerCheck;
class QTextBrowser;

class CVersionUpDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_SIZE_GRIP = 101,
        IDC_TITLE = 1011,
        IDC_NOTES = 1015,
        IDC_PAST = 1016,
        IDC_POSITION = 1017,
        IDC_SPIN = 1018,
    };

    // settings: the settings object (null: the process's).
    explicit CVersionUpDlg(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CVersionUpDlg() override;

    const CVerCheck* m_pCheck = nullptr; // set by the caller; not owned

    // Shows the newest version (0) or the i-th past version counted from the
    // newest; an index without a past version changes nothing.
    void ShowEntry(int index);
    // The position the up-down control shows (0 the newest).
    int Position() const;
    QTextBrowser* Notes() const { return m_RichEdit; }

    void done(int result) override; // OnDestroy: the size into the settings

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnLinkClicked(const QUrl& url);

    CIniData* m_pSettings;
    std::unique_ptr<CDlgLayout> m_Layout;
    QTextBrowser* m_RichEdit;
    CHistorySpin* m_Spin;
    bool m_Started = false;
};
