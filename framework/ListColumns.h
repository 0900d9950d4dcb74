#pragma once
// What the columns of every owner-data list share: a header section carries
// the list's own column id (the index into its title table) under
// kColumnIdRole, so that sorting, painting, tooltips and the layout record
// speak of ids, never of header positions; and the titles the size columns
// take for a size unit.
#include <QString>

class QAbstractItemView;

// The header data role under which every list's model answers a column's id.
constexpr int kColumnIdRole = 0x0100 + 0x40; // Qt::UserRole + 0x40

// The index of the view's column that shows column id (its logical header
// section), -1 when that column is not shown.
int FindColumnById(const QAbstractItemView* view, int id);

// The titles of the size and size-on-disk columns for a size unit
// (SIZEDISP_*; any other value as SIZEDISP_AUTO): "ｻｲｽﾞ", "ｻｲｽﾞ(B)" .. "ｻｲｽﾞ(TB)"
// and "ﾃﾞｨｽｸ上ｻｲｽﾞ" .. "ﾃﾞｨｽｸ上ｻｲｽﾞ(TB)".
QString SizeColumnTitleOf(int unit);
QString DiskSizeColumnTitleOf(int unit);
