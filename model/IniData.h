#pragma once
// The settings object: every user setting as a plain public member, one object
// per process, created and loaded at start-up before any window or worker
// exists and written back whole at exit (Velmorak.ini in the program data
// folder). Windows, dialogs and option pages read and change the members
// directly; there is no lock and no reload while the program runs.
//
// Which key each member is stored under, its default and its text form are
// held in one table (IniRegistry.h and the IniKeys*.cpp files); SetDefaults,
// the reader and the writer all walk that table, so they cannot disagree.
#include "ColumnInfo.h"
#include "SettingsRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QObject;

// A set of sections of the settings file: bit i for the i-th section in the
// order of the file ([Information] is bit 0).
using CIniSections = uint64_t;
constexpr CIniSections kAllIniSections = ~CIniSections(0);

// Size of one window placement blob: the 44-byte placement record (length,
// flags, show state, minimised and maximised positions, normal rectangle;
// little-endian 32-bit values).
constexpr int kPlacementSize = 44;
// Size of one toolbar button record (command id, image index, style byte and
// padding, string index).
constexpr int kToolbarRecordSize = 16;
// The reader takes at most this many capacity patterns (List1 .. List50); the
// capacity window should not add more, since the rest would not come back.
constexpr int kMaxCapacityPatterns = 50;

class CIniData {
public:
    // app: the owner; Load and Save do nothing while it is null.
    explicit CIniData(QObject* app);
    virtual ~CIniData();
    CIniData(const CIniData&) = delete;
    CIniData& operator=(const CIniData&) = delete;

    // Applies the defaults, then reads the settings file when there is one.
    // A file that exists but cannot be read, or is no settings text (see
    // DecodeIniFile), leaves the defaults and marks the object so that Save
    // will not replace that file (m_ReadFailed, with the reason in m_ReadError).
    void Load();
    // Writes the whole file while m_App and m_SaveOnExit are set: to a new file
    // beside it, renamed over the old one. Returns false, with the reason in
    // m_SaveError (also sent to the warning log), when the file was due to be
    // written and was not: the write failed, or the file could not be read at
    // start-up and is left alone. True otherwise.
    bool Save();
    // "設定ファイル[...]を読み込めませんでした。..." for the user after a Load
    // that could not read the file; empty otherwise.
    QString ReadFailureMessage() const;

    // Gives every setting (of the sections given) its default; Load does this first.
    void SetDefaults(CIniSections sections = kAllIniSections);
    // The pure halves of Load and Save: the defaults followed by the settings
    // in bytes of the file format (false, with the defaults, when the bytes
    // are no settings text), and the bytes Save would write (of the sections
    // given: the whole file by default).
    bool LoadFromBytes(const QByteArray& bytes);
    QByteArray SaveToBytes(CIniSections sections = kAllIniSections) const;
    // The entries of bytes applied over the settings as they stand, without
    // the defaults first; the sections it had entries for, or nothing (and
    // nothing applied) when the bytes are no settings text. With SetDefaults
    // and SaveToBytes of those sections, a caller that reads many small texts
    // into one object (the fuzz target) pays only for what each text holds.
    std::optional<CIniSections> ReadBytes(const QByteArray& bytes);

    // The settings file: the program data folder followed by "Velmorak.ini".
    static QString GetIniFilePath();

    // The step that older settings files once needed: a version of 2.7.1 or
    // lower (or none) had SavePath name the folder above the history folder,
    // so "history" is appended. Load calls it for a file it read.
    void MigrateSavePath();

    QObject* m_App = nullptr;
    bool m_SaveOnExit = true;
    bool m_ReadFailed = false; // the file exists but could not be read by Load
    QString m_ReadError;       // why, for the warning log
    QString m_SaveError;       // why the last Save wrote nothing
    CVersion m_Version;        // [Information] Version of the file read; 0.0.0 when none
    CVersion m_AppVersion;     // the program's own version, written as [Information] Version

    // --- Main window ---
    bool m_HasPos = false;
    QByteArray m_Pos; // kPlacementSize bytes while m_HasPos is set
    int m_SizeDisp = 0;
    int m_PerDisp = 0;
    int m_SelectDrive = 0;
    int m_TreeWidth = 0;
    int m_ListHeight = 0;
    int m_Tool = 0;
    int m_Status = 0;
    int m_StatusFolder = 0;
    int m_Address = 0;
    int m_Index = 0;
    CColumnInfo m_DirColumnInfo;
    int m_DirSortColumn = 0;
    int m_DirSortAsc = 0;
    int m_TotalLine = 0;
    CColumnInfo m_ListFileColumnInfo;
    int m_ListFileSortColumn = 0;
    int m_ListFileSortAsc = 0;
    CColumnInfo m_CompareDirColumnInfo;
    int m_CompareDirSortColumn = 0;
    int m_CompareDirSortAsc = 0;
    CColumnInfo m_CompareFileColumnInfo;
    int m_CompareFileSortColumn = 0;
    int m_CompareFileSortAsc = 0;

