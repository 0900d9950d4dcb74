// The settings reader on arbitrary bytes, in memory: it must never crash,
// never size anything beyond the input, and whatever it made of the input must
// be written as a text that reads back to the same settings (write, read,
// write gives the same bytes).
//
// Two objects live for the whole run, at their defaults between inputs: each
// input is read over them, and only the sections it had entries for are
// written, read back and reset. So an input costs what it holds, not the
// thousand keys of a whole file twice over (the defaults of every section and
// their round trip are the unit tests' business).
#include "model/IniData.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

struct Settings {
    Settings() {
        first.SetDefaults();
        second.SetDefaults();
    }
    CIniData first{nullptr}; // no owner: nothing touches the disk
    CIniData second{nullptr};
};

Settings& Shared() {
    static Settings* settings = new Settings; // lives to the end of the run
    return *settings;
}

// What the reader must never make of any input.
void CheckBounds(const CIniData& ini, qsizetype lines) {
    for (const auto& summary : ini.m_Summary)
        if (!summary)
            std::abort();
    if (ini.m_ToolTitle.size() > lines || ini.m_FindString.size() > lines ||
        qsizetype(ini.m_Summary.size()) > lines || ini.m_List.GetCount() > kMaxCapacityPatterns)
        std::abort();
    if (ini.m_MainData && ini.m_MainData->size() != qsizetype(ini.m_MainCount) * kToolbarRecordSize)
        std::abort();
    if (ini.m_HasPos && ini.m_Pos.size() != kPlacementSize)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings& s = Shared();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<CIniSections> sections = s.first.ReadBytes(bytes);
    if (!sections)
        return 0; // no settings text: nothing was applied
    // A line of UTF-16 ends with a 0x0A byte too, so this bounds every form.
    CheckBounds(s.first, bytes.count('\n') + 1);

    const QByteArray once = s.first.SaveToBytes(*sections);
    const std::optional<CIniSections> again = s.second.ReadBytes(once);
    if (!again || (*again & ~*sections))
        std::abort();
    if (s.second.SaveToBytes(*sections) != once)
        std::abort();

    s.first.SetDefaults(*sections);
    s.second.SetDefaults(*sections);
    return 0;
}
