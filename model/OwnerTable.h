#pragma once
// Owners are interned: a node keeps a 4-byte id, the text lives once per process.
// Id 0 is the empty owner (not collected, or the lookup failed).
#include <QString>
#include <cstdint>

namespace model {

uint32_t InternOwner(const QString& owner);
QString OwnerText(uint32_t id);
// The interned user name of a uid (platform::UserNameOfUid), cached.
uint32_t OwnerIdOfUid(uint32_t uid);

} // namespace model
