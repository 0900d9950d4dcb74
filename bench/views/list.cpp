#include "bench/views/BenchViews.h"

#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"
#include "views/BaseDirFileView.h"
#include "views/ColumnSets.h"
#include "views/MainListOrder.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The base's file list, as small as it can be: the files of one folder.
class CBenchFileList : public CBaseDirFileView {
public:
    CBenchFileList(CIniData* ini, CItemFolder* folder) : CBaseDirFileView(nullptr, ini), m_Folder(folder) {
        m_ColumnInfo = &ini->m_ListFileColumnInfo;
        m_Widths.resize(COL_FILE_COUNT);
    }

protected:
    void InsertColumns() override {
        const QStringList titles = GetColumnSetTitles(COLSET_FILE);
        for (int id = 0; id < COL_FILE_COUNT; ++id)
            InsertColumn(id, titles[id], Qt::AlignLeft, 100);
    }
    bool Sort() override {
        SortKeepingStates([this] { SortFileItems(m_Folder->m_Files, GetSortState()); });
        return true;
    }
    void GetCellData(int row, int id, CListCell& cell) const override {
        const CItemFile* f = m_Folder->m_Files[size_t(row)];
        if (id == COL_FILE_GRAPH) {
            cell.kind = CListCell::Bar;
            cell.percent = double(f->m_Size) / 1000.0;
        } else {
            cell.kind = CListCell::Text;
            cell.text = id == COL_FILE_NAME ? f->GetName() : QString::number(f->m_Size);
        }
    }
    uint8_t* GetRowStateSlot(int row) override { return &m_Folder->m_Files[size_t(row)]->m_ListState; }

private:
    CItemFolder* m_Folder;
};

} // namespace

// 1,000,000 files of one folder with varied names, sorted by a header click
// through the list's own path (row states saved and restored, the arrow, the
// repaint); the name column is the slowest. Also printed: the other columns,
// a paint after a jump to the middle, and 1,000,000 folders by name.
double MeasureListSort1m() {
    constexpr int kFiles = 1'000'000;
    std::mt19937 rng(11);
    CIniData ini(nullptr);
    ini.SetDefaults();
    CItemRoot root("/bench");
    CItemFolder* top = root.m_RootFolder;
    platform::CFindData fd;
    top->m_Files.reserve(kFiles);
    for (int i = 0; i < kFiles; ++i) {
        fd.name = (i % 7 == 0   ? "写真_"
                   : i % 5 == 0 ? "Report "
                                : "file") +
                  std::to_string(rng() % 700000) + (i % 3 ? ".txt" : ".JPG");
        fd.size = rng() % 100000;
        new CItemFile(0, fd, top, 4096, 1, 0);
    }
    CBenchFileList list(&ini, top);
    list.OnInitialUpdate();
    list.resize(1000, 600);
    list.show();
    list.SetItemCount(kFiles);
    list.SelectRow(kFiles / 2);

    auto click = [&](int id) {
        const auto t0 = std::chrono::steady_clock::now();
        emit list.header()->sectionClicked(list.FindColumnById(id));
        list.grab(); // painted, as the user sees it
        return MsSince(t0);
    };
    // From size order, so that the name sort starts from no order of its own.
    click(COL_FILE_SIZE);
    const double name = click(COL_FILE_NAME);
    const double nameBack = click(COL_FILE_NAME);
    const double size = click(COL_FILE_SIZE);
    std::printf("list_sort_1m name %.0f ms, name descending %.0f ms, size %.0f ms\n", name, nameBack, size);

    auto t0 = std::chrono::steady_clock::now();
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    list.grab();
    std::printf("list_scroll_1m_paint %.1f ms\n", MsSince(t0));
    list.hide();

    // Folders have no ranked sort: each key once, the names compared by collation.
    std::vector<CItemFolder*> folders;
    for (int i = 0; i < kFiles; ++i)
        folders.push_back(
            new CItemFolder(0, "/bench/dir" + std::to_string(rng() % 700000), &root, 1, nullptr, top));
    std::shuffle(folders.begin(), folders.end(), rng);
    t0 = std::chrono::steady_clock::now();
    SortFolderItems(folders, CSortState{COL_DIR_NAME, true});
    std::printf("folder_sort_1m name %.0f ms\n", MsSince(t0));
    return std::max(name, nameBack);
}
