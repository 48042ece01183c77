#include "first_frame.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QtEndian>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "ButtonPanel.h"

namespace calvorex::first_frame {

namespace {

// The file: "CVXF", the format, the fingerprint's length, the width and the height (32-bit little
// endian each), the fingerprint, then the rows of 32-bit pixels.
constexpr char kMagic[4] = {'C', 'V', 'X', 'F'};
constexpr quint32 kFormat = 1;
constexpr int kHeaderSize = 4 + 4 + 4 + 4 + 4;
constexpr int kMaxSide = 16384;                 // larger than any screen: beyond it, a damaged file
constexpr qsizetype kMaxFingerprint = 1 << 20;  // a window of controls describes itself in far less

// Controls whose look depends on more than the fields read below (scrolled text, a list, an
// edited value): a view holding one in sight keeps no frame.
bool LookUnknown(const QWidget& w) {
    return qobject_cast<const QAbstractScrollArea*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w);
}

// The description is compared, never read back: values are appended as their bytes.
class Description {
public:
    template <class T>
    Description& operator<<(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    Description& operator<<(const QString& s) {
        *this << s.size();
        bytes_.append(reinterpret_cast<const char*>(s.constData()), s.size() * qsizetype{sizeof(QChar)});
        return *this;
    }
    Description& operator<<(const QByteArray& s) {
        *this << s.size();
        bytes_.append(s);
        return *this;
    }
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

void Describe(Description& out, const QWidget& content, const QWidget& w) {
    out << QByteArray(w.metaObject()->className()) << w.objectName();
    const bool shown = &w == &content || w.isVisibleTo(&content);
    out << shown;
    if (!shown) return;
    const QPoint at = w.mapTo(&content, QPoint(0, 0));
    const QMargins margins = w.contentsMargins();
    out << at.x() << at.y() << w.width() << w.height() << w.isEnabled() << w.autoFillBackground() << margins.left()
        << margins.top() << margins.right() << margins.bottom();
    const QFont& font = w.font();
    out << font.families().join(QChar(',')) << font.pixelSize() << font.pointSizeF() << font.weight()
        << font.italic() << font.underline() << font.strikeOut() << static_cast<int>(font.styleStrategy())
        << static_cast<int>(font.hintingPreference()) << font.letterSpacing() << font.wordSpacing();
    static constexpr std::array kRoles = {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                          QPalette::Text,   QPalette::Button,     QPalette::ButtonText,
                                          QPalette::Light,  QPalette::Midlight,   QPalette::Mid,
                                          QPalette::Dark,   QPalette::Shadow,     QPalette::Highlight};
    const QPalette& palette = w.palette();
    for (QPalette::ColorRole role : kRoles) out << palette.color(QPalette::Active, role).rgba();
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        out << label->text() << static_cast<int>(label->alignment()) << label->margin() << label->indent();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        out << button->text() << button->isChecked() << button->isDown();
    if (const auto* frame = qobject_cast<const QFrame*>(&w))
        out << frame->frameStyle() << frame->lineWidth() << frame->midLineWidth();
    if (const auto* key = dynamic_cast<const TButtonPanel*>(&w)) out << key->DrawnCaption() << key->IsLowered();
}

}  // namespace

QString DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/first-frame";
}

QByteArray Fingerprint(const QWidget& content, qreal scale) {
    Description out;
    out << QByteArray(qVersion()) << QCoreApplication::applicationVersion() << QGuiApplication::platformName()
        << (QApplication::style() ? QApplication::style()->name() : QString()) << scale << content.width()
        << content.height() << static_cast<int>(content.layoutDirection());
    Describe(out, content, content);
    for (const QWidget* w : content.findChildren<QWidget*>()) {
        // A window of its own is not drawn in the content, nor is a kept frame shown over it.
        if (w->isWindow() || dynamic_cast<const Cover*>(w)) continue;
        if (w->isVisibleTo(&content) && LookUnknown(*w)) return {};
        Describe(out, content, *w);
    }
    return out.Bytes();
}

QImage Load(const QString& file, const QByteArray& fingerprint, QSize pixels) {
    if (fingerprint.isEmpty() || fingerprint.size() > kMaxFingerprint || pixels.isEmpty() ||
        pixels.width() > kMaxSide || pixels.height() > kMaxSide)
        return {};
    // Read, not mapped: a file cut short by someone else meanwhile must not bring the program down.
    QFile in(file);
    const qint64 body = qint64{pixels.width()} * pixels.height() * 4;
    if (!in.open(QIODevice::ReadOnly) || in.size() != kHeaderSize + fingerprint.size() + body) return {};
    char header[kHeaderSize];
    if (in.read(header, kHeaderSize) != kHeaderSize) return {};
    if (std::memcmp(header, kMagic, 4) != 0 || qFromLittleEndian<quint32>(header + 4) != kFormat ||
        qFromLittleEndian<quint32>(header + 8) != static_cast<quint32>(fingerprint.size()) ||
        qFromLittleEndian<quint32>(header + 12) != static_cast<quint32>(pixels.width()) ||
        qFromLittleEndian<quint32>(header + 16) != static_cast<quint32>(pixels.height()))
        return {};
    if (in.read(fingerprint.size()) != fingerprint) return {};
    QImage frame(pixels, QImage::Format_RGB32);
    if (frame.isNull() || frame.sizeInBytes() != body) return {};
    if (in.read(reinterpret_cast<char*>(frame.bits()), body) != body) return {};
    return frame;
}

bool Save(const QString& file, const QByteArray& fingerprint, const QImage& frame) {
    if (fingerprint.isEmpty() || fingerprint.size() > kMaxFingerprint || frame.isNull() ||
        frame.width() > kMaxSide || frame.height() > kMaxSide)
        return false;
    const QImage pixels = frame.convertToFormat(QImage::Format_RGB32);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    char header[kHeaderSize];
    std::memcpy(header, kMagic, 4);
    qToLittleEndian<quint32>(kFormat, header + 4);
    qToLittleEndian<quint32>(static_cast<quint32>(fingerprint.size()), header + 8);
    qToLittleEndian<quint32>(static_cast<quint32>(pixels.width()), header + 12);
    qToLittleEndian<quint32>(static_cast<quint32>(pixels.height()), header + 16);
    out.write(header, kHeaderSize);
    out.write(fingerprint);
    // Rows one after another, without the padding a wider line of the image might have.
    for (int y = 0; y < pixels.height(); ++y)
        out.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), qint64{pixels.width()} * 4);
    return out.commit();
}

QImage Draw(QWidget& content, qreal scale) {
    // Opaque, as the window's own backing store: text is smoothed the same way on both.
    QImage frame(content.size() * scale, QImage::Format_RGB32);
    frame.setDevicePixelRatio(scale);
    frame.fill(content.palette().color(QPalette::Window));
    content.render(&frame, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return frame;
}

Cover::Cover(QWidget* content, QImage frame, std::function<void()> shown)
    : QWidget(content), frame_(std::move(frame)), shown_(std::move(shown)) {
    setObjectName("firstFrame");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Opaque: Qt then skips the controls it covers, and with them the fonts they would load.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(content->rect());
    raise();
}

void Cover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPointF(0, 0), frame_);
    if (shown_) QTimer::singleShot(0, this, std::exchange(shown_, {}));
}

}  // namespace calvorex::first_frame
