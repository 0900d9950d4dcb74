#pragma once
// The saved arrangement of a toolbar: one 16-byte record per button from left
// to right, separators included, little-endian:
//   0  int32  command id (0 for a separator)
//   4  int32  image index (not used when read)
//   8  uint8  style (TBSTYLE_SEP 1, TBSTYLE_CHECK 2, TBSTYLE_DROPDOWN 8, ...)
//   9  3 bytes reserved, zero
//  12  int32  string index (-1 for a separator)
// The settings object keeps these bytes per toolbar kind ([ToolBar] <Kind>Data,
// Base64) with their count (<Kind>Count); framework/ToolBarBase.h turns them
// into buttons and back.
#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

// Button styles as the records keep them.
enum : uint8_t { TBSTYLE_BUTTON = 0, TBSTYLE_SEP = 0x01, TBSTYLE_CHECK = 0x02, TBSTYLE_DROPDOWN = 0x08 };

constexpr int kToolBarRecordBytes = 16;

// One button of a toolbar, as a record keeps it.
struct CToolBarButton {
    int32_t idCommand = 0;
    int32_t iBitmap = 0;
    uint8_t fsStyle = TBSTYLE_BUTTON;
    int32_t iString = -1;

    bool IsSeparator() const { return (fsStyle & TBSTYLE_SEP) != 0 || idCommand == 0; }
    bool IsDropDown() const { return (fsStyle & TBSTYLE_DROPDOWN) != 0; }
    // A separator as the program makes one.
    static CToolBarButton Separator() { return {0, 0, TBSTYLE_SEP, -1}; }
    friend bool operator==(const CToolBarButton&, const CToolBarButton&) = default;
};

QByteArray EncodeToolBarLayout(const std::vector<CToolBarButton>& buttons);
// The first count records of data; nothing when count is below 1 or data
// holds fewer than count records (the toolbar then shows its default).
std::optional<std::vector<CToolBarButton>> DecodeToolBarLayout(const QByteArray& data, int count);
