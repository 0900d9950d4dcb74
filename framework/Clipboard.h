#pragma once
// Text for the clipboard, as the copy commands of every view and window put it
// there. UI thread only. Results are int 0/1 as the callers' BOOL.
#include <QString>
#include <QStringList>

// 0 for an empty text or when there is no clipboard (no QGuiApplication).
int CopyTextToClipboard(const QString& text);
// One line goes alone; two or more are each followed by "\r\n" (the last too),
// the line end that every program the rows may be pasted into reads. Each line as
// platform::DisplayName shows it, its tabs kept, so a name with a line break
// stays on its line. 0 for no lines.
int CopyLinesToClipboard(const QStringList& lines);
