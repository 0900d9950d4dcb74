// The update check against a local HTTP server on 127.0.0.1 in this process
// (a version document, 404, an empty answer, a stalled answer that times out,
// an oversized answer with and without its length), behind the waiting
// dialog; the update dialog's texts, bullets, past versions, size and links;
// and the main window's two checks, manual and at start-up. Pictures when
// VELMORAK_SHOTS is set.
#include "support/DialogDriver.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

#include "app/FolderStatusBar.h"
#include "framework/DialogControls.h"
#include "framework/UserMessages.h"
#include "options/NoVersionUpDlg.h"
#include "options/VerCheck.h"
#include "options/VersionCheckDlg.h"
#include "options/VersionUpDlg.h"
#include "res/CommandIds.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>
#include <QThread>
#include <atomic>
#include <memory>

using namespace dialogdriver;

namespace {

// Encodes the text as UTF-16 with the low byte first, behind the byte order mark FF FE. The
// character 速, U+901F, becomes the bytes 1F 90. A QString already holds UTF-16 units, so a
// surrogate pair passes through as two units and the result is 2 + 2 * size bytes long.
QByteArray Utf16Document(const QString& text) {
    QByteArray body("\xFF\xFE", 2);
    for (QChar c : text) {
        body.append(char(c.unicode() & 0xFF));
        body.append(char(c.unicode() >> 8));
    }
    return body;
}

// Builds a version document whose newest entry is newest.0.0, so "3" gives 3.0.0 and "2" gives
// 2.0.0. The past versions stand out of order (2.9.1, 2.9.5, 2.9.3) so that sorting shows in the
// results. 2.9.5 has an empty size and no note, and the notes of the newest version hold one web
// address and one file address.
QString Document(const QString& newest) {
    return QStringLiteral(
               "<Velmorak><MostRecent Major='%1' Minor='0' Revision='0'>"
               "<Date>2024/05/01</Date><Size>3.2MB</Size>"
               "<Data>速度を改善しました https://velmorak.example.org/news を参照</Data>"
               "<Data>file:///etc/passwd は開きません</Data></MostRecent>"
               "<Recent Major='2' Minor='9' Revision='1'><Date>2023/01/01</Date><Size>1MB</Size>"
               "<Data>古い</Data></Recent>"
               "<Recent Major='2' Minor='9' Revision='5'><Date>2023/12/01</Date><Size></Size></Recent>"
               "<Recent Major='2' Minor='9' Revision='3'><Date>2023/06/01</Date><Size>2MB</Size></Recent>"
               "</Velmorak>")
        .arg(newest);
}

// Answers every request as its mode says, on the test's own thread.
class CTestServer : public QTcpServer {
public:
    // The two oversized modes differ in what the client can know: with a Content-Length it can
    // refuse from the header, without one it has to count the bytes as they arrive.
    enum class Mode { Document, NotFound, Empty, Stall, Oversized, OversizedUnannounced };

    // Port 0 lets the system pick a free port, so test programs running side by side do not
    // collide. Url() reads the chosen port afterwards and is meaningful once listen() has
    // succeeded.
    CTestServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, &CTestServer::OnConnection);
    }
    QString Url() const {
        return QStringLiteral("http://127.0.0.1:%1/lime/lime.cgi?velmorak_ver2_64").arg(serverPort());
    }

    // The mode and the body are read when a request is answered, not when the server is made, so a
    // test can change them between two checks.
    Mode m_Mode = Mode::Document;
    QByteArray m_Body;
    // The header of the last complete request. It is stored before the answer is chosen, so it can
    // be examined in the stalled mode too.
    QByteArray m_Request;

