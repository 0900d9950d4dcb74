/*
 * Converts buttons to fixed-size little-endian records and back, field by field, so the bytes
 * depend on neither struct padding nor the machine's byte order.
 */
#include "framework/ToolBarLayout.h"

#include <QtEndian>

namespace {

void PutInt32(char* at, int32_t value) {
    qToLittleEndian<int32_t>(value, at);
}

int32_t GetInt32(const char* at) {
    return qFromLittleEndian<int32_t>(at);
}

} // namespace

QByteArray EncodeToolBarLayout(const std::vector<CToolBarButton>& buttons) {
    // Filled with zeros because the loop does not write the reserved bytes 9 to 11.
    QByteArray data(qsizetype(buttons.size()) * kToolBarRecordBytes, '\0');
    char* at = data.data();
    for (const CToolBarButton& b : buttons) {
        PutInt32(at, b.idCommand);
        PutInt32(at + 4, b.iBitmap);
        at[8] = char(b.fsStyle);
        PutInt32(at + 12, b.iString);
        at += kToolBarRecordBytes;
    }
    return data;
}

std::optional<std::vector<CToolBarButton>> DecodeToolBarLayout(const QByteArray& data, int count) {
    // The division drops a partial record: 40 bytes hold 2 records, so count 3 is refused, while
    // count 2 ignores the last 8 bytes.
    if (count < 1 || data.size() / kToolBarRecordBytes < count)
        return std::nullopt;
    std::vector<CToolBarButton> buttons;
    buttons.reserve(size_t(count));
    const char* at = data.constData();
    for (int i = 0; i < count; ++i, at += kToolBarRecordBytes)
        buttons.push_back({GetInt32(at), GetInt32(at + 4), uint8_t(at[8]), GetInt32(at + 12)});
    return buttons;
}
