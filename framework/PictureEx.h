#pragma once
// A picture control that shows one picture of the program's resources (or of
// any picture data Qt reads) and plays it when it is an animation of two or
// more frames. The progress dialogs show animation 181 while a scan runs and
// 128 after it has completed.
//
// QMovie decodes and composes the frames (disposal methods included); this
// control steps through them on a UI-thread timer, so that it decides how
// long each frame shows: its own delay, or 100 ms when the delay is below
// 50 ms (GIFs made for fast players give 0 and mean "as fast as sensible").
// Stopping keeps the frame shown; playing again continues after it.
//
// UI thread only; no thread of its own.
#include <QByteArray>
#include <QLabel>
#include <QTimer>
#include <memory>
#include <vector>

class QBuffer;
class QMovie;

class CPictureEx : public QLabel {
    Q_OBJECT
public:
    explicit CPictureEx(QWidget* parent = nullptr);
    ~CPictureEx() override;

    // The animation ":/gif/<id>.gif" of res/animations. False when there is none
    // or it cannot be read (the control is then empty).
    bool LoadFromResource(int id);
    // Any picture Qt reads (GIF, PNG, BMP, JPEG): an animation of two or more
    // frames is kept for Play, anything else shows as a still picture. The
    // control takes the picture's size. Clears first; false when nothing can
    // be shown.
    bool LoadFromMemory(const QByteArray& data);
    // Shows what was loaded and, for an animation, starts stepping it. False
    // when nothing is loaded.
    bool Play();
    // Stops stepping; the frame shown stays.
    void StopAnimation();
    // Stops and forgets the picture; the control shows nothing.
    void Clear();

    bool IsLoaded() const { return m_Loaded; }
    bool IsAnimation() const { return m_FrameCount > 1; }
    bool IsPlaying() const { return m_Timer.isActive(); }
    int FrameCount() const { return m_FrameCount; }
    int CurrentFrame() const;
    // While playing: how long the frame shown stays (FrameInterval of its delay).
    int CurrentInterval() const { return m_Timer.interval(); }
    // How long a frame with delayMs shows.
    static int FrameInterval(int delayMs);

signals:
    // A frame of a playing animation has just been shown.
    void frameShown(int frame);

private:
    void ShowCurrentFrame();
    void NextFrame();
    void ScheduleNext();

    QByteArray m_Data;
    std::unique_ptr<QBuffer> m_Device;
    std::unique_ptr<QMovie> m_Movie;
    QTimer m_Timer;
    int m_FrameCount = 0;
    std::vector<int> m_Delays; // each frame's own delay in ms, as the file gives it
    bool m_Loaded = false;
};
