#pragma once
// Dialog units: the templates give sizes in units of the dialog font (a
// quarter of its average character width across, an eighth of its height
// down). A dialog built with Qt layouts uses them for its template size, which
// is its minimum size, so that the window is as roomy as the template was.
#include <QSize>

class QWidget;

// width x height dialog units in pixels for widget's font.
QSize DialogUnitsToPixels(const QWidget* widget, int width, int height);
