/*
 * Turns owner texts into small ids and back through one table that all threads share. Lookups lock
 * it shared, inserts exclusively; an id is a position in texts, and since nothing is ever removed,
 * it stays valid for the whole run.
 */
#include "OwnerTable.h"

#include "platform/Owners.h"

#include <QHash>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace model {

namespace {

struct Table {
    std::shared_mutex lock;
    std::deque<QString> texts{QString()}; // deque: references stay valid as it grows
    QHash<QString, uint32_t> ids;
    std::unordered_map<uint32_t, uint32_t> byUid;
};

Table& TheTable() {
    static Table* table = new Table; // never destroyed: used from any thread until exit
    return *table;
}

} // namespace

uint32_t InternOwner(const QString& owner) {
    if (owner.isEmpty())
        return 0;
    Table& t = TheTable();
    {
        std::shared_lock<std::shared_mutex> read(t.lock);
        auto it = t.ids.constFind(owner);
        if (it != t.ids.constEnd())
            return it.value();
    }
    std::unique_lock<std::shared_mutex> write(t.lock);
    // Looked up again, since another thread may have added the text between the two locks; a
    // second insert would give one owner two ids.
    auto it = t.ids.constFind(owner);
    if (it != t.ids.constEnd())
        return it.value();
    const uint32_t id = static_cast<uint32_t>(t.texts.size());
    t.texts.push_back(owner);
    t.ids.insert(owner, id);
    return id;
}

QString OwnerText(uint32_t id) {
    if (id == 0)
        return QString();
    Table& t = TheTable();
    std::shared_lock<std::shared_mutex> read(t.lock);
    return id < t.texts.size() ? t.texts[id] : QString();
}

uint32_t OwnerIdOfUid(uint32_t uid) {
    Table& t = TheTable();
    {
        std::shared_lock<std::shared_mutex> read(t.lock);
        auto it = t.byUid.find(uid);
        if (it != t.byUid.end())
            return it->second;
    }
    // No lock may be held here: InternOwner takes the same mutex, which is not recursive. Two
    // threads may both get this far for one uid; emplace then keeps the first entry.
    const uint32_t id = InternOwner(platform::UserNameOfUid(uid));
    std::unique_lock<std::shared_mutex> write(t.lock);
    t.byUid.emplace(uid, id);
    return id;
}

} // namespace model
