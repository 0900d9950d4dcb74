#pragma once
// Icon resources (the ids 171 and 367..427 that commands and menus name): the
// desktop theme's icon of the name res/Commands.h gives, else a small picture
// of our own drawn here, so that every command has an icon also where no theme
// is installed. UI thread only (QPixmap).
#include <QIcon>

// The icon of an icon resource id; a null icon for 0 or an unknown id.
QIcon LoadIconRes(unsigned iconId);
// The icon of a command id (its icon resource); null when it has none.
QIcon GetCommandIcon(unsigned commandId);
// Our own picture of an icon resource, ignoring the theme (for tests and for
// places that must look the same everywhere). Null for an unknown id.
QIcon FallbackIconRes(unsigned iconId);