    // --- Drive-selection dialog ---
    int m_SelectDriveDlgWidth = 0;
    int m_SelectDriveDlgHeight = 0;
    std::array<int, 5> m_SelectDriveDlgColumnWidth{};
    std::array<int, 5> m_OrderColumn{};
    int m_SelectDriveDlgSortColumn = 0;
    int m_SelectDriveDlgSortAsc = 0;
    QStringList m_FolderString; // folder history, newest first
    QStringList m_ServerString; // server addresses connected to as network drives, newest first

    // --- Size by extension ---
    bool m_HasExtPos = false;
    QByteArray m_ExtPos;
    int m_SizeDispExt = 0;
    int m_ExtInfoSubDir = 0;
    int m_ExtInfoSortColumn = 0;
    int m_ExtInfoSortAsc = 0;
    int m_ExtInfoHeight = 0;
    CColumnInfo m_ExtInfoColumnInfo;
    CColumnInfo m_ExtInfoFileColumnInfo;
    int m_ExtInfoFileSortColumn = 0;
    int m_ExtInfoFileSortAsc = 0;

    // --- Size by period ---
    bool m_HasPeriodPos = false;
    QByteArray m_PeriodPos;
    int m_SizeDispPeriod = 0;
    int m_PeriodInfoSubDir = 0;
    CColumnInfo m_PeriodInfoColumnInfo;
    int m_PeriodInfoSortColumn = 0;
    int m_PeriodInfoSortAsc = 0;
    int m_PeriodInfoHeight = 0;
    int m_Type = 0; // 0 by day, 1 by month, 2 by year
    int m_PeriodInfoDate = 0;
    CColumnInfo m_PeriodInfoFileColumnInfo;
    int m_PeriodInfoFileSortColumn = 0;
    int m_PeriodInfoFileSortAsc = 0;

    // --- File-size ranking ---
    bool m_HasRnkPos = false;
    QByteArray m_RnkPos;
    int m_SizeDispRnk = 0;
    int m_RnkInfoSubDir = 0;
    CColumnInfo m_RnkInfoColumnInfo;
    int m_RnkInfoSortColumn = 0;
    int m_RnkInfoSortAsc = 0;
    int m_RnkInfoCount = 0;

    // --- Folder-size ranking ---
    bool m_HasDirRnkPos = false;
    QByteArray m_DirRnkPos;
    int m_SizeDispDirRnk = 0;
    CColumnInfo m_DirRnkInfoColumnInfo;
    int m_DirRnkInfoSortColumn = 0;
    int m_DirRnkInfoSortAsc = 0;
    int m_DirRnkInfoHeight = 0;
    int m_DirRnkInfoCount = 0;
    CColumnInfo m_DirRnkInfoFileColumnInfo;
    int m_DirRnkInfoFileSortColumn = 0;
    int m_DirRnkInfoFileSortAsc = 0;

    // --- Empty folders ---
    bool m_HasDirEmptyPos = false;
    QByteArray m_DirEmptyPos;
    CColumnInfo m_DirEmptyInfoColumnInfo;
    int m_DirEmptyInfoSortColumn = 0;
    int m_DirEmptyInfoSortAsc = 0;

    // --- Find results ---
    bool m_HasFindPos = false;
    QByteArray m_FindPos;
    int m_SizeDispFind = 0;
    CColumnInfo m_FindInfoColumnInfo;
    int m_FindInfoSortColumn = 0;
    int m_FindInfoSortAsc = 0;

    // --- Capacity estimate ---
    bool m_HasCapacityPos = false;
    QByteArray m_CapacityPos;
    int m_SizeDispCapacity = 0;
    CColumnInfo m_CapacityColumnInfo;
    int m_CapacitySortColumn = 0;
    int m_CapacitySortAsc = 0;
    int m_TopMost = 0;
    int m_ClusterSize = 0;
    QString m_DiskSize;
    int m_DiskUnit = 0;
    CCapacityDataArray m_List; // saved patterns; the defaults leave them alone

    // --- Compare find ---
    bool m_HasCompFindPos = false;
    QByteArray m_CompFindPos;
    int m_SizeDispCompFind = 0;
    CColumnInfo m_CompFindInfoColumnInfo;
    int m_CompFindInfoSortColumn = 0;
    int m_CompFindInfoSortAsc = 0;

