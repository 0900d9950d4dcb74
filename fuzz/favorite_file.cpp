// favorite.dat comes from disk and may be damaged: reading any bytes must end
// in the whole groups before the damage, never a crash, a huge allocation or
// a hang. What was read must write and read again to the same groups.
#include "model/ArchiveReader.h"
#include "model/ArchiveWriter.h"
#include "model/Favorite.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Write(const CFavoriteGroups& groups) {
    model::CArchiveWriter ar;
    model::WriteFavoriteGroups(ar, groups);
    return std::string(ar.Data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    model::CArchiveReader ar(data, size);
    CFavoriteGroups groups;
    model::ReadFavoriteGroups(ar, groups);
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i]->m_Index != int32_t(i))
            std::abort();
    const std::string once = Write(groups);
    model::CArchiveReader again(once.data(), once.size());
    CFavoriteGroups reread;
    if (!model::ReadFavoriteGroups(again, reread) || Write(reread) != once)
        std::abort();
    return 0;
}
