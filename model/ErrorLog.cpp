/*
 * Formats events as timestamped lines and appends them to the log file. WriteErrorLog builds the
 * event text and passes it to WriteLog, which adds the time, encodes the line and writes it under
 * a process-wide lock. The g_LogEnabled switch is tested only in WriteErrorLog; a direct WriteLog
 * call needs just a path.
 */
#include "ErrorLog.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

QString g_LogPath;
int g_LogEnabled = 0;

namespace {
std::mutex g_LogLock;
}

void WriteErrorLog(const QString& message, const QString& path, int step, unsigned errorNumber) {
    if (!g_LogEnabled || message.isEmpty())
        return;
    // Concatenated, not QString::arg: a path may hold "%1" of its own.
    QString event;
    if (errorNumber != 0)
        event = QString::number(errorNumber) + QLatin1Char(':');
    // Error 2, message "open", path "/a" and step 3 give "2:open(/a)[globalhelper,3]".
    event += message + QLatin1Char('(') + path + QStringLiteral(")[globalhelper,") + QString::number(step) +
             QLatin1Char(']');
    WriteLog(event);
}

void WriteLog(const QString& text) {
    if (g_LogPath.isEmpty())
        return;
    const QByteArray line = platform::EncodeText(FormatTimeT(std::time(nullptr)) + QLatin1Char(' ') + text +
                                                     QStringLiteral("\r\n"),
                                                 platform::CodePage::Cp932);
    const QByteArray file = g_LogPath.toLocal8Bit();
    // Held across the whole write loop, since one line may take several write calls and another
    // thread's bytes could otherwise land between them.
    std::lock_guard<std::mutex> guard(g_LogLock);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return; // a log that cannot be opened loses the line, silently
    const char* p = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        // Any other error, or no progress, gives up on the rest of the line instead of looping for
        // ever.
        if (n <= 0)
            break;
        p += n;
        left -= n;
    }
    ::close(fd);
}

QString GetErrorText(int errorNumber) {
    if (errorNumber == 0)
        return QString();
    char buffer[256];
    // GNU strerror_r returns the text, which may or may not be in buffer.
    const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

QString FormatTimeT(std::time_t t) {
    struct tm local {};
    if (!localtime_r(&t, &local))
        return QString();
    char buffer[128];
    const size_t n = std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M:%S", &local);
    // strftime returns 0 when the text does not fit, and the buffer's contents are then
    // unspecified, so they are not used.
    return n ? QString::fromLatin1(buffer, static_cast<qsizetype>(n)) : QString();
}
