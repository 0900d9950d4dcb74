#pragma once
// One update check: the version document fetched over HTTP(S), read into the
// newest version (numbers, date, size, note lines) and the past versions
// (newest first), and compared with the running program's version.
//
// The document is UTF-16LE text after a two-byte mark, read by plain
// substring search (tags and attribute names exact, values between single
// quotes, texts as they stand):
//   <MostRecent Major='2' Minor='9' Revision='6'>
//     <Date>2014/01/03</Date><Size>1.2MB</Size><Data>note</Data>...
//   </MostRecent>
//   <Recent Major='2' Minor='9' Revision='5'> ... </Recent> ...
//
// The fetch is bounded: it gives up after m_TimeoutMs and when the reply
// grows beyond m_MaxBytes, follows redirects only as far as it would go
// without them (never from https to http), and asks only for an http or https
// address. Check runs on a worker thread (its own event loop); nothing else
// touches the object until it has returned.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>

class QUrl;

class CVerHistory {
public:
    CVerHistory() = default;
    virtual ~CVerHistory() = default;

    QString GetVersionText() const; // "%d.%d.%d"
    QString GetSizeText() const;    // m_Size, or "不明" when it is empty

    int m_Major = 0;
    int m_Minor = 0;
    int m_Revision = 0;
    QString m_Size;
    QString m_Date;
    QStringList m_Notes;
};

class CVerCheck {
public:
    explicit CVerCheck(const QString& url = QString());
    virtual ~CVerCheck();
    CVerCheck(const CVerCheck&) = delete;
    CVerCheck& operator=(const CVerCheck&) = delete;

    // Fetches url and reads the document: 1 when it was fetched (status 200)
    // and its newest version read, or it was empty (version 0.0.0); 0 when the
    // request failed, timed out, grew too large, answered anything but 200,
    // or lacked a part of the newest version. An empty address fails without
    // a request.
    int Check(const QString& url);
    // Reads a fetched body (its first two bytes are the byte-order mark):
    // what Check does after the fetch.
    int ParseBody(const QByteArray& body);
    // Reads the document text; 1 when the newest version's block is whole.
    int Parse(const QString& text);

    // Sorts m_HistoryKeys newest first.
    virtual void SortHistory();
    // 1 when the newest version read is greater than version ("a.b.c"; a
    // missing part is 0), comparing the three numbers in turn.
    int IsNewerThan(const QString& version) const;
    QString GetVersionText() const;
    QString GetSizeText() const;
    QString GetDate() const { return m_Date; }
    // The past version of a key of m_HistoryKeys; null when there is none.
    const CVerHistory* FindHistory(const QString& key) const;

    QString m_URL;
    int m_Major = 0;
    int m_Minor = 0;
    int m_Revision = 0;
    QString m_Size;
    QString m_Date;
    QStringList m_Notes;
    // "%03d%03d%03d" of a past version's numbers -> that version.
    std::map<QString, std::unique_ptr<CVerHistory>> m_History;
    QStringList m_HistoryKeys; // newest first after SortHistory; a key may repeat

    // Bounds of the fetch.
    int m_TimeoutMs = 15000;
    qint64 m_MaxBytes = 1 << 20;
    // "Velmorak <version>", made with the object (on the UI thread).
    QString m_UserAgent;
};

// What one fetch held in memory: the most the reply had buffered beyond
// what was taken into the body, and all it received (what the network gave,
// which may be more than it buffered). Measured at every arrival of data.
struct CFetchStats {
    qint64 m_MostBuffered = 0;
    qint64 m_Received = 0;
};
// The fetch of Check: the body of a 200 answer to a GET of address, at most
// maxBytes; false for any other outcome. An answer that grows beyond maxBytes
// is given up as soon as it does, and the reply never buffers more than that.
bool FetchVersionDocument(const QUrl& address, const QString& userAgent, int timeoutMs, qint64 maxBytes,
                          QByteArray& body, CFetchStats* stats = nullptr);

// The request address of the program's update check: "lime/lime.cgi?velmorak_ver2_64"
// under the home-page address (string 32773, which ends in "/").
QString VersionCheckAddress();
