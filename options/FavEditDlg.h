#pragma once
// "お気に入り 追加" / "お気に入り 編集" (dialog 215): adds a folder or file of
// the analysis to a favourites group, or changes one favourite's display name
// and group.
//
// Add mode (m_Mode 0): the caller sets m_pGroup (the main window's current
// group) and m_pFolder or m_pFile. The dialog loads every group of
// favorite.dat with a copy of the current group in its place, proposes the
// full path as display name, and on OK appends the favourite to the chosen
// group (to the current group itself when that one is chosen, so that the
// menu shows it at once) and writes every group back at once.
//
// Edit mode (m_Mode 1): the caller sets m_pGroup (the group that holds the
// favourite), m_pItem and m_pGroups (the organiser's groups in its order). On
// OK the name changes, and a favourite given another group moves to the end
// of that group. Nothing is written.
//
// An empty display name is refused ("表示名を入力してください"); one of blanks
// is taken as it is.
//
// Control ids (objectName "id<n>"): 1021 path (read-only), 1049 display
// name, 1128 group, 1 OK, 2 キャンセル.
#include "model/Favorite.h"

#include <QDialog>
#include <vector>

class CItemFile;
class CItemFolder;
class QComboBox;
class QLineEdit;

class CFavEditDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_PATH = 1021, IDC_NAME = 1049, IDC_GROUP = 1128 };
    enum : int { MODE_ADD = 0, MODE_EDIT = 1 };

    explicit CFavEditDlg(QWidget* parent = nullptr);
    ~CFavEditDlg() override;

    CFavorite* m_pGroup = nullptr;
    CFavoriteData* m_pItem = nullptr;
    int m_Mode = MODE_ADD;
    CItemFolder* m_pFolder = nullptr;
    CItemFile* m_pFile = nullptr; // used when no folder is given
    std::vector<CFavorite*>* m_pGroups = nullptr;

    void accept() override; // OnOK

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    CFavoriteGroups m_Loaded;     // add mode: every group of the file, owned here
    CFavorite* m_pCopy = nullptr; // add mode: the current group's copy among them
    bool m_Started = false;
    QLineEdit* m_Path;
    QLineEdit* m_Name;
    QComboBox* m_Group;
};

// The group combo boxes of the favourites dialogs keep their entries sorted
// by name, as the user's locale orders texts; a group's entry holds the group.
// Adds group at its sorted place (after the equal names) and returns its row.
int AddGroupEntry(QComboBox* combo, CFavorite* group);
CFavorite* GroupOfEntry(const QComboBox* combo, int row);
int EntryOfGroup(const QComboBox* combo, const CFavorite* group);
// The groups in the combo's order: the order favorite.dat is written in.
std::vector<CFavorite*> GroupsInEntryOrder(const QComboBox* combo);

// After a save of favorite.dat that kept the old file beside the new one (it
// could not be read whole): tells the user where it is (string 1021).
// Nothing when keptAs is empty.
void ReportKeptFavoriteFile(QWidget* parent, const QString& keptAs);
