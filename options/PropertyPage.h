#pragma once
// One page of an options sheet (CPropertySheetEx2). A page copies the
// settings it shows into its controls once, when it is first shown
// (OnInitDialog), writes them back only when the sheet applies it (OnApply),
// marks itself modified on every change (which enables the sheet's Apply) and
// puts its defaults into its controls on the sheet's reset button (OnReset;
// the settings change only when the page is applied afterwards).
//
// A page that changes what the lists show calls AnnounceSettingsChanged from
// its OnApply: the sheet then tells the main window once, after every page
// has been applied.
//
// UI thread only.
#include <QSize>
#include <QString>
#include <QWidget>

class CIniData;
class CPropertySheetEx2;

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    // caption: the tab's text; templateWidth x templateHeight: the page's
    // template in dialog units, its minimum size; settings: the settings
    // object the page edits (not owned).
    CPropertyPage(const QString& caption, int templateWidth, int templateHeight, CIniData* settings);

    const QString& Caption() const { return m_Caption; }

    // Runs OnInitDialog the first time; later calls do nothing. The sheet
    // calls it when the page is first shown.
    void InitOnce();
    bool IsInitialized() const { return m_Initialized; }

    // Reads every control into the settings; false refuses (and writes
    // nothing), which keeps the sheet open on this page.
    virtual bool OnApply() = 0;
    // The defaults into the controls, and the page marked modified.
    virtual void OnReset() = 0;

    void SetModified(bool modified = true);
    bool IsModified() const { return m_Modified; }

    // What its layout needs, and never less than its template.
    QSize minimumSizeHint() const override;

    CIniData* m_Settings;

signals:
    void modifiedChanged(bool modified);

protected:
    // Fills the controls from the settings; no setting is touched.
    virtual void OnInitDialog() = 0;
    // From OnApply: the main window is to refresh its views and windows.
    void AnnounceSettingsChanged();
    // Makes the sheet show this page (a page that refuses to apply).
    void Activate();

private:
    friend class CPropertySheetEx2;
    QString m_Caption;
    QSize m_TemplateSize;
    CPropertySheetEx2* m_Sheet = nullptr;
    bool m_Initialized = false;
    bool m_Modified = false;
};
