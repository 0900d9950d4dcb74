/*
 * Turns a drop's URLs into program paths, skipping those that are not local or have an empty path.
 */
#include "options/DroppedPaths.h"

#include "platform/NameBytes.h"

#include <QMimeData>
#include <QUrl>

QStringList DroppedLocalPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // The fully encoded path is plain ASCII, so toLatin1 loses nothing and decoding restores
        // the raw bytes.
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!bytes.isEmpty())
            paths.append(platform::NameToQString(bytes.toStdString()));
    }
    return paths;
}
