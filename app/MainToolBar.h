#pragma once
// The main window's toolbar: the main toolbar's default arrangement (drive
// analysis, open and save, compare, Excel export | find | the analysis
// windows, one level up, size unit and graph base | options | about), each
// button the frame's action of its command, so that it is enabled exactly
// when the menu item is, its tool tip the command's button text. The size-unit
// and graph-base buttons drop down their menus.
//
// A plain toolbar: the customisable one, with its saved layout, takes its
// place later; the frame reaches it only as a QToolBar.
#include <QToolBar>
#include <vector>

class CCommandRouter;

class CMainToolBar : public QToolBar {
    Q_OBJECT
public:
    CMainToolBar(QWidget* parent, CCommandRouter* router);

    // The default arrangement: command ids, 0 for a separator.
    static const std::vector<unsigned>& DefaultButtons();
};
