#pragma once
// The bound on walking through symbolic links to folders and mount points,
// one per walk (a scan, or its count pass, which must find the same files).
//
// A symbolic link to a folder is entered only when its target lies outside
// the analysed folder and no link of this walk has entered that target, or a
// folder above it, yet; otherwise it stays an empty reparse folder. So a scan
// of "/" does not list /usr again through /bin, and links that fan out to the
// same folders cost one walk of each target, not one per path to it. The walk
// below an entered target asks about every folder it comes to as well
// (EnterBelowLink): one that another link entered first stays empty there,
// so that a target is walked once whichever link the walk meets first, and
// links to every level of a chain of nested folders cost one walk of each.
//
// "Outside" is decided on the folders themselves, by device and inode, never
// on path texts: from the target, the walk goes up through ".." (which
// crosses mount points as path lookup does) until it meets the analysed
// folder (inside) or one of the folders above it (outside: the chains joined
// above the analysed folder). A target that is the analysed folder or lies
// above it would lead back into the analysis; it stays too.
//
// A mount point below the analysed folder is entered once: a second mount of
// the same folder (a bind mount) stays an empty reparse folder.
//
// Thread-safe: the parallel walk asks from every task, and of two links that
// race for one target exactly one enters it.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace scan {

struct CFolderId {
    uint64_t dev = 0, ino = 0;
    bool operator==(const CFolderId&) const = default;
};

struct CFolderIdHash {
    size_t operator()(const CFolderId& id) const noexcept {
        return size_t(id.ino * 0x9E3779B97F4A7C15ull ^ (id.dev + (id.dev << 17)));
    }
};

class CLinkBound {
public:
    enum class Verdict {
        Enter, // walk into it
        Stay,  // an empty reparse folder
        Failed // could not be placed (its chain could not be read): stays, and is counted as left out
    };

    // The analysed folder, open as fd (any kind of descriptor); its chain of
    // folders above it up to "/" is read now. Without it every target counts
    // as outside, and only the once-only rule bounds the walk; where only the
    // chain cannot be read, the folders above the unread part count as
    // outside. 0 or an errno value.
    int SetRoot(int fd);

    // Folders (full paths) that links or mount points of this analysis
    // entered before the walk (a re-analysis: those of the rest of the tree).
    // Each is looked up, following links, only when a link or mount point is
    // about to be entered, so a re-analysis that meets none touches none of
    // them (one may lie on a network mount that no longer answers).
    void AddEnteredPaths(std::vector<std::string> paths);

    // A link to a folder, its target open as fd (following the link).
    Verdict EnterLink(int fd);
    // A mount point with the device and inode of the folder mounted there.
    Verdict EnterMountPoint(uint64_t dev, uint64_t ino);
    // A plain folder below an entered link target: Stay when a link or mount
    // point of this walk entered it already.
    Verdict EnterBelowLink(uint64_t dev, uint64_t ino);

private:
    void LookUpEnteredPaths(); // under m_Lock

    CFolderId m_Root;
    bool m_HaveRoot = false;
    std::unordered_set<CFolderId, CFolderIdHash> m_Above; // the folders above m_Root, "/" last
    std::mutex m_Lock;                                    // guards m_Entered and m_EnteredPaths
    std::unordered_set<CFolderId, CFolderIdHash> m_Entered;
    std::vector<std::string> m_EnteredPaths; // not looked up yet
};

} // namespace scan
