/*
 * Picks the toolbar for an analysis window in two steps: ToolBarKindOf maps the window kind to a
 * toolbar kind, and CreateInfoToolBar maps that to a class.
 */
#include "framework/ToolBarEx.h"

ToolBarKind ToolBarKindOf(AnalysisWindowKind kind) {
    switch (kind) {
    case ANALYSIS_EXT:
        return ToolBarKind::Ext;
    case ANALYSIS_PERIOD:
        return ToolBarKind::Period;
    case ANALYSIS_RNK:
        return ToolBarKind::Rnk;
    case ANALYSIS_DIRRNK:
        return ToolBarKind::DirRnk;
    case ANALYSIS_DIREMPTY:
        return ToolBarKind::DirEmpty;
    case ANALYSIS_FIND:
        return ToolBarKind::Find;
    case ANALYSIS_COMPFIND:
        return ToolBarKind::CompFind;
    case ANALYSIS_CAPACITY:
    // The count value and a value outside the cases end up as Capacity, so the caller gets a
    // usable kind, not an error.
    case ANALYSIS_KIND_COUNT:
        break;
    }
    return ToolBarKind::Capacity;
}

// The new toolbar is a child of parent, which deletes it; with a null parent it is the caller's to
// delete.
CToolBarBase* CreateInfoToolBar(AnalysisWindowKind kind, CCommandRouter* router, CIniData* settings,
                                QWidget* parent) {
    switch (ToolBarKindOf(kind)) {
    case ToolBarKind::Ext:
        return new CToolBarExtEx(router, settings, parent);
    case ToolBarKind::Period:
        return new CToolBarPeriodEx(router, settings, parent);
    case ToolBarKind::Rnk:
        return new CToolBarRnkEx(router, settings, parent);
    case ToolBarKind::DirRnk:
        return new CToolBarDirRnkEx(router, settings, parent);
    case ToolBarKind::DirEmpty:
        return new CToolBarDirEmptyEx(router, settings, parent);
    case ToolBarKind::Find:
        return new CToolBarFindEx(router, settings, parent);
    case ToolBarKind::CompFind:
        return new CToolBarCompFindEx(router, settings, parent);
    case ToolBarKind::Capacity:
    // ToolBarKindOf does not yield Main, so this exit serves the capacity toolbar.
    case ToolBarKind::Main:
        break;
    }
    return new CToolBarCapaEx(router, settings, parent);
}
