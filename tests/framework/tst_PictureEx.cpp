// The animated picture: the program's two animations (frames, size, each
// frame's time), the frame interval rule as a table, stopping and playing on
// from the frame shown, loading while playing, still pictures (a one-frame
// GIF, PNG, BMP, JPEG) and data that is no picture.
#include "framework/PictureEx.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// The frames shown, in order, until count of them have been seen (fewer when
// the picture stops playing).
QList<int> FramesShown(CPictureEx& picture, int count) {
    QList<int> frames;
    const QMetaObject::Connection c =
        QObject::connect(&picture, &CPictureEx::frameShown, [&frames](int f) { frames << f; });
    (void)QTest::qWaitFor([&frames, count] { return frames.size() >= count; }, 20000);
    QObject::disconnect(c);
    return frames;
}

} // namespace

class TestPictureEx : public QObject {
    Q_OBJECT
private slots:
    void programAnimations_data();
    void programAnimations();
    void frameInterval_data();
    void frameInterval();
    void stopAndPlayOn();
    void loadingWhilePlayingStopsFirst();
    void stillPictures_data();
    void stillPictures();
    void notAPicture();
};

void TestPictureEx::programAnimations_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<int>>("intervals"); // of frames 0 .. frames-1
    QTest::newRow("181 while scanning") << 181 << 8 << QList<int>{120, 120, 120, 120, 120, 120, 120, 120};
    QTest::newRow("128 after the scan") << 128 << 6 << QList<int>{100, 100, 100, 100, 100, 2000};
}

void TestPictureEx::programAnimations() {
    QFETCH(int, id);
    QFETCH(int, frames);
    QFETCH(QList<int>, intervals);
    CPictureEx picture;
    QVERIFY(picture.LoadFromResource(id));
    QVERIFY(picture.IsAnimation());
    QCOMPARE(picture.FrameCount(), frames);
    QCOMPARE(picture.size(), QSize(48, 48)); // the control takes the picture's size
    QCOMPARE(picture.CurrentFrame(), 0);
    QVERIFY(!picture.IsPlaying()); // loading alone does not play
    QVERIFY(picture.Play());
    QVERIFY(picture.IsPlaying());
    QCOMPARE(picture.CurrentInterval(), intervals[0]);
    // Every frame in turn with its own time, then frame 0 again.
    QList<int> seen, times;
    connect(&picture, &CPictureEx::frameShown, this, [&](int f) {
        seen << f;
        times << picture.CurrentInterval();
    });
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= frames, 20000);
    QList<int> order;
    for (int f = 1; f <= frames; ++f)
        order << f % frames;
    QCOMPARE(seen.mid(0, frames), order);
    for (int i = 0; i < frames; ++i)
        QCOMPARE(times[i], intervals[order[i]]);
    QVERIFY(!picture.pixmap().isNull());
}

void TestPictureEx::frameInterval_data() {
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("interval");
    QTest::newRow("none") << 0 << 100;
    QTest::newRow("negative") << -10 << 100;
    QTest::newRow("4 hundredths") << 40 << 100;
    QTest::newRow("just below 5") << 49 << 100;
    QTest::newRow("5 hundredths") << 50 << 50;
    QTest::newRow("30 hundredths") << 300 << 300;
    QTest::newRow("two seconds") << 2000 << 2000;
}

void TestPictureEx::frameInterval() {
    QFETCH(int, delay);
    QFETCH(int, interval);
    QCOMPARE(CPictureEx::FrameInterval(delay), interval);
}

void TestPictureEx::stopAndPlayOn() {
    CPictureEx picture;
    QVERIFY(picture.LoadFromResource(181));
    QVERIFY(picture.Play());
    const QList<int> before = FramesShown(picture, 3);
    picture.StopAnimation();
    QVERIFY(!picture.IsPlaying());
    const int stoppedAt = picture.CurrentFrame();
    QCOMPARE(stoppedAt, before.last());
    // Playing again continues after the frame that was shown.
    QVERIFY(picture.Play());
    const QList<int> after = FramesShown(picture, 1);
    QCOMPARE(after.first(), (stoppedAt + 1) % picture.FrameCount());
}

void TestPictureEx::loadingWhilePlayingStopsFirst() {
    CPictureEx picture;
    QVERIFY(picture.LoadFromResource(181));
    QVERIFY(picture.Play());
    FramesShown(picture, 2);
    QVERIFY(picture.LoadFromResource(128));
    QVERIFY(!picture.IsPlaying());
    QCOMPARE(picture.FrameCount(), 6);
    QCOMPARE(picture.CurrentFrame(), 0);
    picture.Clear();
    QVERIFY(!picture.IsLoaded());
    QVERIFY(picture.pixmap().isNull());
    QVERIFY(!picture.Play());
}

void TestPictureEx::stillPictures_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // A GIF of one image: the smallest there is, a white 1 x 1 pixel.
    const QByteArray gif =
        QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000"
                            "010001000002024401003b");
    QTest::newRow("one-frame GIF") << gif << QSize(1, 1);
    QTest::newRow("PNG") << Encoded(image, "PNG") << QSize(20, 10);
    QTest::newRow("BMP") << Encoded(image, "BMP") << QSize(20, 10);
    if (QImageWriter::supportedImageFormats().contains("jpeg"))
        QTest::newRow("JPEG") << Encoded(image, "JPEG") << QSize(20, 10);
}

void TestPictureEx::stillPictures() {
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    CPictureEx picture;
    QVERIFY(picture.LoadFromMemory(data));
    QVERIFY(!picture.IsAnimation());
    QCOMPARE(picture.size(), size);
    QVERIFY(picture.Play());
    QVERIFY(!picture.IsPlaying()); // nothing to step
    QCOMPARE(picture.pixmap().size(), size);
}

void TestPictureEx::notAPicture() {
    CPictureEx picture;
    QVERIFY(!picture.LoadFromMemory(QByteArray("GIF89a but nothing after it")));
    QVERIFY(!picture.IsLoaded());
    QVERIFY(!picture.LoadFromMemory(QByteArray()));
    QVERIFY(!picture.LoadFromResource(999)); // no such animation
    QVERIFY(!picture.Play());
    QVERIFY(picture.pixmap().isNull());
}

QTEST_MAIN(TestPictureEx)
#include "tst_PictureEx.moc"
