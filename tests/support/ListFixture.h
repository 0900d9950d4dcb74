#pragma once
// Helpers of the list tests: what any list shows and selects (every list of
// the program, main, analysis or compare, is a COwnerDataListView); and for
// the folder and file lists a real folder analysed as the program analyses
// one, fixed file times, the sizes on disk the file system reports, the check
// that every folder's totals are the sums of what lies below it, and a window
// that hosts both lists with a command router and records what they tell
// their frame. Header-only, for the QtTests.
#include "framework/CmdTarget.h"
#include "framework/CommandRouter.h"
#include "framework/OwnerDataListView.h"
#include "framework/UserMessages.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "scan/AnalyContext.h"
#include "scan/AnalyzeThreadProc.h"
#include "support/DialogDriver.h"
#include "views/DirInfoView.h"
#include "views/FileInfoView.h"

#include <QApplication>
#include <QDateTime>
#include <QItemSelection>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace listfixture {

struct CBoxSeen {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool noIsDefault = false;
};

// Answers the next message boxes in turn, one button each, recording what
// each showed into seen.
inline void AnswerBoxes(std::vector<QMessageBox::StandardButton> buttons, std::vector<CBoxSeen>* seen) {
    dialogdriver::AnswerBoxesInTurn(std::move(buttons), [seen](QMessageBox* box) {
        seen->push_back({box->text(), box->icon(), box->defaultButton() == box->button(QMessageBox::No)});
    });
}

// Sets the last-write and last-access times of path (local times).
inline bool SetTimes(const std::string& path, const QDateTime& modified, const QDateTime& accessed) {
    const timespec times[2] = {{time_t(accessed.toSecsSinceEpoch()), 0},
                               {time_t(modified.toSecsSinceEpoch()), 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// The space the file system has allocated to path.
inline uint64_t DiskSize(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? uint64_t(st.st_blocks) * 512 : 0;
}

// A new analysis of path by the serial walk, with owners when asked.
inline std::unique_ptr<CItemRoot> Analyze(const std::string& path, bool owners = false) {
    auto root = std::make_unique<CItemRoot>(path);
    CAnalyContext context(platform::NameToQString(path));
    context.m_ClusterSize = 4096;
    context.m_Owner = owners ? 1 : 0;
    context.m_Exclude.Build({}, platform::NameToQString(path));
    context.m_Root = root.get();
    context.m_StartFolder = root->m_RootFolder;
    (owners ? AnalyzeOwnerThreadProc : AnalyzeThreadProc)(&context);
    return root;
}

// A time as the lists show it.
inline QString Local(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// The name the lists show as the owner of what this process creates.
inline QString UserName() {
    const passwd* pw = getpwuid(getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(getuid());
}

// The text of a list's cell by column id (a two-line cell's lines joined by "\n").
inline QString Cell(const COwnerDataListView* list, int row, int id) {
    return list->model()->index(row, list->FindColumnById(id)).data().toString();
}

// The texts of a column by id, row by row.
inline QStringList Column(const COwnerDataListView* list, int id) {
    QStringList texts;
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts << Cell(list, row, id);
    return texts;
}

// The header's titles, column by column.
inline QStringList HeaderTitles(const COwnerDataListView* list) {
    QStringList titles;
    for (int i = 0; i < list->model()->columnCount(); ++i)
        titles << list->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
}

// Selects rows alone and focuses focused (which keeps its selection state);
// a focused row below 0 leaves the focus where it is.
inline void SelectRows(COwnerDataListView* list, const std::vector<int>& rows, int focused) {
    QItemSelection selection;
    for (int row : rows)
        selection.select(list->model()->index(row, 0), list->model()->index(row, 0));
    list->selectionModel()->select(selection,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (focused >= 0)
        list->selectionModel()->setCurrentIndex(list->model()->index(focused, 0),
                                                QItemSelectionModel::NoUpdate);
}

// Selects rows alone and focuses the first of them.
inline void SelectRows(COwnerDataListView* list, const std::vector<int>& rows) {
    SelectRows(list, rows, rows.empty() ? -1 : rows.front());
}

inline CItemFolder* Folder(CItemFolder* parent, const QString& name) {
    for (CItemFolder* f : parent->m_Folders)
        if (f->GetName() == name)
            return f;
    return nullptr;
}

inline CItemFile* File(CItemFolder* parent, const QString& name) {
    for (CItemFile* f : parent->m_Files)
        if (f->GetName() == name)
            return f;
    return nullptr;
}

// Whether the totals of folder and of every folder below it are the sums of
// their files and subfolders; where names the first that is not.
inline bool TotalsAreSums(const CItemFolder* folder, QString* where = nullptr) {
    uint64_t size = 0, disk = 0;
    uint32_t files = uint32_t(folder->m_Files.size());
    int32_t folders = int32_t(folder->m_Folders.size());
    for (const CItemFile* f : folder->m_Files) {
        size += f->m_Size;
        disk += f->m_DiskSize;
    }
    for (const CItemFolder* sub : folder->m_Folders) {
        if (!TotalsAreSums(sub, where))
            return false;
        size += sub->m_Size;
        disk += sub->m_DiskSize;
        files += sub->m_FileCount;
        folders += sub->m_FolderCount;
    }
    const bool ok = size == folder->m_Size && disk == folder->m_DiskSize && files == folder->m_FileCount &&
                    folders == folder->m_FolderCount;
    if (!ok && where)
        *where = folder->GetFullPath();
    return ok;
}

// Both lists in one window with a router, as the main frame holds them; what
// they send to the frame is recorded, and ID_VIEW_UP_FOLDER is counted.
class CListHost : public QWidget, public CCmdTarget {
public:
    struct Message {
        unsigned id;
        WPARAM w;
        LPARAM l;
    };

    explicit CListHost(CIniData* settings) {
        auto* layout = new QVBoxLayout(this);
        m_Edit = new QLineEdit(this); // somewhere else to put the focus
        m_DirList = new CDirInfoView(this, settings);
        m_FileList = new CFileInfoView(this, settings);
        layout->addWidget(m_Edit);
        layout->addWidget(m_DirList);
        layout->addWidget(m_FileList);
        m_Router = new CCommandRouter(this, this);
        m_Router->AddView(m_DirList, m_DirList);
        m_Router->AddView(m_FileList, m_FileList);
        for (unsigned id : {UWM_SHOW_FOLDER, UWM_REANALYZE_FOLDER, UWM_DELETE_FAILED, UWM_FOCUS_FILE_LIST,
                            UWM_UPDATE_STATUS_PANES, UWM_FILES_DELETED, UWM_REFRESH_AFTER_DELETE})
            MapMessage(this, id, [this, id](WPARAM w, LPARAM l) {
                m_Messages.push_back({id, w, l});
                return LRESULT(0);
            });
        MapCommand(ID_VIEW_UP_FOLDER, ID_VIEW_UP_FOLDER, [this](unsigned) { ++m_UpFolder; });
        m_DirList->OnInitialUpdate();
        m_FileList->OnInitialUpdate();
        resize(1300, 700);
    }

    // The messages of kind id since the last Clear.
    std::vector<Message> Sent(unsigned id) const {
        std::vector<Message> found;
        for (const Message& m : m_Messages)
            if (m.id == id)
                found.push_back(m);
        return found;
    }
    void Clear() {
        m_Messages.clear();
        m_UpFolder = 0;
    }

    QLineEdit* m_Edit;
    CDirInfoView* m_DirList;
    CFileInfoView* m_FileList;
    CCommandRouter* m_Router;
    std::vector<Message> m_Messages;
    int m_UpFolder = 0;
};

} // namespace listfixture
