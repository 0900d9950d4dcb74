#pragma once
// Deleting a folder that the user chose in the views: to the trash, or for good.
// The views call DeleteFolderTree for each folder, with the trash choice of the
// setting DeleteRecycle (bit 0), and then hand the folder to the main frame
// (UWM_DELETE_FAILED), which drops it from the tree when it is gone from the
// disk and offers a re-analysis when it is still there. The result says what
// went wrong, so that the caller can show it (ErrorText) before that.
//
// To the trash: the folder moves as one entry into the freedesktop Trash
// (platform/Trash.h). Where no trash can be had (or the move is refused)
// nothing is deleted: the call fails instead of deleting for good.
//
// For good: platform::RemoveTree. Links are removed and never followed, a
// mount point below the folder is left standing (and reported), and what
// cannot be removed stays with the folders above it.
#include <QString>

struct CFolderDeleteResult {
    bool ok = false;      // the folder is gone
    bool recycle = false; // the trash was asked for
    int error = 0;        // errno; direct delete: the first (EXDEV: a mount point left standing)
    QString path;         // the folder, without trailing "/"
    QString failedPath;   // direct delete: the entry that stopped it

    // The text for a message box (empty when ok): the trash could not take the
    // folder and nothing was deleted; a mount point was left standing; or an
    // entry could not be removed, with the system's reason.
    QString ErrorText() const;
};

// path: the folder's full path; trailing "/" are removed first. recycle: bit 0
// of the setting DeleteRecycle (non-zero: to the trash).
CFolderDeleteResult DeleteFolderTree(const QString& path, int recycle);