    // --- Resizable dialogs (0: the size of the dialog's layout) ---
    int m_AnalyOpenDlgWidth = 0;
    int m_AnalyOpenDlgHeight = 0;
    int m_AnalyOpenDlgSortColumn = 0;
    int m_AnalyOpenDlgSortAsc = 0;
    std::array<int, 5> m_AnalyOpenDlgColumnWidth{};
    int m_CompOpenDlgWidth = 0;
    int m_CompOpenDlgHeight = 0;
    int m_CompOpenDlgSortColumn = 0;
    int m_CompOpenDlgSortAsc = 0;
    std::array<int, 4> m_CompOpenDlgColumnWidth{};
    int m_CompareOpenDlgWidth = 0;
    int m_CompareOpenDlgHeight = 0;
    int m_CompareOpenDlgSortColumn = 0;
    int m_CompareOpenDlgSortAsc = 0;
    std::array<int, 5> m_CompareOpenDlgColumnWidth{};
    int m_BookListDlgWidth = 0;
    int m_BookListDlgHeight = 0;
    int m_BookListDlgSortAsc = 0;
    int m_FavoriteDlgWidth = 0;
    int m_FavoriteDlgHeight = 0;
    std::array<int, 2> m_FavoriteDlgColumnWidth{};
    int m_VersionUpDlgWidth = 0;
    int m_VersionUpDlgHeight = 0;

    // --- [Save]: the folder each export last wrote to, ending with "/" ---
    QString m_EXCEL, m_EXCELEXT, m_EXCELEXTFILE, m_EXCELPERIOD, m_EXCELPERIODFILE, m_EXCELRNK;
    QString m_EXCELDIRRNK, m_EXCELDIRRNKFILE, m_EXCELDIREMPTY, m_EXCELFIND, m_EXCELCAPACITY;
    QString m_EXCELCOMPFIND;
    QString m_TEXT, m_TEXTEXT, m_TEXTEXTFILE, m_TEXTPERIOD, m_TEXTPERIODFILE, m_TEXTRNK;
    QString m_TEXTDIRRNK, m_TEXTDIRRNKFILE, m_TEXTDIREMPTY, m_TEXTFIND, m_TEXTCAPACITY, m_TEXTCOMPFIND;
    int m_TEXTCODE = 0; // encoding in bits 0-3, newline in bits 4-7

    // --- [Option1] ---
    int m_Startup = 0;
    int m_AnalyzeDone = 0;
    int m_AnalyzeDoneSave = 0;
    int m_ExplorerTree = 0;
    int m_CopyFullPath = 0;
    int m_CopyHeader = 0;
    int m_NoJunkPoint = 0;
    int m_RemainTime = 0;
    int m_Parallel = 0;
    int m_ParallelComp = 0;
    QString m_SavePath; // history folder; empty: "history" in the program data folder
    int m_DoubleStart = 0;
    int m_Owner = 0;
    int m_NoEmptyFolder = 0;
    int m_AnalyCount = 0;
    int m_AnalySum = 0;
    int m_DeleteRecycle = 0; // bit 0 recycle bin, bit 1 delete disabled

    // --- [Option2]: colours are 0x00BBGGRR ---
    std::array<int, 10> m_ColGraph{};
    std::array<int, 10> m_ColFrame{};
    int m_FigureEnd = 0;
    int m_FolderTreeInfo = 0;
    int m_DefIcon = 0;
    int m_UpSelected = 0;
    int m_DefaultSort = 0;
    int m_ColCompInc = 0;
    int m_ColCompDec = 0;
    int m_ColComp2Back = 0;
    int m_Tooltip = 0;
    int m_EmptySubFolder = 0;

    // --- [Option3]: Excel column sets (fixed sizes, set by the constructor)
    // with their freeze mark and ruled-lines flag ---
    std::vector<CExportData> m_Option3Folder, m_Option3File, m_Option3Ext, m_Option3ExtFile;
    std::vector<CExportData> m_Option3Period, m_Option3PeriodFile, m_Option3Rnk, m_Option3DirRnk;
    std::vector<CExportData> m_Option3DirRnkFile, m_Option3DirEmpty, m_Option3Find, m_Option3Capacity;
    std::vector<CExportData> m_CompFolder, m_CompFile, m_Option3CompFind;
    int m_FolderFixed = 0, m_FolderLine = 0, m_FileFixed = 0, m_FileLine = 0;
    int m_ExtFixed = 0, m_ExtLine = 0, m_ExtFileFixed = 0, m_ExtFileLine = 0;
    int m_PeriodFixed = 0, m_PeriodLine = 0, m_PeriodFileFixed = 0, m_PeriodFileLine = 0;
    int m_RnkFixed = 0, m_RnkLine = 0, m_DirRnkFixed = 0, m_DirRnkLine = 0;
    int m_DirRnkFileFixed = 0, m_DirRnkFileLine = 0, m_DirEmptyFixed = 0, m_DirEmptyLine = 0;
    int m_FindFixed = 0, m_FindLine = 0, m_CapacityFixed = 0, m_CapacityLine = 0;
    int m_CompFolderFixed = 0, m_CompFolderLine = 0, m_CompFileFixed = 0, m_CompFileLine = 0;
    int m_CompFindFixed = 0, m_CompFindLine = 0;

