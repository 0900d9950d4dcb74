/*
 * Adds four count rows to the common property dialog and supplies the reader for a folder's
 * history. The reader owns copies of the request and of the in-memory counts, so it can run on the
 * worker without the folder.
 */
#include "options/PropertyFolderDlg.h"

#include "model/Format.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

constexpr int kTemplateHeight = 271;

} // namespace

CPropertyFolderDlg::CPropertyFolderDlg(QWidget* parent, CFrameHost* frameHost)
    : CPropertyDlg(parent, frameHost, kTemplateHeight), m_Folders(MakePropertyField(this, IDC_FOLDERS)),
      m_AllFolders(MakePropertyField(this, IDC_ALL_FOLDERS)), m_Files(MakePropertyField(this, IDC_FILES)),
      m_AllFiles(MakePropertyField(this, IDC_ALL_FILES)) {
    // Counting up from m_ExtraRow keeps the rows in this order: they take 7 to 10, and the owner
    // row ends at 11.
    int row = m_ExtraRow;
    Form()->insertRow(row++, QStringLiteral("フォルダ数:"), m_Folders);
    Form()->insertRow(row++, QStringLiteral("全フォルダ数:"), m_AllFolders);
    Form()->insertRow(row++, QStringLiteral("ファイル数:"), m_Files);
    Form()->insertRow(row++, QStringLiteral("全ファイル数:"), m_AllFiles);
}

QString CPropertyFolderDlg::ItemFullPath() const {
    return m_pFolder ? m_pFolder->GetFullPath() : QString();
}

CPropertyDlg::HistoryReader CPropertyFolderDlg::MakeReader() {
    if (!m_pFolder)
        return {};
    const CItemRoot* root = m_pFolder->m_Root;
    // The item path is the folder's own and the file name stays empty, since ReadFolderHistory
    // looks up by path alone.
    const CPropertyHistoryRequest request =
        BaseRequest(m_pFolder->GetFullPath(), QString(), root ? root->m_Time : COleDateTime());
    // Copied here, on the UI thread: the worker never reads the tree in memory.
    const CPropertyFolderData inMemory(QString(), *m_pFolder);
    // Capturing add by reference is enough, as ReadFolderHistory calls it only before it returns.
    return [request, inMemory](const std::atomic<bool>& stop, const AddEntry& add) {
        return ReadFolderHistory(request, inMemory, stop, [&add](CPropertyFolderData entry, bool current) {
            add(std::make_unique<CPropertyFolderData>(std::move(entry)), current);
        });
    };
}

void CPropertyFolderDlg::ShowExtraFields(const CPropertyData& entry) {
    // The cast holds because the reader made above hands over CPropertyFolderData entries only.
    const auto& e = static_cast<const CPropertyFolderData&>(entry);
    m_Folders->setText(FormatNumber(e.m_DirectFolderCount));
    m_AllFolders->setText(FormatNumber(e.m_FolderCount));
    m_Files->setText(FormatNumber(e.m_DirectFileCount));
    m_AllFiles->setText(FormatNumberU(e.m_FileCount));
}
