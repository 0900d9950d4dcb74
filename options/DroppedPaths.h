#pragma once
// The local paths of files and folders dropped from the desktop's file
// manager, in drop order. Built from the URLs' bytes, so that a name that is
// not valid UTF-8 comes back in the program's lossless form
// (platform/NameBytes.h); URLs of other schemes are left out.
#include <QStringList>

class QMimeData;

QStringList DroppedLocalPaths(const QMimeData* data);
