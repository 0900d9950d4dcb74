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

    int m_Mode = MODE_ANALYZED;
    CItemRoot* m_Root = nullptr;
    std::vector<CItemFolder*> m_ShownFolders;
    std::vector<CItemFile*> m_ShownFiles;
    std::vector<bool> m_ToolSettingsShown; // folderTools of each request
};
