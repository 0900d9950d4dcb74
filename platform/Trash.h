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
#include <string>

namespace platform {

// Moves path (trailing "/" ignored) into the trash, with its .trashinfo record
// (original path and deletion date). Returns 0, or an errno value when no
// trash could be set up for it (or the rename was refused); the entry then
// stays where it was. trashedAs receives the entry's new full path.
int MoveEntryToTrash(const std::string& path, std::string* trashedAs = nullptr);

} // namespace platform
