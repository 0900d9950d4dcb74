// The settings reader on arbitrary bytes: it must never crash, never size
// anything beyond the input, and whatever it made of the input must be written
// as a file that reads back to the same settings (write, read, write gives the
// same bytes).
#include "model/IniData.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CIniData first(nullptr); // no owner: nothing touches the disk
    first.LoadFromBytes(bytes);
    for (const auto& summary : first.m_Summary) {
        if (!summary)
            std::abort();
    }
    const qsizetype lines = bytes.count('\n') + 1;
    if (first.m_ToolTitle.size() > lines || first.m_FindString.size() > lines ||
        qsizetype(first.m_Summary.size()) > lines || first.m_List.GetCount() > kMaxCapacityPatterns)
        std::abort();
    if (first.m_MainData && first.m_MainData->size() != qsizetype(first.m_MainCount) * kToolbarRecordSize)
        std::abort();
    if (first.m_HasPos && first.m_Pos.size() != kPlacementSize)
        std::abort();

    const QByteArray once = first.SaveToBytes();
    CIniData second(nullptr);
    second.LoadFromBytes(once);
    if (second.SaveToBytes() != once)
        std::abort();
    return 0;
}
