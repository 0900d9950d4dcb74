// One share, one figure: three files of 0.245 %, 99.336 % and 0.419 % of the
// analysed size, each in a folder of its own, with an extension and a year of
// its own, read 0.25 %, 99.34 % and 0.42 % (rounded, never cut to 0.24, 99.33
// and 0.41) in every list that shows them (the main window's folder and file
// lists, the extension, period, file-size and folder-size rankings, the
// capacity estimate, the graph's value text), in every text export and as the
// number 0.0025, 0.9934 and 0.0042 in every .xlsx export.
#include "analysis/PeriodGrouping.h"
#include "analysis/ui/CapacityFrame.h"
#include "analysis/ui/CapacityView.h"
#include "analysis/ui/DirRnkInfoFrame.h"
#include "analysis/ui/DirRnkInfoView.h"
#include "analysis/ui/ExtInfoFrame.h"
#include "analysis/ui/ExtInfoView.h"
#include "analysis/ui/PeriodInfoFrame.h"
#include "analysis/ui/PeriodInfoView.h"
#include "analysis/ui/RnkInfoFrame.h"
#include "analysis/ui/RnkInfoView.h"
#include "export/Excel.h"
#include "export/Text.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemFileCapacity.h"
#include "model/ItemRoot.h"
#include "model/Units.h"
#include "platform/NameBytes.h"
#include "support/ListFixture.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"
#include "support/XlsxReader.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using listfixture::Cell;

namespace {

using Figures = QMap<QString, QString>; // row key -> the share's figure, "0.25"

// A list's share column (and its graph's value text, which must read alike)
// by the text of its key column; " %" goes.
Figures ListFigures(const COwnerDataListView* list, int keyId, int percentId, int graphId) {
    // A mismatch between the graph text and the share column is written into the figure, so the
    // comparison with the expected map fails and shows both: "0.25 %" beside a graph of "0.24 %"
    // becomes "0.25 (graph: 0.24)". Pass -1 as graphId for a list whose graph text is not to be
    // compared. Rows with the same key would overwrite each other, so the key column has to be
    // unique.
    Figures out;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        QString figure = Cell(list, row, percentId);
        if (graphId >= 0 && Cell(list, row, graphId) != figure)
            figure += QStringLiteral(" (graph: %1)").arg(Cell(list, row, graphId));
        out[Cell(list, row, keyId)] = figure.remove(QStringLiteral(" %"));
    }
    return out;
}

// The lines "key,share%" of a text export; the key's quotes go.
Figures TextFigures(const QString& path) {
    // A file that cannot be opened gives an empty map, which can never equal the three expected
    // rows, so a failed export shows as a failed comparison.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Figures out;
    // The split needs CRLF line ends. An export with bare LF would come back as one single line,
    // which the loop below passes over as the header, and the map would stay empty.
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The last comma is the separator, since a quoted key may hold commas itself while the
        // share has a point and no comma.
        const qsizetype comma = lines[i].lastIndexOf(u',');
        QString key = lines[i].left(comma);
        key.remove(u'"');
        out[key] = lines[i].mid(comma + 1).remove(u'%');
    }
    return out;
}

// Column A and B of the first sheet: B a number, turned back into the figure
// only where it is exactly the decimal that figure shows.
Figures SheetFigures(const QString& path, const Figures& expected) {
    // Book::At looks cells up by reference, so the loop starts at row 2, below the titles. A row
    // that lacks either cell is passed over, and its key is then missing from the result.
    const xlsxtest::Book book = xlsxtest::ReadBook(platform::QStringToName(path));
    Figures out;
    if (!book.ok || book.sheets.empty())
        return out;
    const xlsxtest::Sheet& sheet = book.sheets[0];
    for (int row = 2; row <= sheet.rows; ++row) {
        const xlsxtest::Cell* key = xlsxtest::Book::At(sheet, QStringLiteral("A%1").arg(row));
        const xlsxtest::Cell* share = xlsxtest::Book::At(sheet, QStringLiteral("B%1").arg(row));
        if (!key || !share)
            continue;
        const QString name = xlsxtest::Decoded(key->value);
        if (name == QStringLiteral("<Files>"))
            continue; // the main window's row of the folder's own files: it has none
        // A key that is not expected gives an empty text here. It still enters the result as a key
        // of its own, so a surplus row makes the maps differ.
        const QString shown = expected.value(name);
        // A cell without a type attribute is a number in .xlsx, so a share written as text fails
        // here. The expected decimal is parsed whole, "0.25" as "0.25e-2", because dividing 0.25
        // by 100 could differ from 0.0025 in the last bit. An unrounded 0.00245 is not equal and
        // is reported as "number 0.00245".
        const bool exact =
            share->type.isEmpty() && share->value.toDouble() == (shown + QStringLiteral("e-2")).toDouble();
        out[name] = exact ? shown : QStringLiteral("number %1").arg(share->value);
    }
    return out;
}

} // namespace

