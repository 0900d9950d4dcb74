// The folder tree: expanding a folder with 100,000 subfolders (making their
// items, ordering them by collation key, the view's layout and one paint),
// then walking the selection down through that level as a held arrow key
// does, with the history growing at every step.
#include "bench/views/BenchViews.h"

#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "views/DirTreeModel.h"
#include "views/DirTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Mixed-case names in no particular order, as a scan finds them.
std::string NameOf(int i, QRandomGenerator& random) {
    std::string name = "Folder " + std::to_string(i * 7919 % 100000);
    for (char& c : name)
        if (random.bounded(2))
            c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

double MeasureTreeExpand100k() {
    CIniData ini(nullptr);
    ini.SetDefaults();
    SetIniData(&ini);
    double expandMs = 0;
    {
        CItemRoot root("/bench");
        auto* big = new CItemFolder(0, "/bench/big", &root, 1, nullptr, root.m_RootFolder);
        QRandomGenerator random(7);
        for (int i = 0; i < 100000; ++i) {
            auto* f = new CItemFolder(0, "/bench/big/" + NameOf(i, random), &root, 2, nullptr, big);
            if (i % 10 == 0)
                new CItemFolder(0, f->GetFullPathBytes() + "/sub", &root, 3, nullptr, f);
        }
        CDirTreeView tree;
        tree.resize(400, 900);
        tree.show();
        tree.SetRoot(&root);
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        tree.expand(tree.Model()->GetIndex(tree.GetFolderItem(big)));
        QCoreApplication::processEvents(); // the delayed layout
        tree.viewport()->repaint();
        expandMs = double(timer.nsecsElapsed()) / 1e6;

        // One step at a time through the level, each reported and recorded.
        tree.SelectFolder(big);
        tree.setFocus();
        const int steps = 5000;
        timer.restart();
        for (int i = 0; i < steps; ++i) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&tree, &down);
        }
        tree.viewport()->repaint();
        std::fprintf(stderr, "tree_select_step_us=%.1f (history %zu entries)\n",
                     double(timer.nsecsElapsed()) / 1e3 / steps, tree.m_History->GetEntries().size());
        tree.DeleteAllItems();
    }
    SetIniData(nullptr);
    return expandMs;
}
