#pragma once
// The nine toolbars: one class per frame, differing only in their kind's data
// (res/ToolBars.h), so that each frame names its own. The frames supply what
// the buttons do and the menus of the drop-down buttons.
#include "framework/FrameHost.h"
#include "framework/ToolBarBase.h"

// The main window's.
class CToolBarEx final : public CToolBarBase {
public:
    CToolBarEx(CCommandRouter* router, CIniData* settings, QWidget* parent)
        : CToolBarBase(ToolBarKind::Main, router, settings, parent) {}
};

#define VELMORAK_TOOLBAR_CLASS(Name, Kind)                                                                   \
    class Name final : public CToolBarBase {                                                                 \
    public:                                                                                                  \
        Name(CCommandRouter* router, CIniData* settings, QWidget* parent)                                    \
            : CToolBarBase(ToolBarKind::Kind, router, settings, parent) {}                                   \
    };
VELMORAK_TOOLBAR_CLASS(CToolBarExtEx, Ext)
VELMORAK_TOOLBAR_CLASS(CToolBarPeriodEx, Period)
VELMORAK_TOOLBAR_CLASS(CToolBarRnkEx, Rnk)
VELMORAK_TOOLBAR_CLASS(CToolBarDirRnkEx, DirRnk)
VELMORAK_TOOLBAR_CLASS(CToolBarDirEmptyEx, DirEmpty)
VELMORAK_TOOLBAR_CLASS(CToolBarFindEx, Find)
VELMORAK_TOOLBAR_CLASS(CToolBarCompFindEx, CompFind)
VELMORAK_TOOLBAR_CLASS(CToolBarCapaEx, Capacity)
#undef VELMORAK_TOOLBAR_CLASS

// The toolbar kind of an analysis window kind.
ToolBarKind ToolBarKindOf(AnalysisWindowKind kind);
// The toolbar class of an analysis window kind, made for its frame.
CToolBarBase* CreateInfoToolBar(AnalysisWindowKind kind, CCommandRouter* router, CIniData* settings,
                                QWidget* parent);