// init and cleanup run around the test function, so the settings, the tree and the output folder
// are new for it. The frames hold plain pointers to the settings and the host, which is why
// cleanup has to take things down in a fixed order.
class TestShareFigures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyListAndExportShowsOneFigure();

private:
    // The frame is recorded before anything else happens to it, so cleanup closes it even when a
    // later check ends the test early. The return type is the frame's own class, which lets the
    // caller go straight on to List(), Upper() or Folders().
    template <class Frame> Frame* Open(Frame* frame, CItemFolder* folder) {
        m_Frames.emplace_back(frame);
        frame->ShowWindow();
        frame->SetFolder(folder);
        return frame;
    }
    QString Path(const char* name) const { return m_Out->filePath(QString::fromLatin1(name)); }

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    std::unique_ptr<QTemporaryDir> m_Out;
    CTestFrameHost m_Host;
    // QPointer turns null when a frame is deleted, so cleanup can tell the frames that are still
    // there from those already gone.
    std::vector<QPointer<CInfoFrame>> m_Frames;
};

void TestShareFigures::initTestCase() {
    // Without this, closing the last frame in cleanup would ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestShareFigures::init() {
    // The shares must be taken of the analysed size, and the three files lie one level below the
    // folder the frames are given, so the rankings have to reach into subfolders. The text
    // encoding has to agree with fromUtf8 in TextFigures.
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_Ini->m_PerDisp = PERDISP_ANALYZED_SIZE;
    m_Ini->m_RnkInfoSubDir = 1;
    m_Ini->m_ExtInfoSubDir = 1;
    m_Ini->m_PeriodInfoSubDir = 1;
    m_Ini->m_TEXTCODE = TEXTENC_UTF8N;
    // The key and the share only, in every export.
    for (std::vector<CExportData>* set :
         {&m_Ini->m_Option3Folder, &m_Ini->m_Option3Ext, &m_Ini->m_Option3Period, &m_Ini->m_Option3Rnk,
          &m_Ini->m_Option3DirRnk, &m_Ini->m_Option3Find, &m_Ini->m_Option3Capacity, &m_Ini->m_Option3TExt,
          &m_Ini->m_Option3TPeriod, &m_Ini->m_Option3TRnk, &m_Ini->m_Option3TDirRnk, &m_Ini->m_Option3TFind,
          &m_Ini->m_Option3TCapacity})
        for (CExportData& c : *set)
            c.m_Enable = c.m_Id <= 1;
    // Hands out a plain pointer: m_Ini keeps ownership and must live until cleanup has called
    // SetIniData(nullptr).
    SetIniData(m_Ini.get());
    m_Root = std::make_unique<CItemRoot>("/nowhere/R");
    CItemFolder* top = m_Root->m_RootFolder;
    // The sizes add up to 100000, so one byte is 0.001 %: 245 bytes are 0.245 %, exactly halfway
    // between 0.24 and 0.25. A changed size shifts the shares of all three files.
    const struct {
        const char* folder;
        const char* file;
        uint64_t size;
        int year;
    } files[] = {{"a", "readme", 245, 2011}, {"b", "big.bin", 99336, 2012}, {"c", "c.log", 419, 2013}};
    // Sizes rounded up to whole 4096-byte clusters would be 4096, 102400 and 4096, or 3.70 %,
    // 92.59 % and 3.70 %, so a list that counted those instead of the file sizes would stand out
    // at once.
    for (const auto& f : files)
        testtree::AddFile(
            testtree::AddFolder(top, f.folder), f.file, f.size,
            {.cluster = 4096, .times = testtree::AllTimes(COleDateTime(f.year, 6, 1, 0, 0, 0))});
    m_Host.m_Root = m_Root.get();
    m_Out = std::make_unique<QTemporaryDir>();
}