private:
    void OnConnection() {
        // One newConnection signal can stand for several waiting connections, so the queue is
        // emptied here.
        while (QTcpSocket* socket = nextPendingConnection()) {
            socket->setParent(this);
            // A request may arrive in pieces. This buffer belongs to one connection, and the
            // lambda's shared pointer keeps it alive between the readyRead signals.
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
                *request += socket->readAll();
                // The blank line ends the header. A GET carries no body, so nothing more has to be
                // awaited.
                if (!request->contains("\r\n\r\n"))
                    return;
                m_Request = *request;
                Answer(socket);
            });
        }
    }
    void Answer(QTcpSocket* socket) {
        // Sends one complete answer and closes. disconnectFromHost() lets the queued bytes go out
        // first, so a large body is not cut off. When length is false, the closed connection is
        // the only mark of the body's end.
        auto reply = [socket](const QByteArray& status, const QByteArray& body, bool length = true) {
            QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
            if (length)
                head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
            socket->write(head + "\r\n" + body);
            socket->disconnectFromHost();
        };
        switch (m_Mode) {
        case Mode::Document:
            reply("200 OK", m_Body);
            break;
        case Mode::NotFound:
            reply("404 Not Found", "<html>Not Found</html>");
            break;
        case Mode::Empty:
            reply("200 OK", QByteArray());
            break;
        case Mode::Stall:
            break; // accepted, read, never answered
        case Mode::Oversized:
            // 200 * 1024 is 204,800 bytes, above the 65,536 that checkAgainstALocalServer allows.
            reply("200 OK", QByteArray(200 * 1024, 'x'));
            break;
        case Mode::OversizedUnannounced:
            // The answer begins with a whole document naming 9.0.0. If the part below the cap were
            // parsed in spite of the refusal, the version would come out as 9.0.0 and not as the
            // expected 0.0.0.
            reply("200 OK", Utf16Document(Document("9")) + QByteArray(200 * 1024, ' '), false);
            break;
        }
    }
};

// Answers with a chunked body that never ends, from a thread of its own, so
// that it sends as fast as the reader takes the data in: a server that
// streams for ever.
class CEndlessServer : public QThread {
public:
    // Waits until run() has opened the port and stored its number, so Url() can be used as soon as
    // the object exists.
    CEndlessServer() {
        start();
        m_Ready.acquire();
    }
    // Ends the event loop and waits for the thread, because run() uses the members of this object
    // and they must outlive it.
    ~CEndlessServer() override {
        quit();
        wait();
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/lime/lime.cgi").arg(m_Port.load()); }
    qint64 Sent() const { return m_Sent.load(); }

protected:
    // The server is created here and not in the constructor: its sockets then belong to this
    // thread, and their signals are handled by the exec() below.
    void run() override {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_Port = server.serverPort();
        // The length line of a chunk is hexadecimal: 10000 means 65,536 bytes. With that line and
        // the closing line break a chunk takes 7 + 65,536 + 2 = 65,545 bytes.
        const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n";
        QObject::connect(&server, &QTcpServer::newConnection, [&server, chunk, this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // Tops up the socket's write buffer to about 1 MiB, which is 16 chunks when it
                // starts empty. The limit keeps memory bounded when the reader is slow, and the
                // state check ends the loop once the reader has hung up.
                const auto fill = [socket, chunk, this] {
                    while (socket->state() == QAbstractSocket::ConnectedState &&
                           socket->bytesToWrite() < (1 << 20)) {
                        socket->write(chunk);
                        m_Sent += chunk.size();
                    }
                };
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, fill] {
                    // readyRead can come again for the rest of the request. The property makes
                    // sure that the status line and headers go out once per connection, since a
                    // second set would break the chunked stream.
                    if (socket->property("answering").toBool())
                        return;
                    socket->setProperty("answering", true);
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n");
                    fill();
                });
                // Whenever some bytes have left, the buffer is filled again. This keeps the stream
                // going without a timer or a blocking loop.
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, fill);
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Released after the port is stored and the signal connected; any earlier and the
        // constructor could return while Url() still gave port 0.
        m_Ready.release();
        exec();
    }

private:
    QSemaphore m_Ready;
    // Written by the server's thread and read by the test's thread, hence atomic.
    std::atomic<quint16> m_Port{0};
    std::atomic<qint64> m_Sent{0};
};

// Records what the desktop was asked to open.
class CUrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> m_Opened;
public slots:
    // Has to be a slot, because QDesktopServices calls its handler by name.
    void open(const QUrl& url) { m_Opened << url; }
};

// Fills a check from text alone, without an address or a request. The caller owns the returned
// object; the dialogs are handed a plain pointer, so it has to outlive them.
CVerCheck* ParsedCheck(const QString& document) {
    auto* check = new CVerCheck;
    check->Parse(document);
    return check;
}

} // namespace

class TestVersionCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void checkAgainstALocalServer_data();
    void checkAgainstALocalServer();
    void endlessAnswerIsRefusedAtItsCap();
    void waitingDialogIgnoresEscWhileItRuns();
    void updateDialogShowsTheNewestAndThePast();
    void updateDialogOpensOnlyWebAddresses();
    void updateDialogKeepsItsSize();
    void noUpdateDialogShowsTheHistory();
    void mainWindowChecks();

private:
    testenv::ScopedEnv m_Env;
};

