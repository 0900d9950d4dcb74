#pragma once
// The options pages "ファイル外部ツール" (CProToolPage, [Tool]) and "フォルダ
// 外部ツール" (CProToolFolderPage, [ToolFolder]): the tools the context menus
// offer, at most 20 per list, each a title, an application path and an
// option text. Rows are added with the tool editor (CToolEditDlg) or by
// dropping files (any file: the title is its name without its extension),
// edited, deleted and moved; the rows are the working copy until the page is
// applied. Both pages are shown among the others and each alone from the
// "設定..." item of its 外部ツール submenu.
//
// Control ids (objectName "id<n>"): 1000 the list (title with the program's
// icon, path, option), 1049 "新規", 1051 "編集", 1050 "削除", 1047 "上へ",
// 1048 "下へ".
#include "options/PropertyPage.h"

#include <QStringList>

class QPushButton;
class QTreeWidget;

class CProToolPage : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDC_LIST = 1000,
        IDC_UP = 1047,
        IDC_DOWN = 1048,
        IDC_NEW = 1049,
        IDC_DELETE = 1050,
        IDC_EDIT = 1051,
    };
    static constexpr int kMaxTools = 20;

    // The file tools' page.
    explicit CProToolPage(CIniData* settings);

    bool OnApply() override;
    void OnReset() override;
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnUp();
    void OnDown();
    // What dropping names does.
    void OnDropFiles(const QStringList& names);

    QTreeWidget* List() const { return m_List; }

protected:
    // The three settings lists the page edits.
    struct Lists {
        QStringList CIniData::*titles;
        QStringList CIniData::*commands;
        QStringList CIniData::*options;
    };
    CProToolPage(const QString& caption, CIniData* settings, Lists lists);

    void OnInitDialog() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void AppendRow(const QString& title, const QString& command, const QString& option);
    void SetRow(int row, const QString& title, const QString& command, const QString& option);
    void AutoSizeColumns();
    void Move(int step);
    int SelectedRow() const;
    void UpdateControls(); // the idle update of the five buttons

    Lists m_Lists;
    QTreeWidget* m_List;
    QPushButton* m_New;
    QPushButton* m_Edit;
    QPushButton* m_Delete;
    QPushButton* m_Up;
    QPushButton* m_Down;
};

class CProToolFolderPage : public CProToolPage {
    Q_OBJECT
public:
    explicit CProToolFolderPage(CIniData* settings);
};