    // --- [Option3-T]: text column sets ---
    std::vector<CExportData> m_Option3TFolder, m_Option3TFile, m_Option3TExt, m_Option3TExtFile;
    std::vector<CExportData> m_Option3TPeriod, m_Option3TPeriodFile, m_Option3TRnk, m_Option3TDirRnk;
    std::vector<CExportData> m_Option3TDirRnkFile, m_Option3TDirEmpty, m_Option3TFind, m_Option3TCapacity;
    std::vector<CExportData> m_Option3TCompFind;

    // --- External tools (three texts per tool at the same position) ---
    QStringList m_ToolTitle, m_ToolCommand, m_ToolOption;
    QStringList m_ToolFolderTitle, m_ToolFolderCommand, m_ToolFolderOption;

    // --- Find conditions ---
    QStringList m_FindString; // name patterns, newest first
    int m_Path = 0;
    int m_FindCheckFromDate = 0;
    int m_FindCheckToDate = 0;
    QString m_FindFromDate; // "%Y%m%d%H%M%S"
    QString m_FindToDate;
    int m_FindDate = 0;
    int m_FindCheckFromSize = 0;
    int m_FindCheckToSize = 0;
    QString m_FindFromSize;
    QString m_FindToSize;
    int m_FindUnitFromSize = 0;
    int m_FindUnitToSize = 0;
    int m_FindStartMonday = 0;

    // --- Compare-find conditions ---
    int m_CompFindCommand = 0;
    QString m_CompFindFromSize, m_FromSize2, m_FromSize3;
    int m_CompFindUnitFromSize = 0;
    int m_UnitFromSize2 = 0;
    int m_UnitFromSize3 = 0;

    // --- Scan filter ---
    int m_Enable = 0;
    QStringList m_FilterString; // patterns, newest first; the first is in use
    int m_FilterDate = 0;
    int m_FilterCheckFromDate = 0;
    int m_FilterCheckToDate = 0;
    QString m_FilterFromDate;
    QString m_FilterToDate;
    int m_FilterCheckFromSize = 0;
    int m_FilterCheckToSize = 0;
    QString m_FilterFromSize;
    QString m_FilterToSize;
    int m_FilterUnitFromSize = 0;
    int m_FilterUnitToSize = 0;
    int m_FilterStartMonday = 0;

    // --- Excluded folders: "1" (in use) or "0", then the path ---
    QStringList m_ExcludeFolder;

    // --- Toolbar layouts: kToolbarRecordSize bytes per button. No value: the
    // toolbar shows its built-in buttons. After Load a held value always has
    // exactly count records. ---
    std::optional<QByteArray> m_MainData, m_ExtData, m_PeriodData, m_RnkData, m_DirRnkData;
    std::optional<QByteArray> m_DirEmptyData, m_FindData, m_CompFindData, m_CapacityData;
    int m_MainCount = 0, m_ExtCount = 0, m_PeriodCount = 0, m_RnkCount = 0, m_DirRnkCount = 0;
    int m_DirEmptyCount = 0, m_FindCount = 0, m_CompFindCount = 0, m_CapacityCount = 0;

    // --- Confirmations ---
    int m_Drive = 0;
    int m_Comment = 0;

    // --- The last analysis of each drive root; after Load never null ---
    std::vector<std::unique_ptr<CAnalySummary>> m_Summary;
};

// The process's settings object, for code that has no other way to reach it
// (GetHistoryFolder, workers). Start-up sets it right after constructing and
// loading the object and clears it before deleting it; null until then.
CIniData* GetIniData();
void SetIniData(CIniData* ini);

// The program's version as "%d.%d.%d": the version the application declared
// (QCoreApplication::applicationVersion; start-up sets it to the build's
// VELMORAK_VERSION), reduced to its first three numbers.
QString GetFileVersionText();
