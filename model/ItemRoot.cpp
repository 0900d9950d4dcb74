#include "ItemRoot.h"

#include "ItemFolder.h"
#include "NodePool.h"

CItemRoot::CItemRoot() = default;

CItemRoot::CItemRoot(std::string_view path)
    : m_RootFolder(new CItemFolder(0, path, this, 0, nullptr, nullptr)) {}

CItemRoot::~CItemRoot() {
    // The whole tree goes at once: its memory goes back to the system.
    model::CPoolRelease release;
    delete m_RootFolder;
}
