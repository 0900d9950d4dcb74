/*
 * Adds the attribute row to the common property dialog and supplies the reader for a file's
 * history. MakeReader copies what the worker needs while still on the UI thread; ShowExtraFields
 * later sets the boxes from the entry selected.
 */
#include "options/PropertyFileDlg.h"

#include "framework/DialogControls.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>

namespace {

constexpr int kTemplateHeight = 269;

// A check box that only shows a state: a click or a key leaves it as it is.
class CDisplayCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // A click or key changes a check box through this call, while setChecked does not use it, so
    // ShowExtraFields can still set the state.
    void nextCheckState() override {}
};

} // namespace

CPropertyFileDlg::CPropertyFileDlg(QWidget* parent, CFrameHost* frameHost)
    : CPropertyDlg(parent, frameHost, kTemplateHeight) {
    const char* const texts[] = {"読み取り専用", "隠しファイル", "システム", "アーカイブ", "圧縮"};
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        // The position in texts gives the control id, 1100 + i, and the place in m_Attributes:
        // "圧縮" at 4 is 1104. ShowExtraFields relies on the same order.
        auto* box = SetControlId(new CDisplayCheckBox(QString::fromUtf8(texts[i]), this), IDC_READONLY + i);
        box->setFocusPolicy(Qt::NoFocus);
        m_Attributes[size_t(i)] = box;
        row->addWidget(box);
    }
    row->addStretch(1);
    Form()->insertRow(m_ExtraRow, QStringLiteral("属性:"), row);
}

QString CPropertyFileDlg::ItemFullPath() const {
    return m_pFile ? m_pFile->GetFullPath() : QString();
}

CPropertyDlg::HistoryReader CPropertyFileDlg::MakeReader() {
    if (!m_pFile || !m_pFile->m_Parent)
        return {};
    const CItemRoot* root = m_pFile->m_Parent->m_Root;
    // The folder path and the name go separately, as FindFile takes them; a file without a parent
    // has been turned away above.
    const CPropertyHistoryRequest request =
        BaseRequest(m_pFile->GetFolderPath(), m_pFile->GetName(), root ? root->m_Time : COleDateTime());
    // Copied here, on the UI thread: the worker never reads the tree in memory.
    const CPropertyFileData inMemory(QString(), *m_pFile);
    return [request, inMemory](const std::atomic<bool>& stop, const AddEntry& add) {
        return ReadFileHistory(request, inMemory, stop, [&add](CPropertyFileData entry, bool current) {
            add(std::make_unique<CPropertyFileData>(std::move(entry)), current);
        });
    };
}

void CPropertyFileDlg::ShowExtraFields(const CPropertyData& entry) {
    // The cast holds because the reader made above hands over CPropertyFileData entries only.
    const auto& e = static_cast<const CPropertyFileData&>(entry);
    const bool on[] = {bool(e.m_Attributes & ITEMATTR_READONLY), bool(e.m_Attributes & ITEMATTR_HIDDEN),
                       bool(e.m_Attributes & ITEMATTR_SYSTEM), bool(e.m_Attributes & ITEMATTR_ARCHIVE),
                       e.m_Compressed != 0};
    for (size_t i = 0; i < m_Attributes.size(); ++i)
        m_Attributes[i]->setChecked(on[i]);
}
