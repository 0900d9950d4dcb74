#include "framework/PictureEx.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>
#include <mutex>

// The animations are compiled into the static res library; its resource
// initialiser must be referenced once or the linker drops it.
static void InitAnimationResources() {
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(animations); });
}

CPictureEx::CPictureEx(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Timer.setSingleShot(true);
    connect(&m_Timer, &QTimer::timeout, this, &CPictureEx::NextFrame);
}

CPictureEx::~CPictureEx() {
    Clear();
}

bool CPictureEx::LoadFromResource(int id) {
    InitAnimationResources();
    QFile file(QStringLiteral(":/gif/%1.gif").arg(id));
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        return false;
    }
    return LoadFromMemory(file.readAll());
}

bool CPictureEx::LoadFromMemory(const QByteArray& data) {
    Clear();
    m_Data = data;
    m_Device = std::make_unique<QBuffer>(&m_Data);
    m_Device->open(QIODevice::ReadOnly);
    m_Movie = std::make_unique<QMovie>(m_Device.get());
    // Every frame is kept once decoded, so that the loop can jump back to
    // frame 0 (a GIF can only be read forwards).
    m_Movie->setCacheMode(QMovie::CacheAll);
    if (!m_Movie->isValid() || !m_Movie->jumpToFrame(0) || m_Movie->currentPixmap().isNull()) {
        Clear();
        return false;
    }
    m_FrameCount = qMax(1, m_Movie->frameCount());
    // The frames' own delays: QMovie's next delay is what remains of it after
    // decoding, which would make the shown time drift by a few milliseconds.
    QBuffer delays(&m_Data);
    delays.open(QIODevice::ReadOnly);
    QImageReader reader(&delays);
    for (int f = 0; f < m_FrameCount && !reader.read().isNull(); ++f)
        m_Delays.push_back(reader.nextImageDelay());
    m_Loaded = true;
    ShowCurrentFrame();
    setFixedSize(m_Movie->currentPixmap().size());
    return true;
}

bool CPictureEx::Play() {
    if (!m_Loaded)
        return false;
    ShowCurrentFrame();
    if (IsAnimation())
        ScheduleNext();
    return true;
}

void CPictureEx::StopAnimation() {
    m_Timer.stop();
}

void CPictureEx::Clear() {
    m_Timer.stop();
    m_Movie.reset();
    m_Device.reset();
    m_Data.clear();
    m_FrameCount = 0;
    m_Delays.clear();
    m_Loaded = false;
    QLabel::clear();
}

int CPictureEx::CurrentFrame() const {
    return m_Movie ? m_Movie->currentFrameNumber() : -1;
}

int CPictureEx::FrameInterval(int delayMs) {
    return delayMs < 50 ? 100 : delayMs;
}

void CPictureEx::ShowCurrentFrame() {
    if (m_Movie)
        setPixmap(m_Movie->currentPixmap());
}

void CPictureEx::ScheduleNext() {
    const int frame = m_Movie->currentFrameNumber();
    const bool known = frame >= 0 && size_t(frame) < m_Delays.size();
    m_Timer.start(FrameInterval(known ? m_Delays[size_t(frame)] : m_Movie->nextFrameDelay()));
}

void CPictureEx::NextFrame() {
    if (!m_Movie)
        return;
    const int next = m_Movie->currentFrameNumber() + 1;
    // After the last frame the loop starts again at frame 0.
    if (next >= m_FrameCount || !m_Movie->jumpToFrame(next)) {
        if (!m_Movie->jumpToFrame(0))
            return; // the data broke off: the frame shown stays
    }
    ShowCurrentFrame();
    ScheduleNext();
    emit frameShown(m_Movie->currentFrameNumber());
}
