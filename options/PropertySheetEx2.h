#pragma once
// The options sheet: a tab per page (CPropertyPage) and the buttons OK,
// キャンセル, "&初期化" (which resets the page shown) and "適用(&A)", in
// that order. It serves the full options dialog and the sheets of one page
// (the external tools, the exclusions).
//
//   CPropertySheetEx2 sheet(LoadResString(159), frame, lastPage, settings);
//   sheet.AddPage(new CProGeneralPage(settings));
//   ...
//   sheet.DoModal();
//   lastPage = sheet.m_ActivePage;
//
// OK and Apply apply, in sheet order, every page that has been shown; a page
// that was never shown writes nothing. When a page refuses, the sheet stays
// open on it and nothing after it is applied. After a complete apply the
// settings file is written at once (CIniData::Save, which replaces the file
// whole); a write that fails is reported and the changes stay in effect.
// When a page asked for it, the main window (AfxGetMainWnd(), or the notify
// window given) then receives UWM_SETTINGS_CHANGED, sent once per apply
// however many pages asked, and has refreshed its views and windows by the
// time Apply or OK returns. Cancel writes nothing (an earlier Apply stays).
//
// Control ids (objectName "id<n>"): 1 OK, 2 キャンセル, 1171 初期化,
// 12321 適用, 12320 the tabs.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <vector>

class CIniData;
class CPropertyPage;
class QPushButton;
class QTabWidget;

class CPropertySheetEx2 : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_RESET = 1171,
        AFX_IDC_TAB_CONTROL = 0x3020,
        ID_APPLY_NOW = 0x3021,
    };

    // selectPage: the index of the page to open on (clamped to the pages);
    // settings: the object written to the settings file after an apply (null:
    // nothing is written).
    CPropertySheetEx2(const QString& caption, QWidget* parent, int selectPage, CIniData* settings);
    ~CPropertySheetEx2() override;

    // Adds a page at the end; the sheet owns it.
    void AddPage(CPropertyPage* page);
    int PageCount() const;
    CPropertyPage* Page(int index) const;
    CPropertyPage* ActivePage() const;
    void SetActivePage(int index);

    // exec(); the result is of no use to the callers.
    int DoModal() { return exec(); }

    // Applies every page that has been shown; false when one refused (it is
    // then the page shown). The Apply button runs it; OK runs it and closes.
    bool Apply();
    void accept() override;
    void done(int result) override; // keeps the active page index

    QTabWidget* Tabs() const { return m_Tabs; }
    QPushButton* ApplyButton() const { return m_Apply; }
    QPushButton* ResetButton() const { return m_Reset; }

    // The index of the page shown when the sheet closed (by any button).
    int m_ActivePage = 0;
    // Receives UWM_SETTINGS_CHANGED; null: the application's main window.
    QPointer<QObject> m_NotifyWindow;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class CPropertyPage;
    void OnCurrentChanged(int index);
    void OnReset();
    void UpdateApplyButton();
    void RequestSettingsNotice() { m_NoticeRequested = true; }

    CIniData* m_Settings;
    int m_SelectPage;
    QTabWidget* m_Tabs;
    QPushButton* m_Ok;
    QPushButton* m_Cancel;
    QPushButton* m_Reset;
    QPushButton* m_Apply;
    std::vector<CPropertyPage*> m_Pages;
    bool m_NoticeRequested = false;
};
