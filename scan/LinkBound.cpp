#include "scan/LinkBound.h"

#include "platform/DirectoryListing.h"

#include <iterator>

namespace scan {

namespace {

// No real chain of folders is this long (a path of PATH_MAX holds about 2,000);
// one that is has been changing under the walk, and is not followed further.
constexpr size_t kMaxChain = size_t(1) << 16;

int IdOf(int fd, CFolderId& id) {
    return platform::IdOfFd(fd, id.dev, id.ino);
}

} // namespace

int CLinkBound::SetRoot(int fd) {
    m_HaveRoot = false;
    m_Above.clear();
    if (const int err = IdOf(fd, m_Root))
        return err;
    // What lies inside is known from here on, whatever the chain above gives.
    m_HaveRoot = true;
    platform::CFolderFd up;
    int at = fd;
    CFolderId id = m_Root;
    for (size_t steps = 0; steps < kMaxChain; ++steps) {
        const int next = platform::OpenParentFolder(at);
        if (next < 0)
            return -next;
        up = platform::CFolderFd(next);
        at = next;
        CFolderId parent;
        if (const int err = IdOf(at, parent))
            return err;
        if (parent == id)
            break; // "/" (the process's root): its ".." is itself
        m_Above.insert(parent);
        id = parent;
    }
    return 0;
}

void CLinkBound::AddEnteredPaths(std::vector<std::string> paths) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_EnteredPaths.insert(m_EnteredPaths.end(), std::make_move_iterator(paths.begin()),
                          std::make_move_iterator(paths.end()));
}

void CLinkBound::LookUpEnteredPaths() {
    for (const std::string& path : m_EnteredPaths) {
        platform::CFindData fd;
        // Gone or no folder any more: it holds nothing a walk could meet again.
        if (platform::StatPath(path, fd) == 0 && fd.isFolder)
            m_Entered.insert(CFolderId{fd.targetDev, fd.targetIno});
    }
    m_EnteredPaths.clear();
}

CLinkBound::Verdict CLinkBound::EnterLink(int fd) {
    // The target and the folders above it, up to where its chain joins the
    // analysed folder's; read before the lock, which guards only the set.
    std::vector<CFolderId> chain;
    CFolderId id;
    if (IdOf(fd, id) != 0)
        return Verdict::Failed;
    platform::CFolderFd up;
    int at = fd;
    for (;;) {
        if (m_HaveRoot && id == m_Root)
            return Verdict::Stay; // inside the analysed folder (or the folder itself)
        if (m_Above.count(id))
            break; // joined above the analysed folder: outside
        if (chain.size() >= kMaxChain)
            return Verdict::Failed;
        chain.push_back(id);
        const int next = platform::OpenParentFolder(at);
        if (next < 0)
            return Verdict::Failed;
        up = platform::CFolderFd(next);
        at = next;
        CFolderId parent;
        if (IdOf(at, parent) != 0)
            return Verdict::Failed;
        if (parent == id)
            break; // a root that the analysed folder's chain never met (no root known)
        id = parent;
    }
    if (chain.empty())
        return Verdict::Stay; // the target lies above the analysed folder: it holds it
    std::lock_guard<std::mutex> guard(m_Lock);
    LookUpEnteredPaths();
    for (const CFolderId& c : chain)
        if (m_Entered.count(c))
            return Verdict::Stay; // walked already, through another link
    m_Entered.insert(chain.front());
    return Verdict::Enter;
}

CLinkBound::Verdict CLinkBound::EnterBelowLink(uint64_t dev, uint64_t ino) {
    // Nothing is added: a link met later to this folder, or to one below it,
    // finds the target above it in the set through its chain.
    std::lock_guard<std::mutex> guard(m_Lock);
    LookUpEnteredPaths();
    return m_Entered.count(CFolderId{dev, ino}) ? Verdict::Stay : Verdict::Enter;
}

CLinkBound::Verdict CLinkBound::EnterMountPoint(uint64_t dev, uint64_t ino) {
    std::lock_guard<std::mutex> guard(m_Lock);
    LookUpEnteredPaths();
    return m_Entered.insert(CFolderId{dev, ino}).second ? Verdict::Enter : Verdict::Stay;
}

} // namespace scan
