#include "app/FileOpenDlg.h"

#include "model/IniData.h"
#include "views/CommentEditDlg.h"

namespace {

constexpr unsigned kIconOpen = 387; // the open-result command's icon
// The template's size in dialog units: the dialog's minimum size.
constexpr int kTemplateWidth = 400, kTemplateHeight = 220;
constexpr int kDefaultWidths[CFileOpenListModel::COL_COUNT] = {265, 120, 75, 75, 120};

} // namespace

CFileOpenDlg::CFileOpenDlg(QWidget* parent, CIniData* settings) : CSavedListDlg(parent, settings) {
    CreateList(m_Model, QStringLiteral("過去の解析結果を開く"), kIconOpen);
    CreateButtons();
    LayOut(nullptr, nullptr);
    ConnectControls();
    CIniData& ini = Settings();
    CListLayout layout =
        StoredLayout(ini.m_AnalyOpenDlgWidth, ini.m_AnalyOpenDlgHeight, ini.m_AnalyOpenDlgColumnWidth,
                     ini.m_AnalyOpenDlgSortColumn, ini.m_AnalyOpenDlgSortAsc, kDefaultWidths);
    layout.fitFirst = CFileOpenListModel::COL_DATE;
    layout.fitLast = CFileOpenListModel::COL_SIZE;
    // A saved column that the list does not have sorts by the path.
    layout.unsortedColumn = CFileOpenListModel::COL_PATH;
    layout.arrowOnUnsorted = true;
    layout.focusFirstRow = true;
    RestoreLayout(layout, kTemplateWidth, kTemplateHeight);
    UpdateControls();
}

CFileOpenDlg::~CFileOpenDlg() = default;

void CFileOpenDlg::TakeEntry(const CAnalyOpenData& entry) {
    m_FilePath = entry.m_FilePath;
    m_Time = entry.m_Time;
}

bool CFileOpenDlg::EditComment(CAnalyOpenData& entry) {
    CCommentEditDlg dlg(this);
    dlg.m_AnalyEntry = &entry;
    dlg.exec();
    // The entry says what the file holds now, whether the write went through or not.
    return true;
}
