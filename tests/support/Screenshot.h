#pragma once
// Pictures of windows for a person to look at, never a pass/fail check: a
// picture is written only when VELMORAK_SHOTS names a folder (created when
// missing), as <folder>/<name>.png; a picture that cannot be written is
// reported and the test goes on. Header-only, for the QtTests.
#include <QDir>
#include <QImage>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QtGlobal>

namespace testshot {

// The folder the person running the tests named, or empty.
inline QString ShotFolder() {
    return qEnvironmentVariable("VELMORAK_SHOTS");
}

// Whether pictures are wanted (for pictures that take work to compose).
inline bool Wanted() {
    return !ShotFolder().isEmpty();
}

inline void SaveShot(const QImage& image, const QString& name) {
    const QString folder = ShotFolder();
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!QDir().mkpath(folder) || !image.save(path))
        qWarning("picture not written: %s", qPrintable(path));
}

inline void SaveShot(QWidget* widget, const QString& name) {
    if (Wanted())
        SaveShot(widget->grab().toImage(), name);
}

// The picture of widget after settleMs of events, for what the window system
// lays out or paints later; when no picture is wanted there is no wait either.
inline void SaveShot(QWidget* widget, const QString& name, int settleMs) {
    if (!Wanted())
        return;
    QTest::qWait(settleMs);
    SaveShot(widget->grab().toImage(), name);
}

} // namespace testshot
