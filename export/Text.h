#pragma once
// The text (CSV or TSV) writer behind every text export: a header line with
// the titles of the enabled columns of a column set, then one line per row,
// in the character encoding and with the newline of the settings (m_TEXTCODE:
// encoding in bits 0-3, newline kind in bits 4-7). Every file is valid in its
// encoding: a byte of a name that is not UTF-8 is written as U+FFFD, or as "?"
// in Shift JIS and EUC-JP, as the lists show it (platform::DisplayText).
//
//   CText text(GetIniData());
//   if (!text.ExportFolderTree(folder, path, separatorKind, levels))
//       AfxMessageBox(text.GetErrorText(), MB_ICONSTOP);
//
// Fields. A field that holds the separator, a double quote, CR or LF is put in
// double quotes with its quotes doubled (RFC 4180), since Linux names can hold
// all of them; the path and name columns are always quoted, as they always
// were. Empty fields at the end of a line are left out with their separators,
// but no character of a field is ever dropped.
//
// The file is written beside the target under a temporary name and renamed
// onto it when complete: a failed export leaves an existing file whole and
// creates nothing. An export the user named replaces the file there (the save
// dialog asked); the unattended run's pair never replaces anything
// (ExportTreeCsvFiles). Lines are encoded straight into a buffer of about a
// megabyte (export/TextRow.h), which goes to the file whenever it is full; the
// whole text is never held in memory. One export per call, from the calling
// thread, which may be a worker: the tree and the settings are only read. The
// main window's two forms format their rows on several threads at once
// (SetThreads), each a chunk of rows into a buffer of its own, written in
// their order.
//
// With a progress (SetProgress) the export counts its rows there and stops
// when asked to: it then fails as cancelled (WasCancelled) and leaves the
// target as it was.
#include "export/ExportProgress.h"
#include "export/TextRow.h"
#include "model/AtomicFile.h"
#include "model/SettingsRecords.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class CIniData;
class CItemExt;
class CItemFile;
class CItemFileCapacity;
class CItemFolder;
class CItemPeriod;

// Character encodings (bits 0-3 of m_TEXTCODE); 6 to 15 write as TEXTENC_SJIS.
enum : int {
    TEXTENC_SJIS = 0,    // Shift JIS (CP932), no byte-order mark
    TEXTENC_UTF16LE = 1, // FF FE
    TEXTENC_UTF8 = 2,    // EF BB BF
    TEXTENC_EUC = 3,     // EUC-JP from the CP932 bytes, no mark
    TEXTENC_UTF8N = 4,   // UTF-8 without a mark
    TEXTENC_UTF16BE = 5, // FE FF
};
// Newline kinds (bits 4-7 of m_TEXTCODE); 3 to 15 write CR LF.
enum : int {
    TEXTNL_CRLF = 0,
    TEXTNL_LF = 1,
    TEXTNL_CR = 2,
};
// The separator kind every export takes: 2 is a tab, anything else a comma
// (the index of the save dialog's file type, 1-based; the unattended run passes 0).
constexpr int TEXTSEP_TAB = 2;

// One field of a line. kQuoted fields are always written in quotes; plain
// ones only when their text needs them.
struct CTextField {
    enum Kind { kPlain, kQuoted };
    QString m_Text;
    Kind m_Kind = kPlain;
};

class CText {
public:
    explicit CText(const CIniData* iniData);
    virtual ~CText();
    CText(const CText&) = delete;
    CText& operator=(const CText&) = delete;

    // "テキストへのエクスポートに失敗しました" after a failed export; empty before.
    QString GetErrorText() const { return m_Error; }
    // The system's reason of that failure ("No such file or directory"), for logs.
    QString GetErrorDetail() const { return m_ErrorDetail; }
    // Whether the last export failed because its progress asked it to stop.
    bool WasCancelled() const { return m_Cancelled; }
    // Counts the rows of the following exports in progress, which must
    // outlive them; null for none.
    void SetProgress(CExportProgress* progress) { m_Progress = progress; }
    // The threads that format the rows of the main window's two forms: 0
    // (the default) one a core, at most eight. The file is the same however
    // many there are; a list of fewer rows than a chunk takes one.
    void SetThreads(int threads) { m_Threads = threads; }
    // The settings whose column sets the exports follow (the compare-find
    // export, compare/CompFindExport.h, is written from above this layer).
    const CIniData* Settings() const { return m_IniData; }

    // The main window's two forms (also the unattended run's two files):
    // one line per folder below start (start itself gets none), or one line
    // per file in and below it, down to levels folder levels (0: all). The
    // column sets are the settings' m_Option3TFolder and m_Option3TFile.
    bool ExportFolderTree(const CItemFolder* start, QString path, int separatorKind, int levels);
    bool ExportFileTree(const CItemFolder* start, QString path, int separatorKind, int levels);