void TestVersionCheck::initTestCase() {
    // The local server is asked directly, whatever proxy the machine names.
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        m_Env.Unset(name);
    // This version appears in the User-Agent that the requests are checked for, and it is the one
    // mainWindowChecks treats as up to date.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.9.5"));
}

// Being accepted is about the fetch, not about the content: an empty answer counts as a success
// and leaves the version at 0.0.0, while a 404 fails with the same version. The mode travels as an
// int, which QFETCH knows without a registration.
void TestVersionCheck::checkAgainstALocalServer_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("version");
    QTest::newRow("version document") << int(CTestServer::Mode::Document) << true << "3.0.0";
    QTest::newRow("404") << int(CTestServer::Mode::NotFound) << false << "0.0.0";
    QTest::newRow("empty answer") << int(CTestServer::Mode::Empty) << true << "0.0.0";
    QTest::newRow("stalled answer") << int(CTestServer::Mode::Stall) << false << "0.0.0";
    QTest::newRow("oversized") << int(CTestServer::Mode::Oversized) << false << "0.0.0";
    QTest::newRow("oversized without a length")
        << int(CTestServer::Mode::OversizedUnannounced) << false << "0.0.0";
}

void TestVersionCheck::checkAgainstALocalServer() {
    QFETCH(int, mode);
    QFETCH(bool, accepted);
    QFETCH(QString, version);
    CTestServer server;
    QVERIFY(server.isListening());
    server.m_Mode = CTestServer::Mode(mode);
    server.m_Body = Utf16Document(Document(QStringLiteral("3")));
    CVerCheck check(server.Url());
    // Short limits, set before the dialog starts the check: the stalled answer ends after 400 ms,
    // and both oversized bodies exceed 64 KB.
    check.m_TimeoutMs = 400;
    check.m_MaxBytes = 64 * 1024;
    CVersionCheckDlg dlg;
    dlg.m_pCheck = &check;
    QElapsedTimer clock;
    clock.start();
    // The server shares this thread, so it can accept and answer only while exec() runs the event
    // loop.
    QCOMPARE(dlg.exec() == QDialog::Accepted, accepted);
    QVERIFY2(clock.elapsed() < 10000, "the check must give up on its own");
    QCOMPARE(check.GetVersionText(), version);
    // The request: a GET of the address, with the program's name and version.
    QVERIFY(server.m_Request.startsWith("GET /lime/lime.cgi?velmorak_ver2_64 HTTP/1.1\r\n"));
    QVERIFY(server.m_Request.contains("User-Agent: Velmorak 2.9.5\r\n"));
    if (accepted && mode == int(CTestServer::Mode::Document)) {
        // The keys join major, minor and revision with three digits each: 2.9.5 becomes 002009005.
        // Padded like this, text order equals version order. They come newest first whatever their
        // order in the document, and the newest version itself is not among them.
        QCOMPARE(check.m_HistoryKeys, (QStringList{"002009005", "002009003", "002009001"}));
        QVERIFY(check.IsNewerThan(QStringLiteral("2.9.5")));
    }
}

// A server that streams for ever is refused once the answer passes the cap,
// and the reply never held more than that meanwhile.
void TestVersionCheck::endlessAnswerIsRefusedAtItsCap() {
    // This server sends from its own thread, so the stream does not depend on when the test's
    // thread handles events.
    CEndlessServer server;
    constexpr qint64 kCap = 1 << 20;
    QByteArray body;
    CFetchStats stats;
    QElapsedTimer clock;
    clock.start();
    // The time limit is 30 seconds, but the test demands an end within 20. A refusal in that time
    // therefore cannot come from the timeout.
    QVERIFY(!FetchVersionDocument(QUrl(server.Url()), QStringLiteral("Velmorak 2.9.5"), 30000, kCap, body,
                                  &stats));
    QVERIFY2(clock.elapsed() < 20000, "refused for its size, not for its time");
    QVERIFY(stats.m_Received > kCap);
    // One byte beyond the cap is enough to know that an answer is too long, so the body may hold
    // up to 1,048,577 bytes.
    QVERIFY(body.size() <= kCap + 1);
    QVERIFY2(stats.m_MostBuffered <= kCap,
             qPrintable(QStringLiteral("%1 bytes buffered").arg(stats.m_MostBuffered)));
}

