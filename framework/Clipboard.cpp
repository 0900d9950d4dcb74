#include "framework/Clipboard.h"

#include "platform/NameBytes.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

bool HaveGuiApp() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

int CopyTextToClipboard(const QString& text) {
    if (text.isEmpty() || !HaveGuiApp())
        return 0;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return 0;
    clipboard->setText(platform::DisplayText(text)); // as the lists show a name
    return 1;
}

int CopyLinesToClipboard(const QStringList& lines) {
    if (lines.isEmpty())
        return 0;
    // A line stays one line whatever names it holds (their line breaks and
    // other control characters become symbols); the tabs between columns stay.
    if (lines.size() == 1)
        return CopyTextToClipboard(platform::DisplayName(lines.front(), true));
    QString text;
    for (const QString& line : lines) {
        text += platform::DisplayName(line, true);
        text += QLatin1String("\r\n");
    }
    return CopyTextToClipboard(text);
}
