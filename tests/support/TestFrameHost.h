#pragma once
// A frame for views tested without the main window: it answers the mode the
// test sets and records what the views ask it to show. Header-only.
#include "framework/FrameHost.h"

#include <vector>

class CTestFrameHost : public CFrameHost {
public:
    int CurrentMode() const override { return m_Mode; }
    CItemRoot* AnalysisRoot() const override { return m_Root; }
    void RegisterAnalysisWindow(AnalysisWindowKind, QWidget*) override {}
    void CloseAnalysisWindows(AnalysisWindowKind) override {}
    void CloseAllAnalysisWindows(bool) override {}
    int AnalysisWindowCount(AnalysisWindowKind) const override { return 0; }
    void RegisterSettingsWindow(QWidget*) override {}
    void ShowExternalToolSettings(bool folderTools) override { m_ToolSettingsShown.push_back(folderTools); }
    void ShowFolder(CItemFolder* folder) override { m_ShownFolders.push_back(folder); }
    void ShowFile(CItemFile* file) override { m_ShownFiles.push_back(file); }
    void AddFavoriteFolder(CItemFolder* folder) override { m_FavoriteFolders.push_back(folder); }
    void AddFavoriteFile(CItemFile* file) override { m_FavoriteFiles.push_back(file); }
    void ShowFolderProperties(CItemFolder* folder, QWidget* parent) override {
        m_PropertyFolders.push_back(folder);
        m_PropertyParents.push_back(parent);
    }
    void ShowFileProperties(CItemFile* file, QWidget* parent) override {
        m_PropertyFiles.push_back(file);
        m_PropertyParents.push_back(parent);
    }

    int m_Mode = MODE_ANALYZED;
    CItemRoot* m_Root = nullptr;
    std::vector<CItemFolder*> m_ShownFolders;
    std::vector<CItemFile*> m_ShownFiles;
    std::vector<bool> m_ToolSettingsShown;       // folderTools of each request
    std::vector<CItemFolder*> m_FavoriteFolders; // what the add-favourite requests named
    std::vector<CItemFile*> m_FavoriteFiles;
    std::vector<CItemFolder*> m_PropertyFolders; // what the property requests named
    std::vector<CItemFile*> m_PropertyFiles;
    std::vector<QWidget*> m_PropertyParents;
};
