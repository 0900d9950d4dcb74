#pragma once
// Enumerations shared by the tree, the lists, the dialogs and the exports.

// Bases of the percentage shown for a folder or file.
enum : int {
    PERDISP_DRIVE_CAPACITY = 0,
    PERDISP_DRIVE_USED = 1,
    PERDISP_ANALYZED_SIZE = 2,
    PERDISP_FOLDER_SIZE = 3, // the parent folder
};

// Units of the size columns (digit grouping is a separate flag).
enum : int {
    SIZEDISP_AUTO = 0,
    SIZEDISP_BYTE = 1,
    SIZEDISP_KB = 2,
    SIZEDISP_MB = 3,
    SIZEDISP_GB = 4,
    SIZEDISP_TB = 5
};

// Units of the size fields of dialogs.
enum : int { SIZEUNIT_BYTE = 0, SIZEUNIT_KB = 1, SIZEUNIT_MB = 2, SIZEUNIT_GB = 3, SIZEUNIT_TB = 4 };
