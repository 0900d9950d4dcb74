#pragma once
// The file property dialog (dialog 212, "プロパティ"): the common fields of
// options/PropertyDlg.h and the attributes of the entry shown, as check boxes
// that only display: 1100 読み取り専用, 1101 隠しファイル, 1102 システム,
// 1103 アーカイブ, 1104 圧縮. The history entries are the file's in every
// saved analysis whose top folder is the file's folder or above it.
#include "options/PropertyDlg.h"

#include <array>

class CItemFile;
class QCheckBox;

class CPropertyFileDlg : public CPropertyDlg {
    Q_OBJECT
public:
    enum : int {
        IDC_READONLY = 1100,
        IDC_HIDDEN = 1101,
        IDC_SYSTEM = 1102,
        IDC_ARCHIVE = 1103,
        IDC_COMPRESSED = 1104,
    };

    explicit CPropertyFileDlg(QWidget* parent = nullptr, CFrameHost* frameHost = nullptr);

    CItemFile* m_pFile = nullptr; // set by the caller before exec

protected:
    QString ItemFullPath() const override;
    HistoryReader MakeReader() override;
    void ShowExtraFields(const CPropertyData& entry) override;

private:
    std::array<QCheckBox*, 5> m_Attributes{};
};
