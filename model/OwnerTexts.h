#pragma once
// Owner texts by id for the writers of the result and compare files, as the
// bytes of their strings in a record: the shared owner table is locked, and
// the text encoded, once per owner. Runs of one owner are the rule; the last
// one is at hand. One object per writing thread.
#include "model/ArchiveWriter.h"
#include "model/OwnerTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace model {

class COwnerTexts {
public:
    COwnerTexts() { m_Last = m_Bytes.emplace(0, Encoded(QString())).first->second; }

    // The owner's text as CArchiveWriter::WriteString puts it; id 0 the empty text.
    std::string_view BytesOf(uint32_t id) {
        if (id == m_LastId)
            return m_Last;
        auto it = m_Bytes.find(id);
        if (it == m_Bytes.end())
            it = m_Bytes.emplace(id, Encoded(OwnerText(id))).first;
        m_LastId = id;
        m_Last = it->second; // the map's entries stay where they are
        return m_Last;
    }

private:
    static std::string Encoded(const QString& text) {
        CArchiveWriter bytes;
        bytes.WriteString(text);
        return std::string(bytes.Data());
    }

    std::unordered_map<uint32_t, std::string> m_Bytes;
    uint32_t m_LastId = 0;
    std::string_view m_Last;
};

} // namespace model
