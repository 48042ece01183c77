// The window's content as it was drawn at the last start, kept in the cache folder. The next
// start shows it as its first frame instead of waiting for the keypad's fonts to load; the real
// controls paint over it right after, and what they draw is kept for the start after.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

namespace calvorex::first_frame {

// Where the frame is kept by default: the user's cache folder.
QString DefaultFile();

// What decides how content looks: each control's class, place, visibility, state, texts,
// colours and font, and the scale, style, platform and versions, as bytes to compare. Empty
// when content holds a control whose look it cannot tell (an edit field, a list): such a view
// keeps no frame.
QByteArray Fingerprint(const QWidget& content, qreal scale);

// The kept frame when it was drawn for this very fingerprint at this size in device pixels;
// otherwise (none kept, another fingerprint or size, a file that does not read back whole) a
// null image.
QImage Load(const QString& file, const QByteArray& fingerprint, QSize pixels);

// Replaces the kept frame through a temporary file and a rename, so a reader never sees half
// of one. False when it cannot be written; the cache is then simply not used.
bool Save(const QString& file, const QByteArray& fingerprint, const QImage& frame);

// content and its controls drawn as the screen shows them, on an opaque image.
QImage Draw(QWidget& content, qreal scale);

// Shows a kept frame over the content until it is deleted: mouse events pass through it to the
// controls below, and those controls are not painted while it covers them. shown runs once the
// frame has been painted, from the event loop.
class Cover : public QWidget {
public:
    Cover(QWidget* content, QImage frame, std::function<void()> shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
    std::function<void()> shown_;
};

}  // namespace calvorex::first_frame
