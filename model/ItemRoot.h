#pragma once
// One analysis: the version of the file it was loaded from, the drive's totals,
// the analysis time and the top folder, which it owns.
#include "platform/OleDateTime.h"

#include <cstdint>
#include <string_view>

class CItemFolder;

class CItemRoot {
public:
    CItemRoot(); // for the readers: no top folder yet
    // A new analysis of path: its top folder is named by the whole path.
    explicit CItemRoot(std::string_view path);
    virtual ~CItemRoot();
    CItemRoot(const CItemRoot&) = delete;
    CItemRoot& operator=(const CItemRoot&) = delete;

    int32_t m_Version = 0; // major*10000 + minor*100 + revision of the file read; 0 for a new analysis
    int32_t m_Major = 0;
    int32_t m_Minor = 0;
    int32_t m_Revision = 0;
    uint64_t m_DiskTotal = 0;
    uint64_t m_DiskUsed = 0;
    COleDateTime m_Time; // the zero date for a new analysis
    CItemFolder* m_RootFolder = nullptr;
};
