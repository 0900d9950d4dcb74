#include "compare/ui/FileCompOpenDlg.h"

#include "model/IniData.h"
#include "views/CommentEditDlg.h"

namespace {

constexpr unsigned kIcon = 391;
// The template's size in dialog units: the dialog's minimum size.
constexpr int kTemplateWidth = 322, kTemplateHeight = 217;
constexpr int kDefaultWidths[CFileCompOpenModel::COL_COUNT] = {200, 200, 120, 120};

} // namespace

CFileCompOpenDlg::CFileCompOpenDlg(QWidget* parent, CIniData* settings) : CSavedListDlg(parent, settings) {
    CreateList(m_Model, QStringLiteral("比較結果を開く"), kIcon);
    CreateButtons();
    LayOut(nullptr, nullptr);
    ConnectControls();
    CIniData& ini = Settings();
    CListLayout layout =
        StoredLayout(ini.m_CompOpenDlgWidth, ini.m_CompOpenDlgHeight, ini.m_CompOpenDlgColumnWidth,
                     ini.m_CompOpenDlgSortColumn, ini.m_CompOpenDlgSortAsc, kDefaultWidths);
    // The date and the comment fit their texts; without an arrow every row
    // compares equal, so the rows keep the catalogue's order.
    layout.fitFirst = CFileCompOpenModel::COL_DATE;
    layout.fitLast = CFileCompOpenModel::COL_COMMENT;
    layout.unsortedColumn = -1;
    RestoreLayout(layout, kTemplateWidth, kTemplateHeight);
    UpdateControls();
}

CFileCompOpenDlg::~CFileCompOpenDlg() = default;

void CFileCompOpenDlg::SortChanged() {
    // The groups stay where they are; only the rows within them move.
    ResortRows();
}

void CFileCompOpenDlg::TakeEntry(const CCompOpenData& entry) {
    m_FilePath = entry.m_FilePath;
}

bool CFileCompOpenDlg::EditComment(CCompOpenData& entry) {
    CCommentEditDlg dlg(this);
    dlg.m_Comment = entry.m_Comment;
    dlg.m_RewriteComment = [this, &entry](const QString& comment) {
        entry.m_Comment = comment;
        return m_History->UpdateComment(&entry); // the entry then holds what the file holds
    };
    return dlg.exec() == QDialog::Accepted;
}
