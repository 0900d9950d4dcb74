#pragma once
// The drive-selection dialog ("ドライブ選択"): what to analyse, either a drive
// from the list (mount points with capacity, free space, usage bar and usage)
// or a folder typed into the box, taken from its history of ten or chosen with
// the folder picker; plus the scan filter ("フィルター..." with its summary as
// tooltip, and "有効") and the exclusion settings.
//
// Use (the drive-analysis command, ID_FILE_OPEN):
//
//   CSelectDrive dlg(mainFrame);
//   if (dlg.exec() == QDialog::Accepted)
//       mainFrame->StartAnalysis(dlg.GetPath(), -1, -1, 0);
//
// After Accepted:
// - GetPath() is the chosen path: a drive's mount point ("/", "/home"), or the
//   typed folder without the blanks around it and without trailing "/" ("/"
//   itself stays "/"); the folder existed when OK was pressed.
// - g_ScanFilter holds the filter of the coming scan (written from the
//   [Filter] settings and the "有効" box), and the settings object has the
//   folder history, [Common] SelectDrive and [Filter] Enable updated.
// Every close, OK or Cancel, stores the dialog's size, column widths, column
// order and sort in the settings. An OK that stays open (no drive selected, or
// a folder that does not exist) has already written g_ScanFilter and
// [Filter] Enable, so a later Cancel keeps those.
//
// While it opens the dialog sends UWM_SET_LIST_FONT to AfxGetMainWnd() with
// lParam the drive list (a QWidget*), so that the main frame can give it the
// folder list's font. Volume queries run off the UI thread with a time-out: a
// dead network mount is listed with 0 bytes, a local one that does not answer
// is left out.
//
// "除外フォルダの設定・確認..." opens the options sheet with the exclusion
// page alone, over the same settings object.
//
// "ネットワーク ドライブの割り当て..." connects to a server through GVfs
// (CConnectServerDlg, its history in [SelectDriveDlg] ServerString%d) and
// lists the drives again; where GVfs does not run it says so. The row
// menu's "切断" takes a network drive away (a GVfs mount through GIO, a
// kernel mount that fstab lets users unmount with umount) or says why it
// cannot; it is greyed for other drives.
//
// Control ids are object names ("id1000" ...): 1058 radio "ドライブ", 1000 the
// list, 1025 network drive, 1063 exclusions, 1059 radio
// "フォルダ", 1057 the folder box, 1051 "...", 1115 "履歴消去", 1112
// "フィルター...", 1100 "有効", 1 OK, 2 Cancel, 101 the size grip.
#include <QDialog>
#include <QString>

class CDlgLayout;
class CIniData;
class CListCtrlSelectDrive;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

class CSelectDrive : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_LIST = 1000,
        IDC_NETWORK = 1025,
        IDC_BROWSE = 1051,
        IDC_FOLDER = 1057,
        IDC_RADIO_DRIVE = 1058,
        IDC_RADIO_FOLDER = 1059,
        IDC_EXCLUDE = 1063,
        IDC_ENABLE_FILTER = 1100,
        IDC_FILTER = 1112,
        IDC_CLEAR_HISTORY = 1115,
        IDC_SIZE_GRIP = 101,
    };
    static constexpr int kMaxFolderHistory = 10;

    // parent: the owner (nullptr: the main window); settings: the settings
    // object (nullptr: the process's, GetIniData()). Lists the drives.
    explicit CSelectDrive(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CSelectDrive() override;

    const QString& GetPath() const { return m_Path; }

    // The filter summary of the tooltip: three lines (name, date, size)
    // joined by "\r\n", without a line end after the last.
    static QString GetFilterSummary(const CIniData& ini);

    // Lists the drives again (also after a mount change).
    void ListDrives();
    // The mount table and fstab the dialog reads (tests give their own;
    // empty: the system's), and lists the drives again.
    void SetVolumeSources(const QString& mountInfoPath, const QString& fstabPath);
    // Whether a network drive was mapped or disconnected while it was open.
    bool DrivesChanged() const { return m_DrivesChanged; }

    void accept() override;         // OnOK
    void done(int result) override; // stores the layout, whichever way the dialog ends

private:
    void BuildControls();
    void OnInitDialog();
    void UpdateControls();
    void UpdateFilterControls();
    void UpdateFilterTooltip();
    void OnListClicked();
    void OnListDoubleClicked();
    void OnListRightClicked(const QPoint& globalPos, int row);
    void OnHeaderClicked(int section);
    void OnBrowse();
    void OnFilter();
    void OnClearHistory();
    void OnExclude();
    void OnNetwork();           // SelectDriveNetwork.cpp
    void OnDisconnect(int row); // SelectDriveNetwork.cpp
    void SortList();
    void StoreLayout();

    CIniData* m_IniData;
    bool m_Initialized = false;
    QString m_Path;
    QString m_MountInfoPath, m_FstabPath;
    bool m_DrivesChanged = false;
    CDlgLayout* m_Layout;
    CListCtrlSelectDrive* m_List;
    QRadioButton* m_RadioDrive;
    QRadioButton* m_RadioFolder;
    QButtonGroup* m_Radios;
    QComboBox* m_Folder;
    QPushButton* m_Browse;
    QPushButton* m_ClearHistory;
    QPushButton* m_Network;
    QPushButton* m_Exclude;
    QPushButton* m_Filter;
    QCheckBox* m_EnableFilter;
    QPushButton* m_Ok;
    QPushButton* m_Cancel;
};
