#pragma once
// Mapping or disconnecting a network drive from a window: the job
// (platform/NetworkMount.h) runs on its worker while the window's events go
// on; a box with the waiting text and キャンセル shows when it takes longer
// than a moment; what the server asks is asked in our own dialogs (the
// password in CMountPasswordDlg, a question in a box with the server's
// choices). キャンセル gives up at once; a server that does not let go keeps
// only the job's own thread.
#include "platform/NetworkMount.h"

#include <QString>

class QWidget;

// How long the job may run before its waiting box shows.
inline constexpr int kNetworkJobBoxDelayMs = 500;

platform::CMountOutcome RunNetworkJob(QWidget* owner, platform::CNetworkMountJob::Kind kind,
                                      const QString& target, const QString& waitingText);
