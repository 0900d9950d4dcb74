#pragma once
// Accelerator tables: per frame (table id = the frame's menu resource id), the
// keys that run a command. Keys are in QKeySequence's portable text form.
#include <span>

struct CAccelRes {
    unsigned id;     // command
    const char* key; // "Ctrl+O", "Del", "Shift+F2", ...
};

// The table tableId; empty when there is none. A command may have several keys.
std::span<const CAccelRes> LoadAccelRes(unsigned tableId);
