#pragma once
// The trash folders of volumes that may not answer (network shares): each
// volume is looked into on a thread of its own (platform/VolumeQuery.h), and
// one that has not answered within the time-out is left out and named, so
// that a dead server costs the time-out instead of a hung program.
#include "platform/Trash.h"

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace platform {

// The first call on a volume, which shows whether it answers: its trash
// folders. Tests give one that never returns.
using TrashFolderLister = std::function<std::vector<std::string>(const std::string& top)>;

struct CVolumeTrashCount {
    std::vector<std::string> answeredTops; // in the order given
    std::vector<std::string> silentTops;   // no answer within the time-out
    std::vector<std::string> folders;      // the trash folders of the answered ones
    CTrashSummary summary;                 // what those hold (QueryTrash)
};
// Lists each volume's trash folders (the time-out is for that answer) and
// adds up what they hold, without a limit once the volume has answered; a
// stop request gives up on what is still at work (counted as silent).
CVolumeTrashCount CountVolumeTrash(const std::vector<std::string>& tops, std::chrono::milliseconds timeout,
                                   std::stop_token stop, TrashFolderLister lister = ListVolumeTrashFolders);

struct CVolumeTrashEmptied {
    CTrashEmptyResult result;            // EmptyTrash over the volumes that answered
    std::vector<std::string> silentTops; // no answer within the time-out, or still at work at a stop
};
// EmptyTrash of each volume's trash folders, listed anew with the time-out.
CVolumeTrashEmptied EmptyVolumeTrash(const std::vector<std::string>& tops, std::chrono::milliseconds timeout,
                                     std::stop_token stop, TrashFolderLister lister = ListVolumeTrashFolders);

} // namespace platform
