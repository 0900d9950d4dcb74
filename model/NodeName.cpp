/*
 * Keeps a node's name in one pool block behind a single pointer and hands it out as a view, a C
 * string or a QString. Assign frees the old block and writes the new one, and the readers go
 * through View, which decodes the length prefix Assign wrote. An empty name has no block.
 */
#include "NodeName.h"

#include "NodePool.h"
#include "platform/NameBytes.h"

#include <cstdint>
#include <cstring>

namespace model {

namespace {

std::size_t HeaderSize(std::size_t length) {
    return length < 0xFF ? 1 : 5;
}

// PoolFree needs the allocated size, so it is worked out again from the prefix: 1 + 20 + 1 = 22
// for 20 bytes, 5 + 300 + 1 = 306 for 300.
std::size_t BlockSize(const unsigned char* block) {
    if (block[0] < 0xFF)
        return 1 + block[0] + 1;
    uint32_t length;
    std::memcpy(&length, block + 1, 4);
    return 5 + length + 1;
}

} // namespace

void CNodeName::Assign(std::string_view bytes) {
    // The old block goes before the new bytes are copied, so bytes must not point into this name.
    Release();
    if (bytes.empty())
        return;
    const std::size_t header = HeaderSize(bytes.size());
    auto* block = static_cast<unsigned char*>(PoolAllocate(header + bytes.size() + 1));
    if (header == 1) {
        block[0] = static_cast<unsigned char>(bytes.size());
    } else {
        block[0] = 0xFF;
        const uint32_t length = static_cast<uint32_t>(bytes.size());
        std::memcpy(block + 1, &length, 4);
    }
    std::memcpy(block + header, bytes.data(), bytes.size());
    block[header + bytes.size()] = 0;
    m_Block = block;
}

std::string_view CNodeName::View() const {
    if (!m_Block)
        return {};
    if (m_Block[0] < 0xFF)
        return {reinterpret_cast<const char*>(m_Block + 1), m_Block[0]};
    uint32_t length;
    // The length sits at offset 1, unaligned for a uint32_t, hence the copy.
    std::memcpy(&length, m_Block + 1, 4);
    return {reinterpret_cast<const char*>(m_Block + 5), length};
}

const char* CNodeName::CStr() const {
    return m_Block ? View().data() : "";
}

QString CNodeName::ToQString() const {
    return platform::NameToQString(View());
}

void CNodeName::Release() noexcept {
    if (!m_Block)
        return;
    PoolFree(m_Block, BlockSize(m_Block));
    m_Block = nullptr;
}

} // namespace model