// Qt Test calls this after a failed check too, so it cannot rely on how far the test came.
void TestShareFigures::cleanup() {
    for (QPointer<CInfoFrame>& f : m_Frames)
        if (f)
            f->close();
    m_Frames.clear();
    // Carries out the deletions that closing has only queued, while the tree and the settings
    // still exist. Resetting m_Root or m_Ini first would leave the frames with pointers to freed
    // objects during their own destruction.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Root.reset();
    SetIniData(nullptr);
    m_Ini.reset();
}

void TestShareFigures::everyListAndExportShowsOneFigure() {
    // The rounded figures add up to 100.01, not 100, so do not check them by their sum.
    const QString a = QStringLiteral("0.25"), b = QStringLiteral("99.34"), c = QStringLiteral("0.42");
    // The same three shares under the key each list uses: file name, full folder path, bare folder
    // name, extension in capitals with its dot (empty for "readme", which has none), and year.
    const Figures byFile{{"readme", a}, {"big.bin", b}, {"c.log", c}};
    const Figures byFolder{{"/nowhere/R/a", a}, {"/nowhere/R/b", b}, {"/nowhere/R/c", c}};
    const Figures byFolderName{{"a", a}, {"b", b}, {"c", c}};
    const Figures byExt{{"", a}, {".BIN", b}, {".LOG", c}};
    const Figures byYear{{"2011", a}, {"2012", b}, {"2013", c}};
    CItemFolder* top = m_Root->m_RootFolder;

    listfixture::CListHost main(m_Ini.get());
    main.show();
    main.m_DirList->SetFolder(top);
    Figures folders = ListFigures(main.m_DirList, COL_DIR_NAME, COL_DIR_PERCENT, -1);
    // The row of the folder's own files (it has none) is named by the settings.
    folders.remove(QStringLiteral("<Files>"));
    // The opened folder can have a row of its own, under its full path instead of a bare name. It
    // is not one of the three shares, and remove does nothing if the key is absent.
    folders.remove(top->GetFullPath());
    Figures mainFiles;
    // The file list shows one folder at a time, so the three results are merged. Each file is
    // alone in its folder: a share taken of the folder instead of the whole analysis would read
    // 100.
    for (CItemFolder* f : top->m_Folders) {
        main.m_FileList->SetFolder(f);
        mainFiles.insert(ListFigures(main.m_FileList, COL_FILE_NAME, COL_FILE_PERCENT, -1));
    }

    CRnkInfoView* rnk = Open(new CRnkInfoFrame(m_Ini.get(), &m_Host), top)->List();
    CExtInfoView* ext = Open(new CExtInfoFrame(m_Ini.get(), &m_Host), top)->Upper();
    auto* periodFrame = new CPeriodInfoFrame(m_Ini.get(), &m_Host);
    // Stands in for the dialog that asks for the period unit, which would wait for a user. It must
    // be set before Open hands the frame its folder.
    periodFrame->m_RunUnitDialog = [](QWidget*, int& timeKind, int& unit) {
        timeKind = 0;
        unit = PERIODUNIT_YEAR;
        return true;
    };
    CPeriodInfoView* period = Open(periodFrame, top)->Upper();
    // Waits with the event loop running until the rows are there, one for each year; reading the
    // list at once could find it unfinished.
    QTRY_COMPARE(period->GetItemCount(), 3);
    CDirRnkInfoView* dirRnk = Open(new CDirRnkInfoFrame(m_Ini.get(), &m_Host), top)->Folders();
    auto* capacityFrame = new CCapacityFrame(m_Ini.get(), &m_Host);
    // This frame gets its files through the view, not through SetFolder, so it bypasses Open and
    // has to be recorded here by hand for cleanup.
    m_Frames.emplace_back(capacityFrame);
    capacityFrame->ShowWindow();
    CCapacityView* capacity = capacityFrame->List();
    capacity->BeginAdd();
    capacity->AddFolderFiles(top, true);
    capacity->EndAdd();
    QTRY_COMPARE(capacity->GetItemCount(), 3);

    // An export that reports failure gives an empty map without reading any file, so it fails its
    // case below like a wrong figure does.
    auto text = [this](const char* name, const std::function<bool(CText&, const QString&)>& write) {
        CText writer(m_Ini.get());
        return write(writer, Path(name)) ? TextFigures(Path(name)) : Figures{};
    };
    // Takes the expected figures too, because SheetFigures can only turn a number back into "0.25"
    // by comparing it with them.
    auto sheet = [this](const char* name, const Figures& expected,
                        const std::function<bool(CExcel&, const QString&)>& write) {
        CExcel writer(m_Ini.get());
        return write(writer, Path(name)) ? SheetFigures(Path(name), expected) : Figures{};
    };
    const std::vector<CItemFile*> ranked = rnk->Files();
    // All exports run while this table is being filled, before the first comparison. Give every
    // export a file name of its own. The folder list on screen is keyed by bare name but its .xlsx
    // export by full path, hence byFolderName for one and byFolder for the other.
    const struct {
        const char* where;
        Figures got, expected;
    } cases[] = {
        {"main folder list", folders, byFolderName},
        {"main file list", mainFiles, byFile},
        {"file-size ranking", ListFigures(rnk, COL_FILEX_NAME, COL_FILEX_PERCENT, COL_FILEX_GRAPH), byFile},
        {"size by extension", ListFigures(ext, COL_EXT_EXT, COL_EXT_PERCENT, -1), byExt},
        {"size by period", ListFigures(period, COL_PERIOD_PERIOD, COL_PERIOD_PERCENT, -1), byYear},
        {"folder-size ranking", ListFigures(dirRnk, COL_DIRRNK_NAME, COL_DIRRNK_PERCENT, -1), byFolder},
        {"capacity estimate", ListFigures(capacity, COL_FILEX_NAME, COL_FILEX_PERCENT, -1), byFile},
        {"text: file-size ranking",
         text("rnk.csv", [&](CText& t, const QString& p) { return t.ExportRnk(ranked, p, 1); }), byFile},
        {"text: find results",
         text("find.csv", [&](CText& t, const QString& p) { return t.ExportFind(ranked, p, 1); }), byFile},
        {"text: extensions",
         text("ext.csv", [&](CText& t, const QString& p) { return t.ExportExt(ext->Items(), p, 1); }), byExt},
        {"text: periods",
         text("period.csv",
              [&](CText& t, const QString& p) { return t.ExportPeriod(period->Items(), p, 1); }),
         byYear},
        {"text: folder-size ranking",
         text("dirrnk.csv",
              [&](CText& t, const QString& p) { return t.ExportDirRnk(dirRnk->Folders(), p, 1); }),
         byFolder},
        {"text: capacity",
         text("capacity.csv",
              [&](CText& t, const QString& p) {
                  return t.ExportCapacity(capacity->Estimate().Rows().Pointers(), p, 1);
              }),
         byFile},
        {"xlsx: main window folders",
         sheet("main.xlsx", byFolder,
               [&](CExcel& x, const QString& p) { return x.ExportFolderFile(top, p, m_Ini->m_PerDisp); }),
         byFolder},
        {"xlsx: file-size ranking",
         sheet("rnk.xlsx", byFile,
               [&](CExcel& x, const QString& p) { return x.ExportRnk(ranked, p, rnk->m_TotalSize); }),
         byFile},
        {"xlsx: find results",
         sheet("find.xlsx", byFile, [&](CExcel& x, const QString& p) { return x.ExportFind(ranked, p); }),
         byFile},
        {"xlsx: extensions",
         sheet("ext.xlsx", byExt, [&](CExcel& x, const QString& p) { return x.ExportExt(ext->Items(), p); }),
         byExt},
        {"xlsx: periods",
         sheet("period.xlsx", byYear,
               [&](CExcel& x, const QString& p) { return x.ExportPeriod(period->Items(), p); }),
         byYear},
        {"xlsx: folder-size ranking",
         sheet("dirrnk.xlsx", byFolder,
               [&](CExcel& x, const QString& p) {
                   return x.ExportDirRnk(dirRnk->Folders(), p, dirRnk->m_Total);
               }),
         byFolder},
        {"xlsx: capacity",
         sheet("capacity.xlsx", byFile,
               [&](CExcel& x, const QString& p) {
                   return x.ExportCapacity(capacity->Estimate().Rows().Pointers(), p);
               }),
         byFile},
    };
    // QVERIFY2 leaves the test at the first difference and names only the place, so both maps are
    // printed before it.
    for (const auto& e : cases) {
        if (e.got != e.expected)
            qWarning() << e.where << "shows" << e.got << "instead of" << e.expected;
        QVERIFY2(e.got == e.expected, e.where);
    }
}

// Creates the QApplication that the frames need. The .moc include has to follow the class, as a
// Q_OBJECT class in a .cpp file gets its meta-object code that way.
QTEST_MAIN(TestShareFigures)
#include "tst_ShareFigures.moc"
