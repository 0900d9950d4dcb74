// CMainFrame: the favourites and the property dialogs.
//
// The frame holds the current favourites group, loaded from favorite.dat when
// it is created and written back into its place when it closes, where the
// file does not hold it as it is. The お気に入り menu of both menu bars gets
// its "お気に入り" submenu built afresh each time it
// opens, one item per favourite (command 5000 + n), so that whatever the
// dialogs changed shows at once. A favourite is looked up by its path in the
// analysis shown (the name filter's mirror while one is applied) and shown
// there; on the compare side among the pairs of the comparison
// (MainFrameCompareViews.cpp).
#include "app/MainFrame.h"

#include "app/MainFrameCompare.h"
#include "framework/CommandRouter.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/ModalGuard.h"
#include "model/Favorite.h"
#include "model/IniData.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "options/FavEditDlg.h"
#include "options/FavSeiriDlg.h"
#include "options/PropertyFileDlg.h"
#include "options/PropertyFolderDlg.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/DirTreeView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr unsigned IDS_NOT_FOUND = 160; // "%s が見つかりません。"
constexpr unsigned kIconFileFavorite = 171;
constexpr unsigned kIconFolderFavorite = 386;
const char* const kFavoritesSubmenu = "velmorakFavoritesSubmenu";

// The お気に入り(&A) popup of a menu bar.
QMenu* FavoritesPopup(QMenuBar* bar) {
    for (QAction* a : bar->actions())
        if (QMenu* m = a->menu(); m && a->text() == QStringLiteral("お気に入り(&A)"))
            return m;
    return nullptr;
}

} // namespace

void CMainFrame::MapFavoriteCommands() {
    m_pFavorite = CFavorite::LoadGroup(m_Settings ? m_Settings->m_Index : 0);
    MapCommandRange(ID_FAVORITE_FIRST, ID_FAVORITE_LAST, this, &CMainFrame::OnFavorite);
    MapUpdateUIRange(ID_FAVORITE_FIRST, ID_FAVORITE_LAST, this, &CMainFrame::OnUpdateFavorite);
    MapCommand(ID_FAVORITE_MANAGE, this, &CMainFrame::OnFavoriteManage);
    for (QMenuBar* bar : {m_wndMenuBar, m_wndCompareMenuBar})
        if (QMenu* popup = FavoritesPopup(bar))
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { BuildFavoritesMenu(popup); });
}

void CMainFrame::BuildFavoritesMenu(QMenu* popup) {
    // The submenu of the previous opening goes; a new one takes its place.
    for (QAction* a : popup->actions())
        if (a->menu() && a->menu()->property(kFavoritesSubmenu).toBool()) {
            popup->removeAction(a);
            a->menu()->deleteLater();
        }
    auto* submenu = new QMenu(QStringLiteral("お気に入り"), popup);
    submenu->setProperty(kFavoritesSubmenu, true);
    // The command range holds 1000 favourites; a group's further ones are
    // kept and organised, but not listed in the menu.
    const int listed = std::min(m_pFavorite->GetCount(), int(ID_FAVORITE_LAST - ID_FAVORITE_FIRST + 1));
    for (int n = 0; n < listed; ++n) {
        const CFavoriteData* item = m_pFavorite->GetItem(n);
        QString text = item->m_Name;
        text.replace(QLatin1Char('&'), QStringLiteral("&&")); // a name's "&" is no mnemonic
        QAction* a = m_Router->InsertCommandItem(
            submenu, nullptr, ID_FAVORITE_FIRST + unsigned(n), text,
            LoadIconRes(item->IsFile() ? kIconFileFavorite : kIconFolderFavorite));
        a->setStatusTip(m_pFavorite->GetItemPath(n)); // shown in pane 0 while highlighted
        a->setEnabled(m_Mode != MODE_NONE);
    }
    popup->addMenu(submenu);
    m_FavoritesSubmenu = submenu;
}

QMenu* CMainFrame::FavoritesSubmenu() const {
    return m_FavoritesSubmenu.data();
}

void CMainFrame::OnUpdateFavorite(CCmdUI* ui) {
    ui->Enable(m_Mode != MODE_NONE && m_pFavorite->GetItem(int(ui->m_nID - ID_FAVORITE_FIRST)));
}

void CMainFrame::OnFavorite(unsigned id) {
    const CFavoriteData* item = m_pFavorite->GetItem(int(id - ID_FAVORITE_FIRST));
    if (!item || m_Mode == MODE_NONE)
        return;
    CItemRoot* root = AnalysisRoot();
    if (!IsNormalSide()) {
        if (m_Compare->ShowCompareFavorite(*item))
            return;
    } else if (!root || !root->m_RootFolder) {
        return;
    } else if (item->IsFile()) {
        // While a name filter is applied, only a file the filter keeps is found.
        if (CItemFile* file = FindFile(*root->m_RootFolder, item->m_FolderPath, item->m_FileName)) {
            ShowFile(file);
            return;
        }
    } else if (CItemFolder* folder = FindFolder(*root->m_RootFolder, item->m_FolderPath)) {
        ShowFolder(folder);
        m_Router->SetActiveView(m_wndTree);
        m_wndTree->setFocus();
        return;
    }
    AfxMessageBox(LoadResString(IDS_NOT_FOUND).replace(QStringLiteral("%s"), item->m_Path),
                  MB_OK | MB_ICONINFORMATION, this);
}

void CMainFrame::AddFavoriteFolder(CItemFolder* folder) {
    if (!folder && IsNormalSide())
        folder = m_wndTree->GetSelectedFolder();
    if (!folder)
        return;
    CFavEditDlg dlg(this);
    dlg.m_Mode = CFavEditDlg::MODE_ADD;
    dlg.m_pGroup = m_pFavorite.get();
    dlg.m_pFolder = folder;
    dlg.exec();
}

void CMainFrame::AddFavoriteFile(CItemFile* file) {
    if (!file) {
        AddFavoriteFolder(nullptr);
        return;
    }
    CFavEditDlg dlg(this);
    dlg.m_Mode = CFavEditDlg::MODE_ADD;
    dlg.m_pGroup = m_pFavorite.get();
    dlg.m_pFile = file;
    dlg.exec();
}

void CMainFrame::OnFavoriteManage() {
    CFavSeiriDlg dlg(this, m_Settings);
    dlg.m_pCurrent = m_pFavorite.get();
    dlg.exec();
}

void CMainFrame::StoreFavorites() {
    // Saving puts the group at the place it has in the file (or after the
    // others when the file has none there) and tells which place that was.
    // A file that could not be read whole is written only for a change, and
    // then kept beside the new one.
    QString kept;
    m_pFavorite->Save(&kept);
    ReportKeptFavoriteFile(this, kept);
    if (m_Settings)
        m_Settings->m_Index = m_pFavorite->m_Index;
}

void CMainFrame::ShowFolderProperties(CItemFolder* folder, QWidget* parent) {
    if (!folder)
        return;
    QWidget* owner = parent ? parent : this;
    CPropertyFolderDlg dlg(owner, this);
    dlg.m_pFolder = folder;
    RunModalFor(owner, dlg); // an analysis window may be closed meanwhile
}

void CMainFrame::ShowFileProperties(CItemFile* file, QWidget* parent) {
    if (!file)
        return;
    QWidget* owner = parent ? parent : this;
    CPropertyFileDlg dlg(owner, this);
    dlg.m_pFile = file;
    RunModalFor(owner, dlg);
}
