#pragma once
// The private drag format of one process: folders and files dragged between
// the program's own windows travel under a MIME type that names this process
// ("application/x-velmorak_<pid>", from "VELMORAK" and the process id), so a
// drop from another instance (whose nodes are not ours) is never taken for one.
// A drop target still checks every node the payload names against the live tree.
#include <QString>

namespace platform {

// Registered once by start-up; the same text on every later call.
QString RegisterPrivateDragFormat();
// The registered format; empty before start-up registered it.
QString PrivateDragFormat();

} // namespace platform
