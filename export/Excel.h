#pragma once
// The Excel writer behind every spreadsheet export: one workbook per call,
// its sheets written by one sequence from the column layouts of the settings
// (which columns, in which order, under which titles, frozen panes, ruled
// lines), saved under the path the caller chose.
//
//   CExcel excel(GetIniData());
//   if (!excel.ExportFolderFile(folder, path, frame->m_PerDisp))
//       AfxMessageBox(excel.GetErrorText(), MB_ICONSTOP);
//
// The sequence, for each sheet (N data rows, C enabled columns): the sheet's
// name; right alignment of the titles and data of the columns that have it;
// the header row as text; each column's number format over its data; ruled
// lines around and inside the table (for pairs of rows: around the header and
// around each pair); frozen panes from the layout's freeze value (the header
// row and the enabled columns before the editor's marker); one block of the
// titles and every row, put in at once, each item with the font colours of
// its columns; fitted columns; A1 selected. The block's texts are made row by
// row as the workbook is written (excel::CCellRowSource): the rows stream to
// the file in their order and an export of any length needs the same small
// memory.
//
// A sheet holds 1,048,576 rows with its header. A list with more rows goes
// on on further sheets, each with the same header and settings, named after
// the first with " (2)", " (3)" ..., placed right after it (pairs of rows are
// never split). So every row reaches the file, and nothing is cut.
//
// One export per call, on the calling thread, which may be a worker: the
// rows are only read. Nothing is kept between calls but the error text. With
// a progress (SetProgress) the rows written are counted there, and an export
// asked to stop fails as cancelled (WasCancelled), the target as it was.
#include "export/ExportProgress.h"
#include "model/SettingsRecords.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CIniData;
class CItemExt;
class CItemFile;
class CItemFileCapacity;
class CItemFolder;
class CItemPeriod;

// How one column id of a sheet shows.
struct CExcelColumn {
    bool titleRight = false;          // the header cell right-aligned
    bool dataRight = false;           // the data cells right-aligned
    const char16_t* format = nullptr; // number format of the data cells; none when null
};

// The rows of one sheet for the sequence. A row item fills RowsPerItem()
// rows: one, or two for a compared pair (source, then target).
class CExcelSheetSource {
public:
    virtual ~CExcelSheetSource();
    // The column of id; null for an id the sheet does not fill (its column
    // keeps its title and stays empty).
    virtual const CExcelColumn* Column(int id) const = 0;
    virtual size_t ItemCount() const = 0;
    virtual int RowsPerItem() const { return 1; }
    // Moves to item; Text and Color then answer for it.
    virtual void SelectItem(size_t item) = 0;
    // The text of column id in row `row` of the item (0 .. RowsPerItem() - 1).
    virtual QString Text(int id, int row) = 0;
    // The font colour (0x00BBGGRR) of column id over all rows of the item.
    virtual std::optional<uint32_t> Color(int /*id*/) { return std::nullopt; }
};

// One sheet of an export: its name, its column layout with the freeze value
// and ruled-lines flag, and its rows.
struct CExcelSheet {
    QString m_Name;
    const std::vector<CExportData>* m_Layout = nullptr;
    int m_Fixed = 0;
    int m_Line = 0;
    CExcelSheetSource* m_Source = nullptr;
};

class CExcel {
public:
    explicit CExcel(const CIniData* iniData);
    virtual ~CExcel();
    CExcel(const CExcel&) = delete;
    CExcel& operator=(const CExcel&) = delete;

    // The message of the last failed export ("Excelの保存に失敗しました。"
    // and the reason); empty before.
    QString GetErrorText() const { return m_Error; }
    // The settings whose layouts the sheets follow (the pair sheets of a
    // comparison, compare/CompareExcel.h, are written from above this layer).
    const CIniData* Settings() const { return m_IniData; }
    // Whether the last export failed because its progress asked it to stop.
    bool WasCancelled() const { return m_Cancelled; }
    // Counts the rows of the following exports in progress, which must
    // outlive them; null for none.
    void SetProgress(CExportProgress* progress) { m_Progress = progress; }

    // The main window: the folder sheet ("フォルダ", the subfolders of folder
    // and the "<Files>" row) and the file sheet ("ファイル", its files), each
    // when its layout has an enabled column; basis: the PERDISP_* of the
    // percentages.
    bool ExportFolderFile(const CItemFolder* folder, QString path, int basis);

    // The analysis windows' lists, one sheet each with the rows in the order
    // given (export/ExcelListSheets.cpp), written whatever the layout
    // enables: the extension totals ("拡張子別サイズ"), the period totals
    // ("期間別サイズ"), the files of an extension ("拡張子（ファイル）") and of
    // a period ("期間（ファイル）"), whose shares are of the rows given; and
    // the file-size ranking ("ファイルサイズランキング"), whose shares are of
    // total, the size of every file the ranking considered.
    bool ExportExt(const std::vector<CItemExt*>& rows, QString path);
    bool ExportPeriod(const std::vector<CItemPeriod*>& rows, QString path);
    bool ExportExtFile(const std::vector<CItemFile*>& rows, QString path);
    bool ExportPeriodFile(const std::vector<CItemFile*>& rows, QString path);
    bool ExportRnk(const std::vector<CItemFile*>& rows, QString path, uint64_t total);
    // The lists of the analysis windows, one sheet of their rows in the order
    // given (export/ExcelFolderFindSheets.cpp), each with its layout of the
    // settings. The folder ranking ("フォルダサイズランキング"): each folder by its
    // own files, the shares of total (what the ranking counted, also below
    // its cut). The files of a ranked folder ("フォルダサイズランキング（ファイル）")
    // and the find results ("検索結果"): the shares of the sum of the files
    // given. The empty folders ("空フォルダ").
    bool ExportDirRnk(const std::vector<CItemFolder*>& folders, QString path, uint64_t total);
    bool ExportDirRnkFile(const std::vector<CItemFile*>& files, QString path);
    bool ExportDirEmpty(const std::vector<CItemFolder*>& folders, QString path);
    bool ExportFind(const std::vector<CItemFile*>& files, QString path);
    // The capacity estimate ("容量見積もり"): every row in the order given,
    // included or not, with the [Option3] Capacity columns; the size on disk
    // is the row's rounded one, the share each file's part of the rows' sizes.
    bool ExportCapacity(const std::vector<CItemFileCapacity*>& rows, QString path);

    // The common sequence over sheets, for every export. twoSheets: the
    // sheets that have no enabled column are left out (the main window's
    // exports); otherwise every sheet is written.
    bool WriteSheets(const std::vector<CExcelSheet>& sheets, const QString& path, bool twoSheets);

    // Rows a sheet may hold, header included (the format's 1,048,576 unless
    // set lower, as the tests of long lists do).
    void SetSheetRows(int rows) { m_SheetRows = rows; }

private:
    const CIniData* m_IniData;
    QString m_Error;
    int m_SheetRows;
    CExportProgress* m_Progress = nullptr;
    bool m_Cancelled = false;
};
