#pragma once
// The shared helpers that need the clipboard, widgets or the desktop, by
// concern (the path, volume and owner helpers are in model/globalhelper.h).
#include "framework/Clipboard.h"
#include "framework/DesktopOpen.h"
#include "framework/EventPump.h"
#include "framework/FileIcons.h"
#include "framework/HeaderSortArrow.h"
#include "framework/RowColors.h"
