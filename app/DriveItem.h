#pragma once
// One row of the drive-selection list: a mounted volume with its capacity,
// free space and usage. A "drive" here is the mount point of a real file
// system ("/", "/home", "/media/usb"); see platform/Volumes.h.
#include <QString>
#include <cstdint>

// The kinds of drive the list tells apart (the values Windows gave them).
enum : unsigned { DRIVE_FIXED = 3, DRIVE_REMOTE = 4 };

struct CDriveItem {
    QString m_Drive;      // the mount point
    QString m_Label;      // the volume label; empty when there is none
    uint64_t m_Total = 0; // bytes of the volume
    uint64_t m_Free = 0;  // free bytes (all of them, not only the user's share); at most m_Total
    double m_Usage = 0;   // (total - free) / total, 0 for a total of 0
    unsigned m_DriveType = DRIVE_FIXED;
    int m_Icon = -1; // CIconCache index; -1: no icon

    // The mount point alone, or "%s[%s]" with the label ("/media/usb[Data]").
    QString GetDisplayName() const {
        return m_Label.isEmpty() ? m_Drive : QStringLiteral("%1[%2]").arg(m_Drive, m_Label);
    }

    // A row from a volume's space; free beyond the total counts as 0 (and so
    // a usage of 100 %).
    static CDriveItem Make(const QString& drive, const QString& label, uint64_t total, uint64_t free,
                           unsigned driveType) {
        CDriveItem item;
        item.m_Drive = drive;
        item.m_Label = label;
        item.m_Total = total;
        item.m_Free = free > total ? 0 : free;
        item.m_Usage = total == 0 ? 0.0 : double(total - item.m_Free) / double(total);
        item.m_DriveType = driveType;
        return item;
    }
};
