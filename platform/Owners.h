#pragma once
// uid -> user name, cached per uid for the whole process, safe from any thread.
#include <QString>
#include <cstdint>

namespace platform {

// The user name of uid, or the decimal uid when the system has no name for it.
QString UserNameOfUid(uint32_t uid);

} // namespace platform
