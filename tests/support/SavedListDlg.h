#pragma once
// Driving a dialog that lists saved files of the history folder
// (views/SavedListDlgBase.h): rows named by their file's base name (the
// 14-digit name of a saved analysis), shown with the catalogue read.
#include <QFileInfo>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTreeView>

namespace savedlistdlg {

// The base names of the rows in the order shown.
template <class Dlg> QStringList Names(const Dlg& dlg) {
    QStringList names;
    for (const auto* e : dlg.Model()->EntriesInOrder())
        names << QFileInfo(e->m_FilePath).completeBaseName();
    return names;
}

// The entry of the row named name; null when none.
template <class Dlg> auto* EntryOf(const Dlg& dlg, const QString& name) {
    using Entry = typename Dlg::Entry;
    for (Entry* e : dlg.Model()->EntriesInOrder())
        if (QFileInfo(e->m_FilePath).completeBaseName() == name)
            return e;
    return static_cast<Entry*>(nullptr);
}

// Selects the row named name, as a click does.
template <class Dlg> void Select(Dlg& dlg, const QString& name) {
    const auto* entry = EntryOf(dlg, name);
    QVERIFY(entry);
    dlg.List()->selectionModel()->select(dlg.Model()->IndexOf(entry),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Checks the row named name, as a click on its box does.
template <class Dlg> void Check(Dlg& dlg, const QString& name) {
    const auto* entry = EntryOf(dlg, name);
    QVERIFY(entry);
    QVERIFY(dlg.Model()->setData(dlg.Model()->IndexOf(entry), Qt::Checked, Qt::CheckStateRole));
}

// Shows dlg and waits until it is active and has read its catalogue.
template <class Dlg> void ShowLoaded(Dlg& dlg) {
    dlg.show();
    dlg.activateWindow();
    if (!QTest::qWaitForWindowActive(&dlg))
        qWarning("dialog not active");
    for (int i = 0; i < 500 && !dlg.IsLoaded(); ++i)
        QTest::qWait(10);
    if (!dlg.IsLoaded())
        qWarning("catalogue not loaded");
}

// What a dialog that nobody has sized shows cut: the columns beyond the
// list's width, and the texts of columns first..last wider than their cells
// (with the item's margins, 3 pixels a side); empty when nothing is.
template <class Dlg> QString CutColumns(const Dlg& dlg, int first, int last) {
    const QTreeView* list = dlg.List();
    const QAbstractItemModel* model = list->model();
    QStringList cut;
    int right = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        right += list->columnWidth(c);
    if (right > list->viewport()->width() || list->horizontalScrollBar()->maximum() > 0)
        cut << QStringLiteral("columns %1 wide in %2").arg(right).arg(list->viewport()->width());
    const QFontMetricsF metrics(list->font(), list->viewport());
    for (int g = 0; g < model->rowCount(); ++g)
        for (int r = 0; r < model->rowCount(model->index(g, 0)); ++r)
            for (int c = first; c <= last; ++c) {
                const QString text = model->index(r, c, model->index(g, 0)).data().toString();
                if (metrics.horizontalAdvance(text) + 6 > list->columnWidth(c))
                    cut << text;
            }
    return cut.join(u'|');
}

} // namespace savedlistdlg