void TestVersionCheck::waitingDialogIgnoresEscWhileItRuns() {
    CTestServer server;
    server.m_Mode = CTestServer::Mode::Stall;
    CVerCheck check(server.Url());
    // Long enough for the key presses and the picture below to happen while the stalled answer is
    // still awaited.
    check.m_TimeoutMs = 1500;
    CVersionCheckDlg dlg;
    dlg.m_pCheck = &check;
    // Without this flag the test could pass although the lambda, and with it the checks inside,
    // had not run.
    bool seen = false;
    WhenModal<CVersionCheckDlg>(
        [](CVersionCheckDlg* d) {
            QVERIFY(d->IsRunning());
            // Escape, Return, reject() and close() are four ways that could end a dialog. While
            // the check runs, all of them must leave it open.
            QTest::keyClick(d, Qt::Key_Escape);
            QTest::keyClick(d, Qt::Key_Return);
            d->reject();
            d->close();
            QVERIFY(d->isVisible());
            testshot::SaveShot(d, QStringLiteral("version_check_waiting"));
        },
        &seen);
    // The dialog ends itself when the request times out, and reports the failed check as Rejected.
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QVERIFY(seen);
    QVERIFY(!dlg.IsRunning());
    // No address: a failure without a request.
    CVerCheck none;
    CVersionCheckDlg empty;
    empty.m_pCheck = &none;
    QCOMPARE(empty.exec(), int(QDialog::Rejected));
}

void TestVersionCheck::updateDialogShowsTheNewestAndThePast() {
    std::unique_ptr<CVerCheck> check(ParsedCheck(Document(QStringLiteral("3"))));
    CVersionUpDlg dlg;
    dlg.m_pCheck = check.get();
    WhenModal<CVersionUpDlg>([](CVersionUpDlg* d) {
        // Fetched once and read again after each step of the arrows, so the test relies on the
        // dialog refilling this document and not putting another in its place.
        QTextDocument* doc = d->Notes()->document();
        // Three header lines, the two notes bulleted, an empty last line without one.
        QCOMPARE(doc->blockCount(), 6);
        QCOMPARE(doc->findBlockByNumber(0).text(), QStringLiteral("【バージョン】3.0.0"));
        QCOMPARE(doc->findBlockByNumber(1).text(), QStringLiteral("【更  新  日】2024/05/01"));
        QCOMPARE(doc->findBlockByNumber(2).text(), QStringLiteral("【サ  イ  ズ】3.2MB"));
        for (int b : {0, 1, 2, 5})
            QVERIFY2(!doc->findBlockByNumber(b).textList(), qPrintable(QString::number(b)));
        for (int b : {3, 4}) {
            QTextList* list = doc->findBlockByNumber(b).textList();
            QVERIFY(list);
            QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
        }
        QVERIFY(doc->findBlockByNumber(5).text().isEmpty());
        auto* spin = FindControl<QSpinBox>(d, CVersionUpDlg::IDC_SPIN);
        auto* position = FindControl<QLineEdit>(d, CVersionUpDlg::IDC_POSITION);
        QVERIFY(spin->isEnabled());
        QCOMPARE(position->text(), QStringLiteral("最新"));
        testshot::SaveShot(d, QStringLiteral("version_up_newest"));
        // Kept to prove later that going back to the newest version also restores the background,
        // which is grey for past versions.
        const QColor newest = d->Notes()->palette().color(QPalette::Base);
        // The down arrow goes back in time: 1個前 is 2.9.5, whose size is unknown.
        const QStringList shown{QStringLiteral("1個前"), QStringLiteral("2個前"), QStringLiteral("3個前")};
        const QStringList versions{"2.9.5", "2.9.3", "2.9.1"};
        for (int i = 0; i < 3; ++i) {
            // Position 0 is the newest version and each step down adds one: the first press gives
            // position 1, shown as 1個前 with version 2.9.5.
            QTest::keyClick(spin, Qt::Key_Down);
            QCOMPARE(d->Position(), i + 1);
            QCOMPARE(position->text(), shown[i]);
            QCOMPARE(doc->findBlockByNumber(0).text(), QStringLiteral("【バージョン】") + versions[i]);
            QCOMPARE(d->Notes()->palette().color(QPalette::Base), QColor(192, 192, 192));
        }
        QCOMPARE(doc->findBlockByNumber(3).textList() != nullptr, true); // 2.9.1 has a note
        QTest::keyClick(spin, Qt::Key_Down);                             // no older one
        // The position stops at the number of past versions. Two steps up from 3 then lead to 1,
        // which is 2.9.5 again.
        QCOMPARE(d->Position(), 3);
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(position->text(), QStringLiteral("1個前"));
        // An empty size in the document is shown as unknown and does not leave the line blank.
        QCOMPARE(doc->findBlockByNumber(2).text(), QStringLiteral("【サ  イ  ズ】不明"));
        testshot::SaveShot(d, QStringLiteral("version_up_past"));
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(position->text(), QStringLiteral("最新"));
        QCOMPARE(d->Notes()->palette().color(QPalette::Base), newest);
        d->accept();
    });
    dlg.exec();

    // Without past versions the up-down control is off and stays on 最新.
    std::unique_ptr<CVerCheck> alone(
        ParsedCheck(QStringLiteral("<MostRecent Major='3' Minor='0' Revision='0'><Date>d</Date><Size></Size>"
                                   "</MostRecent>")));
    // This document has no enclosing element and no past versions; the MostRecent element alone is
    // enough for Parse.
    CVersionUpDlg single;
    single.m_pCheck = alone.get();
    WhenModal<CVersionUpDlg>([](CVersionUpDlg* d) {
        QVERIFY(!FindControl<QSpinBox>(d, CVersionUpDlg::IDC_SPIN)->isEnabled());
        QCOMPARE(FindControl<QLineEdit>(d, CVersionUpDlg::IDC_POSITION)->text(), QStringLiteral("最新"));
        // Three header lines, no notes and the empty last line make 4 blocks, against 6 with two
        // notes.
        QCOMPARE(d->Notes()->document()->blockCount(), 4);
        d->accept();
    });
    single.exec();
}

