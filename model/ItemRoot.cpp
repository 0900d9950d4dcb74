#include "ItemRoot.h"

#include "ItemFolder.h"

CItemRoot::CItemRoot() = default;

CItemRoot::CItemRoot(std::string_view path)
    : m_RootFolder(new CItemFolder(0, path, this, 0, nullptr, nullptr)) {}

CItemRoot::~CItemRoot() {
    delete m_RootFolder;
}
