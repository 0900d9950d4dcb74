// CVerCheck::Check: the bounded HTTP(S) GET of the version document on the
// calling thread, with an event loop of its own.
#include "options/VerCheck.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace {

constexpr int kMostRedirects = 5;

// The system's proxy settings for this manager alone (the environment's
// http_proxy and no_proxy on Linux), so that the check goes out the way the
// user's other programs do, without changing the process-wide proxy factory.
class CSystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

} // namespace

bool FetchVersionDocument(const QUrl& url, const QString& userAgent, int timeoutMs, qint64 maxBytes,
                          QByteArray& body, CFetchStats* stats) {
    QNetworkAccessManager manager;
    manager.setProxyFactory(new CSystemProxyFactory);
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setMaximumRedirectsAllowed(kMostRedirects);
    request.setTransferTimeout(timeoutMs);

    QNetworkReply* reply = manager.get(request);
    // Unbounded by default: a server that streams for ever would fill the
    // reply's buffer faster than the body below takes it, far beyond the
    // limit, before the first readyRead ran. Bounded, the network thread
    // stops reading while the buffer is full.
    reply->setReadBufferSize(maxBytes);
    bool overflow = false;
    bool timedOut = false;
    auto tooLarge = [&] {
        overflow = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            tooLarge();
    });
    const auto measure = [&] {
        if (stats)
            stats->m_MostBuffered = std::max(stats->m_MostBuffered, reply->bytesAvailable());
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        if (stats)
            stats->m_Received = std::max(stats->m_Received, received);
        measure();
        if (received > maxBytes)
            tooLarge();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        measure();
        body += reply->read(maxBytes + 1 - body.size());
        if (body.size() > maxBytes)
            tooLarge();
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The whole check, not only each silence, has its time: a server that
    // trickles a byte now and then is given up as well.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    if (!overflow && !timedOut && reply->error() == QNetworkReply::NoError) {
        body += reply->read(maxBytes + 1 - body.size());
        overflow = body.size() > maxBytes;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !overflow && !timedOut && reply->error() == QNetworkReply::NoError && status == 200;
    delete reply;
    return ok;
}

int CVerCheck::Check(const QString& url) {
    m_URL = url;
    if (url.isEmpty())
        return 0;
    // Only a web address is asked; anything else (a file, another scheme) is
    // not fetched at all.
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return 0;
    QByteArray body;
    if (!FetchVersionDocument(address, m_UserAgent, m_TimeoutMs, m_MaxBytes, body))
        return 0;
    return ParseBody(body);
}
