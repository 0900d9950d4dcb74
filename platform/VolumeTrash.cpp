/*
 * Counts or empties the trash folders of several volume tops in parallel, with a time limit only
 * on finding the folders. Both public functions go through one helper, whose job calls the lister,
 * reports that as the volume's answer and then counts or deletes for as long as it takes. The
 * results per top are then merged on the caller's thread in the order of tops, and a top without a
 * result is reported as silent.
 */
#include "platform/VolumeTrash.h"

#include "platform/NameBytes.h"
#include "platform/VolumeQuery.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

namespace {

// Per top: work(folders) once lister(top) has answered within timeout;
// nothing for a top that did not answer (work is then never run for it) or
// was still at work at a stop.
template <class R>
std::vector<std::optional<R>>
RunPerVolume(const std::vector<std::string>& tops, std::chrono::milliseconds timeout, std::stop_token stop,
             const TrashFolderLister& lister, std::function<R(const std::vector<std::string>&)> work) {
    struct Shared {
        std::mutex lock;
        std::vector<std::optional<R>> results;
    };
    auto shared = std::make_shared<Shared>();
    shared->results.resize(tops.size());
    std::vector<QString> paths;
    // These strings are only the keys by which RunVolumeJobs recognises a path that is still busy,
    // also from another kind of query; the job itself uses the original names in tops.
    for (const std::string& top : tops)
        paths.push_back(NameToQString(top));
    const std::vector<bool> finished = RunVolumeJobs(
        paths, timeout, stop, [shared, tops, lister, work](size_t i, const std::function<bool()>& answered) {
            // The lister is the first thing to touch the volume and may block there, so it has to
            // run before answered().
            const std::vector<std::string> folders = lister(tops[i]);
            if (!answered())
                return; // left out: too late to touch it now
            R result = work(folders);
            std::lock_guard guard(shared->lock);
            shared->results[i] = std::move(result);
        });
    std::lock_guard guard(shared->lock);
    std::vector<std::optional<R>> results = std::move(shared->results);
    for (size_t i = 0; i < results.size(); ++i)
        if (!finished[i])
            results[i].reset();
    return results;
}

} // namespace

CVolumeTrashCount CountVolumeTrash(const std::vector<std::string>& tops, std::chrono::milliseconds timeout,
                                   std::stop_token stop, TrashFolderLister lister) {
    using Counted = std::pair<std::vector<std::string>, CTrashSummary>;
    const std::vector<std::optional<Counted>> results =
        RunPerVolume<Counted>(tops, timeout, stop, lister, [](const std::vector<std::string>& folders) {
            return Counted(folders, QueryTrash(folders));
        });
    CVolumeTrashCount count;
    for (size_t i = 0; i < tops.size(); ++i) {
        // Besides a top that timed out, this covers one skipped as still busy and one still being
        // counted when stop was requested.
        if (!results[i]) {
            count.silentTops.push_back(tops[i]);
            continue;
        }
        const auto& [folders, summary] = *results[i];
        count.answeredTops.push_back(tops[i]);
        count.folders.insert(count.folders.end(), folders.begin(), folders.end());
        count.summary.items += summary.items;
        count.summary.bytes += summary.bytes;
        // The first error in the order of tops is kept, not the first in time: errors 0, 13 and 5
        // give 13.
        if (count.summary.error == 0)
            count.summary.error = summary.error;
    }
    return count;
}

CVolumeTrashEmptied EmptyVolumeTrash(const std::vector<std::string>& tops, std::chrono::milliseconds timeout,
                                     std::stop_token stop, TrashFolderLister lister) {
    const std::vector<std::optional<CTrashEmptyResult>> results = RunPerVolume<CTrashEmptyResult>(
        tops, timeout, stop, lister,
        [](const std::vector<std::string>& folders) { return EmptyTrash(folders); });
    CVolumeTrashEmptied emptied;
    for (size_t i = 0; i < tops.size(); ++i) {
        // Silent does not mean untouched: stop ends the waiting but not a deletion already under
        // way, so such a top lands here and its removed items are not in the total.
        if (!results[i]) {
            emptied.silentTops.push_back(tops[i]);
            continue;
        }
        // Items removed before an error still count: tops with 5, 2 and 1 removed and errors 0, 13
        // and 5 give 8 items, error 13 and the second top's failedPath.
        emptied.result.removedItems += results[i]->removedItems;
        if (emptied.result.error == 0 && results[i]->error != 0) {
            emptied.result.error = results[i]->error;
            emptied.result.failedPath = results[i]->failedPath;
        }
    }
    return emptied;
}

} // namespace platform
