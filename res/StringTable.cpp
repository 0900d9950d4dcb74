/*
 * Looks up the program's texts by id: the first call copies the table into a hash, later calls
 * read from that, and an id without an entry gives an empty string.
 */
#include "StringTable.h"

#include <QHash>

namespace {

struct Entry {
    unsigned id;
    const char* text; // UTF-8
};

// Kept sorted by id; later issues add their texts here.
constexpr Entry kStrings[] = {
    {257, "保存に失敗しました。"},
    {260, "[%s]は削除されているため解析できません。\nVelmorakからも削除しますか？"},
    {261, "[%s]は削除できませんでした。\nもう一度[%s]を解析しますか？"},
    {264, "保存が正常終了しました。"},
    {57344, "Velmorak"},
};

} // namespace

QString LoadResString(unsigned id) {
    static const QHash<unsigned, QString> table = [] {
        QHash<unsigned, QString> t;
        for (const Entry& e : kStrings)
            t.insert(e.id, QString::fromUtf8(e.text));
        return t;
    }();
    return table.value(id);
}
