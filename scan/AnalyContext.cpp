/*
 * Fills a scan's context from the chosen options, turns a listing entry into the record of a
 * pending subfolder, and tells whether a start folder is a reparse point. The owner test, the
 * exclusions and the cluster size all derive from the context's start path, so that path must be
 * set first. Each part of the preparation is independent and can run in its own call.
 */
#include "scan/AnalyContext.h"

#include "scan/LocalTimes.h"

#include "model/ItemFile.h"
#include "model/globalhelper.h"
#include "platform/FileAttributes.h"
#include "platform/Volumes.h"

#include <cstring>

CAnalyContext::CAnalyContext(const QString& startPath) : m_StartPath(startPath) {}

CAnalyContext::~CAnalyContext() = default;

void PrepareScanContext(CAnalyContext& context, const CScanOptions& options, unsigned parts) {
    if (parts & SCANPREP_OPTIONS) {
        context.m_AnalyCount = options.m_AnalyCount;
        context.m_AnalySum = options.m_AnalySum;
        context.m_NoJunkPoint = options.m_NoJunkPoint;
        context.m_NoEmptyFolder = options.m_NoEmptyFolder;
        // Owners only where the volume keeps them.
        context.m_Owner = options.m_Owner && IsNtfsVolume(context.m_StartPath) ? 1 : 0;
        // Follows m_Owner as just decided, not the option: without owners the name is emptied and
        // no server is looked up.
        context.m_Server = context.m_Owner ? GetServerName(context.m_StartPath) : QString();
        context.m_UseScanFilter = options.m_ScanFilter ? 1 : 0;
    }
    if (parts & SCANPREP_EXCLUSIONS)
        context.m_Exclude.Build(options.m_Exclude ? options.m_ExcludeFolders : QStringList(),
                                context.m_StartPath);
    if (parts & SCANPREP_VOLUME) {
        platform::CVolumeSpace space;
        // A failed query stores 0, so a value from an earlier preparation does not survive.
        context.m_ClusterSize =
            platform::GetVolumeSpace(context.m_StartPath, space) ? int(space.clusterSize) : 0;
    }
}

CFolderData::CFolderData(const platform::CFindData& entry, CItemRoot* root, int noJunkPoint,
                         int parentZeroSize, scan::CLocalTimeSet* times)
    : m_Name(entry.name), m_Root(root), m_Dev(entry.targetDev), m_Ino(entry.targetIno), m_Uid(entry.uid),
      m_Link(entry.isLink), m_PseudoFs(entry.isPseudoFs), m_ListingSize(entry.size) {
    if (times) {
        // Convert fills the array in the order last write, creation, last access.
        COleDateTime t[3];
        times->Convert(entry, t);
        m_LastWriteTime = t[0];
        m_CreationTime = t[1];
        m_LastAccessTime = t[2];
    }
    // Must be set before m_ZeroSize, which reads it. With noJunkPoint 1 a link under a normal
    // parent gets 1; a plain folder gets 0.
    m_ReparsePoint = (entry.attributes & platform::FILE_ATTRIBUTE_REPARSE_POINT) ? 1 : 0;
    // Once a walk passes through a link with the option on, everything below counts as 0.
    m_ZeroSize = parentZeroSize ? 1 : (noJunkPoint ? m_ReparsePoint : 0);
}

bool IsReparseStartFolder(const std::string& path, bool mountPointCounts) {
    platform::CFindData fd;
    // When the query fails the start folder is treated as no reparse point.
    if (platform::StatPath(path, fd) != 0)
        return false;
    return fd.isLink || (mountPointCounts && fd.isMountPoint);
}