void TestVersionCheck::updateDialogOpensOnlyWebAddresses() {
    // Takes over the listed schemes, so that no browser or mail program starts and a wrongly
    // opened file or mail address would show up in the list. The handlers are removed at the end,
    // because the recorder lives only as long as this function.
    CUrlRecorder recorder;
    for (const char* scheme : {"http", "https", "file", "ftp", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    std::unique_ptr<CVerCheck> check(ParsedCheck(Document(QStringLiteral("3"))));
    CVersionUpDlg dlg;
    dlg.m_pCheck = check.get();
    // Shown without exec(), so the test can go on working with the dialog directly.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Only the web address in the notes is a link.
    QStringList anchors;
    // A link is a property of a text fragment, so each block is searched fragment by fragment. The
    // file address in the second note must have stayed plain text.
    for (QTextBlock b = dlg.Notes()->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                anchors << it.fragment().charFormat().anchorHref();
    QCOMPARE(anchors, QStringList{QStringLiteral("https://velmorak.example.org/news")});
    for (const char* url : {"https://velmorak.example.org/news", "http://example.org/a", "file:///etc/passwd",
                            "ftp://example.org/x", "mailto:a@example.org", "javascript:alert(1)"})
        emit dlg.Notes()->anchorClicked(QUrl(QString::fromLatin1(url)));
    // Emitting the signal by hand goes past the link detection and tests the filter behind it: of
    // six addresses, the http and https ones get through, in the order they were clicked.
    QCOMPARE(recorder.m_Opened,
             (QList<QUrl>{QUrl("https://velmorak.example.org/news"), QUrl("http://example.org/a")}));
    dlg.accept();
    for (const char* scheme : {"http", "https", "file", "ftp", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestVersionCheck::updateDialogKeepsItsSize() {
    // Both dialogs share this one settings object, which carries the size from the first to the
    // second.
    CIniData ini(nullptr);
    ini.SetDefaults();
    std::unique_ptr<CVerCheck> check(ParsedCheck(Document(QStringLiteral("3"))));
    QSize least;
    {
        CVersionUpDlg dlg(nullptr, &ini);
        dlg.m_pCheck = check.get();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        least = dlg.minimumSize();
        QVERIFY(!least.isEmpty());
        // With default settings the dialog opens at its minimum size. That size is measured and
        // not written down as numbers, since it can depend on fonts and style.
        QCOMPARE(dlg.size(), least);
        dlg.resize(least + QSize(120, 80));
        dlg.accept();
    }
    // Read after the first dialog is gone. With a minimum of 400 x 300, for example, the settings
    // would now hold 520 x 380.
    QCOMPARE(QSize(ini.m_VersionUpDlgWidth, ini.m_VersionUpDlgHeight), least + QSize(120, 80));
    {
        CVersionUpDlg dlg(nullptr, &ini);
        dlg.m_pCheck = check.get();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.size(), least + QSize(120, 80));
        dlg.resize(least - QSize(50, 50));
        QCOMPARE(dlg.size(), least); // never below the template
        dlg.accept();
    }
}

void TestVersionCheck::noUpdateDialogShowsTheHistory() {
    std::unique_ptr<CVerCheck> check(ParsedCheck(Document(QStringLiteral("2"))));
    CNoVersionUpDlg dlg;
    dlg.m_VersionCheck = check.get();
    bool historyShown = false;
    WhenModal<CNoVersionUpDlg>([&historyShown](CNoVersionUpDlg* d) {
        testshot::SaveShot(d, QStringLiteral("no_version_up"));
        // Has to be set up before the click: the history opens modally, and click() returns only
        // after it has been closed.
        WhenModal<CVersionUpDlg>([&historyShown](CVersionUpDlg* up) {
            historyShown =
                up->Notes()->document()->findBlockByNumber(0).text() == QStringLiteral("【バージョン】2.0.0");
            up->accept();
        });
        FindControl<QPushButton>(d, CNoVersionUpDlg::IDC_SHOW_HISTORY)->click();
        QVERIFY(d->isVisible()); // it stays behind the history
        d->accept();
    });
    dlg.exec();
    QVERIFY(historyShown);
}

void TestVersionCheck::mainWindowChecks() {
    std::unique_ptr<CIniData> ini = mainframe::MakeSettings();
    std::unique_ptr<CVelmorakApp> app;
    CMainFrame* frame = nullptr;
    QVERIFY(mainframe::ShowMainFrame(ini.get(), QString::fromStdString(testenv::RunFolder()), QSize(900, 600),
                                     app, frame, true));
    CTestServer server;
    // Set before the first check, so that both the menu command and the start-up message ask the
    // local server and not the default address.
    frame->m_VersionCheckUrl = server.Url();
    frame->m_VersionCheckTimeoutMs = 3000;
    // The default address is the home page's.
    QCOMPARE(VersionCheckAddress(),
             QStringLiteral("https://velmorak.example.org/lime/lime.cgi?velmorak_ver2_64"));

    // A newer version: the update information.
    server.m_Body = Utf16Document(Document(QStringLiteral("3")));
    QString newest;
    // Prepared before the command runs, because Execute() comes back only after the dialog has
    // closed. That is also why the text can be compared right after it.
    WhenModal<CVersionUpDlg>([&newest](CVersionUpDlg* d) {
        newest = d->Notes()->document()->findBlockByNumber(0).text();
        d->accept();
    });
    QVERIFY(frame->Router()->Execute(ID_HELP_CHECK_VERSION));
    QCOMPARE(newest, QStringLiteral("【バージョン】3.0.0"));

    // The same version: the menu's check says so in a dialog, start-up's in the status bar.
    server.m_Body = Utf16Document(Document(QStringLiteral("2"))
                                      .replace("Minor='0'", "Minor='9'")
                                      .replace("Revision='0'>", "Revision='5'>"));
    bool told = false;
    WhenModal<CNoVersionUpDlg>([](CNoVersionUpDlg* d) { d->accept(); }, &told);
    QVERIFY(frame->Router()->Execute(ID_HELP_CHECK_VERSION));
    QVERIFY(told);
    // Empties the status bar first, so the text found below must come from the start-up check.
    frame->SetMessageText(QString());
    // The message returns 1 when the check got its answer, even though there is nothing newer, and
    // 0 when it failed, as the loop below expects.
    QCOMPARE(SendWindowMessage(frame, UWM_STARTUP_VERSION_CHECK), LRESULT(1));
    QCOMPARE(frame->GetMessageText(), QStringLiteral("バージョンアップはありません"));

    // A failed check: the same stop box both ways.
    server.m_Mode = CTestServer::Mode::NotFound;
    for (bool atStartup : {false, true}) {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The box's values are copied out here because it is gone by the time they are compared.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        // The two ways report a failure differently: the start-up message returns 0, while the
        // menu command still counts as executed.
        if (atStartup)
            QCOMPARE(SendWindowMessage(frame, UWM_STARTUP_VERSION_CHECK), LRESULT(0));
        else
            QVERIFY(frame->Router()->Execute(ID_HELP_CHECK_VERSION));
        QCOMPARE(text, QStringLiteral("バージョンチェックに失敗しました。"));
        QCOMPARE(title, QStringLiteral("最新バージョンチェック"));
        QCOMPARE(icon, QMessageBox::Critical);
        // Waits until the main window is active again after the box, so that the next round or the
        // closing starts from the same state.
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }
    mainframe::CloseMainFrame(frame, app, ini);
}

QTEST_MAIN(TestVersionCheck)
#include "tst_VersionCheck.moc"
