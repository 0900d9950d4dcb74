#pragma once
// What the text exports' rows share: the size, count and time fields
// written straight into a line, and the texts a run of rows looks up again
// and again. Used by the text export files of export/ only.
#include "export/TextRow.h"
#include "model/Format.h"
#include "model/ItemFolder.h"
#include "model/OwnerTable.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace textfields {

static_assert(kFormatChars <= CTextRow::kFigureChars);

// A size in one of six forms: 0 automatic, 1 bytes, 2 KB, 3 MB, 4 GB, 5 TB.
inline void SizeField(CTextRow& row, int form, uint64_t bytes) {
    row.Figure([&](char* out) {
        return form == 0
                   ? WriteSizeAuto(out, bytes, false)
                   : WriteSizeInUnit(out, form == 1 ? SIZEUNIT_BYTE : SIZEUNIT_KB + (form - 2), bytes, false);
    });
}

inline void TimeField(CTextRow& row, const COleDateTime& t) {
    row.Figure([&](char* out) { return WriteDateTime(out, t); });
}

inline void CountField(CTextRow& row, int64_t count) {
    row.Figure([&](char* out) { return WriteNumber64(out, count, false); });
}

// A share as the lists show it, "12.50%" ("0.00%" for a total of 0).
inline void ShareField(CTextRow& row, uint64_t part, uint64_t total) {
    row.Figure(
        [&](char* out) {
            out = WriteShare(out, part, total);
            *out++ = '%';
            return out;
        },
        true);
}

// What the rows of one export look up again and again: the owner texts by
// id, and the path of the folder whose rows are being written.
class CRowTexts {
public:
    const QString& Owner(uint32_t id) {
        if (id >= m_Owners.size()) {
            m_Owners.resize(size_t(id) + 1);
            m_Known.resize(size_t(id) + 1, 0);
        }
        if (!m_Known[id]) {
            m_Owners[id] = model::OwnerText(id);
            m_Known[id] = 1;
        }
        return m_Owners[id];
    }
    const std::string& Path(const CItemFolder* folder) {
        if (folder != m_PathOf) {
            m_PathOf = folder;
            m_Path = folder ? folder->GetFullPathBytes() : std::string();
        }
        return m_Path;
    }

private:
    std::vector<QString> m_Owners;
    std::vector<uint8_t> m_Known;
    const CItemFolder* m_PathOf = nullptr;
    std::string m_Path;
};

} // namespace textfields
