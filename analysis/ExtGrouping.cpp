#include "analysis/ExtGrouping.h"

#include "model/TreeQueries.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The name's bytes from its last dot on, by the rule of FindExtension: empty
// when the last dot is the first or the last byte, or there is none. A dot
// is one byte in UTF-8 and in the lossless form of other bytes alike, so
// names with the same bytes here have the same key.
std::string_view ExtBytes(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return {};
    return name.substr(dot);
}

struct CBytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// What a file's extension bytes stand for, worked out once per distinct
// bytes (upper and lower case forms are different bytes but one key): the
// last bytes asked are kept apart, as a folder's files mostly share them.
template <class Value> class CByExtBytes {
public:
    template <class Make> Value& Get(const CItemFile& file, Make&& make) {
        const std::string_view bytes = ExtBytes(file.GetNameBytes());
        if (m_Last && bytes == m_LastBytes)
            return *m_Last;
        auto it = m_Map.find(bytes);
        if (it == m_Map.end())
            it = m_Map.emplace(std::string(bytes), make(file)).first;
        m_Last = &it->second;
        m_LastBytes = it->first; // the map's own copy: stable while the map lives
        return *m_Last;
    }

private:
    std::unordered_map<std::string, Value, CBytesHash, std::equal_to<>> m_Map;
    Value* m_Last = nullptr;
    std::string_view m_LastBytes;
};

} // namespace

CExtGrouping GroupByExtension(const CItemFolder& folder, bool subDir) {
    CExtGrouping out;
    std::unordered_map<QString, CItemExt*> byKey;
    CByExtBytes<CItemExt*> rows;
    VisitSubtreeFiles(folder, subDir, [&](CItemFile* file) {
        CItemExt* row = rows.Get(*file, [&](const CItemFile& f) {
            const QString key = GetExtension(f);
            CItemExt*& slot = byKey[key];
            if (!slot) {
                out.m_Rows.push_back(std::make_unique<CItemExt>(key));
                slot = out.m_Rows.back().get();
            }
            return slot;
        });
        row->Add(*file);
        out.m_TotalSize += file->m_Size;
        return true;
    });
    return out;
}

CFileSelection CollectExtFiles(const CItemFolder& folder, bool subDir, const QString& key) {
    CFileSelection out;
    CByExtBytes<bool> matches;
    VisitSubtreeFiles(folder, subDir, [&](CItemFile* file) {
        const bool match = matches.Get(*file, [&](const CItemFile& f) {
            return GetExtension(f).compare(key, Qt::CaseInsensitive) == 0;
        });
        if (match) {
            out.m_Files.push_back(file);
            out.m_TotalSize += file->m_Size;
        }
        return true;
    });
    return out;
}
