#pragma once
// One row of the drive-selection list: a mounted volume with its capacity,
// free space and usage. A "drive" here is the mount point of a real file
// system ("/", "/home", "/media/usb"); see platform/Volumes.h.
#include "platform/Volumes.h"

#include <QString>
#include <cstdint>

// The kinds of drive the list tells apart (the values Windows gave them).
enum : unsigned { DRIVE_FIXED = 3, DRIVE_REMOTE = 4 };

struct CDriveItem {
    QString m_Drive;      // the mount point
    QString m_Label;      // the volume label; empty when there is none
    uint64_t m_Total = 0; // bytes of the volume
    uint64_t m_Free = 0;  // bytes this user can still fill (df's Avail); at most m_Total
    double m_Usage = 0;   // used / (used + free), as df's Use%; 0 when both are 0
    unsigned m_DriveType = DRIVE_FIXED;
    int m_Icon = -1; // CIconCache index; -1: no icon

    // The mount point alone, or "%s[%s]" with the label ("/media/usb[Data]").
    QString GetDisplayName() const {
        return m_Label.isEmpty() ? m_Drive : QStringLiteral("%1[%2]").arg(m_Drive, m_Label);
    }

    // A row from a volume's space as df gives it (platform::CVolumeSpace):
    // free beyond the total counts as 0, and so does used.
    static CDriveItem Make(const QString& drive, const QString& label, uint64_t total, uint64_t free,
                           uint64_t used, unsigned driveType) {
        CDriveItem item;
        item.m_Drive = drive;
        item.m_Label = label;
        item.m_Total = total;
        item.m_Free = free > total ? 0 : free;
        item.m_Usage = platform::UsageRate(used > total ? total : used, item.m_Free);
        item.m_DriveType = driveType;
        return item;
    }
    // The same for a volume without reserved blocks (used = total - free).
    static CDriveItem Make(const QString& drive, const QString& label, uint64_t total, uint64_t free,
                           unsigned driveType) {
        return Make(drive, label, total, free, free > total ? total : total - free, driveType);
    }
};
