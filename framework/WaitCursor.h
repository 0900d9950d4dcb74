#pragma once
// The wait cursor for as long as the object lives, around work that holds up
// the UI thread (an export, a long sort).
//
//   { CWaitCursor wait; text.ExportRnk(...); }
#include <QApplication>

class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
