/*
 * Moves a folder to the trash or removes its whole tree, then words a failure for the user. Both
 * branches fill the same result, and ErrorText works from that alone, so it can be called later.
 */
#include "scan/FolderDelete.h"

#include "platform/NameBytes.h"
#include "platform/Trash.h"
#include "platform/TreeDelete.h"
#include "res/StringTable.h"

#include <QStringList>
#include <cerrno>
#include <cstring>

namespace {

QString SystemErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r returns its text, which need not be in buffer.
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

} // namespace

QString CFolderDeleteResult::ErrorText() const {
    if (ok)
        return QString();
    // Tested before the error code, so EXDEV from a trash move is not reported as a mount point.
    if (recycle)
        return LoadResString(IDS_TRASH_FAILED, {path});
    const QString where = failedPath.isEmpty() ? path : failedPath;
    if (error == EXDEV)
        return LoadResString(IDS_DELETE_MOUNT_POINT, {where});
    // A failure that carries no errno is shown as EIO, since the text for 0 would read as success.
    return LoadResString(IDS_DELETE_FAILED_REASON, {where, SystemErrorText(error ? error : EIO)});
}

CFolderDeleteResult DeleteFolderTree(const QString& pathIn, int recycle) {
    CFolderDeleteResult result;
    result.recycle = recycle != 0;
    result.path = pathIn;
    // "/a//" becomes "/a", while "/" keeps its only character.
    while (result.path.size() > 1 && result.path.endsWith(QLatin1Char('/')))
        result.path.chop(1);
    const std::string bytes = platform::QStringToName(result.path);
    if (result.recycle) {
        // Never falls back to deleting: a failure leaves everything where it was.
        result.error = platform::MoveEntryToTrash(bytes);
        result.ok = result.error == 0;
        return result;
    }
    const platform::CTreeDeleteResult removed = platform::RemoveTree(bytes);
    result.ok = removed.Ok();
    result.error = removed.error;
    if (!removed.failedPath.empty())
        result.failedPath = platform::NameToQString(removed.failedPath);
    return result;
}
