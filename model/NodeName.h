#pragma once
// The name of a tree node: the file system's bytes, in one pooled block
// [length][bytes][NUL]. The length is one byte below 255, else 0xFF and four
// bytes. A name of 20 bytes takes 24 bytes of pool and 8 in the node.
#include <QString>
#include <string_view>

namespace model {

class CNodeName {
public:
    CNodeName() = default;
    explicit CNodeName(std::string_view bytes) { Assign(bytes); }
    ~CNodeName() { Release(); }
    CNodeName(const CNodeName&) = delete;
    CNodeName& operator=(const CNodeName&) = delete;

    void Assign(std::string_view bytes);
    std::string_view View() const;
    const char* CStr() const; // NUL-terminated bytes ("" when empty)
    bool IsEmpty() const { return View().empty(); }
    QString ToQString() const; // lossless conversion (platform/NameBytes.h)

private:
    void Release() noexcept;
    unsigned char* m_Block = nullptr;
};

} // namespace model
