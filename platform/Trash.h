#pragma once
// Moving a file or folder into the freedesktop Trash, or failing without
// touching it. Qt's QFile::moveToTrash (6.4) is not used for this: when it
// cannot set up a trash folder it still renames the entry, into "files/" below
// the current working folder, where the user would never look for it.
//
// Which trash: the home trash ($XDG_DATA_HOME/Trash, else
// ~/.local/share/Trash) for an entry on the same device as that folder; else
// the trash at the top of the entry's own file system ($topdir/.Trash/$uid
// when $topdir/.Trash is a real folder with the sticky bit, else
// $topdir/.Trash-$uid), made when missing. The entry is renamed, never copied,
// so it cannot leave its file system and nothing is ever deleted; a link is
// moved as the link.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Moves path (trailing "/" ignored) into the trash, with its .trashinfo record
// (original path and deletion date). Returns 0, or an errno value when no
// trash could be set up for it (or the rename was refused); the entry then
// stays where it was. trashedAs receives the entry's new full path.
int MoveEntryToTrash(const std::string& path, std::string* trashedAs = nullptr);

// The home trash folder ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash),
// whether it exists or not; empty when there is no home folder.
std::string HomeTrashFolder();
// Makes the home trash with its files/ and info/ folders where they are
// missing (only the user may enter them); 0 or an errno value.
int MakeHomeTrashFolder();

// The trash folders of this user that exist: the home trash, then for each
// top folder of a mounted volume (in the order given) $top/.Trash/$uid, when
// $top/.Trash is a real folder with the sticky bit, and $top/.Trash-$uid.
// Only real folders owned by the user count (never a link), each once.
std::vector<std::string> ListTrashFolders(const std::vector<std::string>& volumeTops);
// The same for one volume top alone, without the home trash.
std::vector<std::string> ListVolumeTrashFolders(const std::string& top);

// What the trash folders hold: the entries of their files/ folders and the
// bytes below them (st_size of every file and link, links not followed,
// other file systems not entered). A folder that cannot be read adds
// nothing; error is the first errno met (0: everything was read).
struct CTrashSummary {
    uint64_t items = 0;
    uint64_t bytes = 0;
    int error = 0;
};
CTrashSummary QueryTrash(const std::vector<std::string>& trashFolders);

// Deletes for good everything in the trash folders: each entry of files/
// with everything below it, its record in info/, the records left without
// an entry and the size cache. The work goes relative to descriptors opened
// without following links, from the trash folder down: a link is removed,
// never followed; nothing on another file system is entered; nothing outside
// the trash folders is touched, also when a trash folder, its files/ or
// info/ was swapped for a link (such a folder is left alone). The folders
// files/ and info/ themselves stay.
struct CTrashEmptyResult {
    uint64_t removedItems = 0; // entries of files/ that are gone
    int error = 0;             // 0, or the errno of the first thing that stayed
    std::string failedPath;    // that thing's path
    bool Ok() const { return error == 0; }
};
CTrashEmptyResult EmptyTrash(const std::vector<std::string>& trashFolders);

} // namespace platform
