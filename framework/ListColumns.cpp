/*
 * Looks a column up by asking the model's horizontal header for each section's id, and picks size
 * column titles from lists of string ids ordered by unit.
 */
#include "framework/ListColumns.h"

#include "res/StringTable.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <array>

int FindColumnById(const QAbstractItemView* view, int id) {
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return -1;
    const int columns = model->columnCount();
    for (int i = 0; i < columns; ++i) {
        const QVariant v = model->headerData(i, Qt::Horizontal, kColumnIdRole);
        // An invalid answer must not count: toInt() would turn it into 0 and match id 0.
        if (v.isValid() && v.toInt() == id)
            return i;
    }
    return -1;
}

namespace {

QString UnitTitle(const std::array<unsigned, 6>& ids, int unit) {
    // A unit outside 0..5 takes entry 0, so unit 7 gives string 180 for the size column.
    return LoadResString(ids[size_t(unit >= 0 && unit < 6 ? unit : 0)]);
}

} // namespace

QString SizeColumnTitleOf(int unit) {
    return UnitTitle({180, 183, 185, 188, 190, 193}, unit);
}

QString DiskSizeColumnTitleOf(int unit) {
    return UnitTitle({182, 184, 187, 189, 191, 194}, unit);
}