    // The lists of the analysis windows (export/TextListExport.cpp): their
    // rows in the order the list shows them, each export with its column set
    // of the settings (m_Option3TExt .. m_Option3TCapacity). Ids 1 to 13 are
    // the same in every set that has them: the share of the row's size in
    // the total of all rows given ("0.00%" for a row of size 0), then the
    // size and the size on disk automatic, in bytes, KB, MB, GB and TB (even
    // ids the size, odd ids the size on disk). The file lists' rows are
    // files; a capacity row writes its own rounded size as its size on disk;
    // a ranked folder counts its own files only.
    bool ExportExt(const std::vector<CItemExt*>& rows, QString path, int separatorKind);
    bool ExportPeriod(const std::vector<CItemPeriod*>& rows, QString path, int separatorKind);
    bool ExportExtFile(const std::vector<CItemFile*>& rows, QString path, int separatorKind);
    bool ExportPeriodFile(const std::vector<CItemFile*>& rows, QString path, int separatorKind);
    bool ExportRnk(const std::vector<CItemFile*>& rows, QString path, int separatorKind);
    bool ExportDirRnk(const std::vector<CItemFolder*>& rows, QString path, int separatorKind);
    bool ExportDirRnkFile(const std::vector<CItemFile*>& rows, QString path, int separatorKind);
    bool ExportDirEmpty(const std::vector<CItemFolder*>& rows, QString path, int separatorKind);
    bool ExportFind(const std::vector<CItemFile*>& rows, QString path, int separatorKind);
    bool ExportCapacity(const std::vector<CItemFileCapacity*>& rows, QString path, int separatorKind);

    // The frame every export runs, for the list exports: Begin opens the file
    // and writes the header of columns; WriteRow writes one line whose field
    // for a column id comes from fieldOf(id) (an id the list does not define
    // gives an empty CTextField); End completes the file. Each returns false
    // (with the error text set) once writing failed; after a failure the
    // remaining calls do nothing and End leaves the target as it was.
    // rows: how many rows will follow, for the progress (0: not known).
    bool Begin(const std::vector<CExportData>& columns, const QString& path, int separatorKind,
               uint64_t rows = 0);
    template <class FieldOf> bool WriteRow(FieldOf&& fieldOf) {
        return WriteFields([&fieldOf](int id, CTextRow& row) {
            const CTextField field = fieldOf(id);
            if (field.m_Kind == CTextField::kQuoted)
                row.Quoted(field.m_Text);
            else
                row.Plain(field.m_Text);
        });
    }
    // The same line with each field written straight into row by
    // fields(id, row), without a CTextField (writing nothing: an empty field).
    template <class Fields> bool WriteFields(Fields&& fields) {
        if (m_Failed || !m_Row)
            return false;
        m_Row->Begin();
        for (int id : m_Enabled) {
            m_Row->NextField();
            fields(id, *m_Row);
        }
        return EndRow();
    }
    bool End();

    // For a caller that names the file itself once it is complete: an export
    // then ends with the whole file still under its temporary name, and
    // TakeFile hands it over (null when the export failed).
    void DeferCommit() { m_DeferCommit = true; }
    std::unique_ptr<model::CAtomicFile> TakeFile() { return std::move(m_File); }

    // The byte-order mark of the encoding of the settings (may be empty).
    QByteArray ByteOrderMark() const;

private:
    // The file lists' shared export over one column set.
    bool ExportFiles(const std::vector<CExportData>& columns, const std::vector<CItemFile*>& rows,
                     const QString& path, int separatorKind);

    bool Open();
    bool EndRow();
    bool Flush();
    void Fail(int error);
    int Encoding() const;
    int Newline() const;
    void StartWriteBack();

    // The rows of the two forms below start (depth 1), without recursion.
    bool WriteTreeRows(const CItemFolder* start, int levels, bool files);

    const CIniData* m_IniData;
    QString m_Error;
    QString m_ErrorDetail;
    QString m_Path;
    char m_Separator = ',';
    std::unique_ptr<model::CAtomicFile> m_File; // set from a good Open to End
    std::unique_ptr<CTextRow> m_Row;            // likewise
    bool m_Failed = false;
    bool m_Cancelled = false;
    bool m_DeferCommit = false;
    std::vector<int> m_Enabled; // the ids of the enabled columns, in their order
    CExportProgress* m_Progress = nullptr;
    int m_Threads = 0;
    uint64_t m_RowsWritten = 0;
    uint64_t m_BytesWritten = 0; // after the byte-order mark
    uint64_t m_WrittenBack = 0;  // what the system was asked to write back
};

// What ExportTreeCsvFiles did: the two paths (those it took, else those of the
// base stamp), whether each file was written, and the system's reason when not.
struct CTreeCsvFiles {
    QString m_FolderCsv, m_FileCsv;
    bool m_FolderWritten = false, m_FileWritten = false;
    QString m_FolderError, m_FileError;
};

// The unattended run's two CSV files: the folders and the files in and below
// start (comma, every level) in folder, as "<stamp>_folder.csv" and
// "<stamp>_file.csv", stamp being baseStamp (14 digits of a local time) or
// the first later second at which neither name is taken. So two runs in one
// second never replace each other's files, the two files always share their
// stamp, and a file counts as written only once it stands under its name. The
// file export runs whatever the folder export did.
CTreeCsvFiles ExportTreeCsvFiles(const CIniData* iniData, const CItemFolder* start, const QString& folder,
                                 const QString& baseStamp);
// The two paths for a stamp, without doubling a "/" that folder ends with.
void TreeCsvPaths(const QString& folder, const QString& stamp, QString& folderCsv, QString& fileCsv);
