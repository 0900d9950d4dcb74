#include "platform/DragFormat.h"

#include <unistd.h>

namespace platform {

namespace {
QString g_DragFormat; // written once on the UI thread at start-up
}

QString RegisterPrivateDragFormat() {
    if (g_DragFormat.isEmpty())
        g_DragFormat = QStringLiteral("application/x-%1_%2").arg(QStringLiteral("velmorak")).arg(getpid());
    return g_DragFormat;
}

QString PrivateDragFormat() {
    return g_DragFormat;
}

} // namespace platform
