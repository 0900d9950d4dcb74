#pragma once
// Private window messages: a message number and two parameters sent or posted
// to a window object and handled there by the member function the window mapped
// to that number. Numbers are per receiving window class (framework/
// UserMessages.h lists them), so two classes may give one number two meanings.
//
//   CMainFrame::CMainFrame() {
//       MapMessage(this, UWM_SHOW_FOLDER, &CMainFrame::OnShowFolder);
//   }
//   LRESULT CMainFrame::OnShowFolder(WPARAM from, LPARAM folder);
//
//   PostWindowMessage(frame, UWM_ANALYSIS_DONE);                 // queued
//   SendWindowMessage(frame, UWM_DISK_SPACE_INFO, 0, ToLParam(values)); // waits
//
// Threads: mapping is done on the window's own (UI) thread. Posting is safe from
// any thread and always queued: the handler runs later on the window's thread.
// Sending runs the handler at once when the caller is on the window's thread;
// from any other thread it queues the message and blocks until the handler has
// returned, and returns its result. A window that is destroyed before it handled
// a message drops it: a post is lost, a blocked sender wakes up with 0. So a
// worker never touches the widget itself, and the UI thread must never wait for
// a worker that may be sending to it (the send would never be handled).
#include <QObject>
#include <cstdint>
#include <functional>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr unsigned WM_USER = 0x0400;

using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;

// Maps message to handler on window, replacing an earlier mapping of the same
// number. The mapping lives as long as the window.
void MapMessage(QObject* window, unsigned message, MessageHandler handler);

template <class T> void MapMessage(T* window, unsigned message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
    MapMessage(static_cast<QObject*>(window), message,
               [window, handler](WPARAM w, LPARAM l) { return (window->*handler)(w, l); });
}

// Whether window has a handler for message. UI thread.
bool HasMessageHandler(const QObject* window, unsigned message);

// Queues the message for window. false when window has no mapped messages (never
// mapped, or destroyed): nothing was queued.
bool PostWindowMessage(const QObject* window, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

// Runs the handler and returns its result; 0 when window has no handler for the
// message or is destroyed before it could handle it.
LRESULT SendWindowMessage(const QObject* window, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

// Pointers travel in the parameters, cast to and from LPARAM here alone.
template <class T> LPARAM ToLParam(T* pointer) {
    return reinterpret_cast<LPARAM>(pointer);
}
template <class T> T* FromLParam(LPARAM lParam) {
    return reinterpret_cast<T*>(lParam);
}
