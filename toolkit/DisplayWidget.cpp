#include "toolkit/DisplayWidget.h"

#include "toolkit/Twips.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace tk {
namespace {
constexpr int plotsPerClockCheck = 64;
constexpr qint64 flushIntervalMs = 16;

// Qt's painting may return with the upper halves of the wide vector registers in use; on some
// x86-64 cores every scalar SSE instruction after that (the plotting here, and the caller's
// arithmetic between plots) then runs several times slower until the next vzeroupper. A drawing's
// whole time loop follows a repaint, so each call into Qt that a drawing makes ends with one.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx"))) void zeroUpperAvx() { _mm256_zeroupper(); }
void releaseWideRegisters()
{
    static const bool cpuHasAvx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    if (cpuHasAvx)
        zeroUpperAvx();
}
#else
void releaseWideRegisters() {}
#endif
} // namespace

DisplayWidget::DisplayWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setFocusPolicy(Qt::StrongFocus);
}

void DisplayWidget::setOuterGeometry(const QRect& outer)
{
    // A hidden widget gets its resize event only when shown; the display can be drawn on before.
    resizeBuffers(outer.size());
    setGeometry(outer);
}

void DisplayWidget::resizeEvent(QResizeEvent*)
{
    resizeBuffers(size());
}

void DisplayWidget::resizeBuffers(QSize outer)
{
    const int w = std::max(0, outer.width() - 2 * border);
    const int h = std::max(0, outer.height() - 2 * border);
    if (w == w_ && h == h_)
        return;

    // A new size keeps what the buffers held where old and new areas overlap.
    const int oldW = w_, oldH = h_;
    w_ = w;
    h_ = h;
    widthTwips_ = float(w_ * twipsPerPixel);
    heightTwips_ = float(h_ * twipsPerPixel);
    renderBackground();
    auto resized = [&](const std::vector<QRgb>& old) {
        std::vector<QRgb> fresh = background_;
        for (int y = 0; y < std::min(h, oldH); ++y)
            std::copy_n(old.begin() + std::ptrdiff_t(y) * oldW, std::min(w, oldW),
                        fresh.begin() + std::ptrdiff_t(y) * w);
        return fresh;
    };
    image_ = resized(image_);
    screen_ = resized(screen_);
    changedAll();
}

void DisplayWidget::setBackColor(QRgb color)
{
    backColor_ = color | 0xff000000;
    resetToBackground();
}

void DisplayWidget::setPicture(const QImage& picture)
{
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    resetToBackground();
}

void DisplayWidget::renderBackground()
{
    background_.assign(std::size_t(w_) * h_, backColor_);
    const int rows = std::min(h_, picture_.height());
    const int cols = std::min(w_, picture_.width());
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture_.constScanLine(y));
        std::copy(line, line + cols, background_.begin() + std::ptrdiff_t(y) * w_);
    }
}

// A new background colour or picture starts the display afresh, as a clear does.
void DisplayWidget::resetToBackground()
{
    renderBackground();
    image_ = background_;
    screen_ = background_;
    changedAll();
}

void DisplayWidget::setPersistent(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    if (on) {
        // The screen keeps what it shows until the display next repaints, which then shows the image.
        pending_ = true;
        pendingLeft_ = pendingTop_ = 0;
        pendingRight_ = w_ - 1;
        pendingBottom_ = h_ - 1;
    } else {
        // Going off, the screen keeps showing what it showed: the image as it stands.
        screen_ = image_;
    }
}

void DisplayWidget::clear()
{
    (on_ ? image_ : screen_) = background_;
    changedAll();
}

void DisplayWidget::refresh()
{
    if (!on_) {
        screen_ = background_;
        changedAll();
    }
    // With the image on and every change already painted, the screen shows it as it is.
    if (pending_)
        repaint();
    releaseWideRegisters();
    sinceFlush_.start();
    plotsSinceClockCheck_ = 0;
}

void DisplayWidget::plot(float xTwips, float yTwips, QRgb color)
{
    // The test is written so that NaN is clipped as well.
    if (!(xTwips >= 0.0f && xTwips < widthTwips_ && yTwips >= 0.0f && yTwips < heightTwips_))
        return;
    const int x = std::min(int(xTwips / float(twipsPerPixel)), w_ - 1);
    const int y = std::min(int(yTwips / float(twipsPerPixel)), h_ - 1);
    (on_ ? image_ : screen_)[std::size_t(y) * w_ + x] = color | 0xff000000;
    if (pending_) [[likely]] {
        pendingLeft_ = std::min(pendingLeft_, x);
        pendingRight_ = std::max(pendingRight_, x);
        pendingTop_ = std::min(pendingTop_, y);
        pendingBottom_ = std::max(pendingBottom_, y);
    } else {
        firstChange(x, y);
    }
    if (!paintRequested_) [[unlikely]]
        requestPaint();
    if (!on_ && ++plotsSinceClockCheck_ >= plotsPerClockCheck)
        flushIfDue();
}

void DisplayWidget::firstChange(int x, int y)
{
    pending_ = true;
    pendingLeft_ = pendingRight_ = x;
    pendingTop_ = pendingBottom_ = y;
}

void DisplayWidget::changedAll()
{
    pending_ = true;
    pendingLeft_ = pendingTop_ = 0;
    pendingRight_ = w_ - 1;
    pendingBottom_ = h_ - 1;
    requestPaint();
}

void DisplayWidget::requestPaint()
{
    paintRequested_ = true;
    if (on_) {
        // Kept points show once the current event has been handled. An update asked for now would
        // be painted half-way through a drawing, by the next flush of the other display.
        QMetaObject::invokeMethod(this, [this] { update(innerRect()); }, Qt::QueuedConnection);
    } else {
        // The whole inner area: more points may follow this one before the paint.
        update(innerRect());
    }
    releaseWideRegisters();
}

// Called once every plotsPerClockCheck points plotted straight to the screen.
void DisplayWidget::flushIfDue()
{
    plotsSinceClockCheck_ = 0;
    if (sinceFlush_.isValid() && sinceFlush_.elapsed() < flushIntervalMs)
        return;
    sinceFlush_.start();
    if (pending_)
        repaint(pendingRect());
    releaseWideRegisters();
}

// What was drawn straight to the screen is not kept: once the display is out of sight, it comes
// back showing the background only.
void DisplayWidget::hideEvent(QHideEvent*)
{
    if (on_)
        return;
    screen_ = background_;
    changedAll();
}

QRect DisplayWidget::pendingRect() const
{
    return QRect(QPoint(pendingLeft_, pendingTop_), QPoint(pendingRight_, pendingBottom_)).translated(border, border);
}

QImage DisplayWidget::persistentImage() const
{
    QImage copy(w_, h_, QImage::Format_RGB32);
    for (int y = 0; y < h_; ++y)
        std::copy_n(image_.begin() + std::ptrdiff_t(y) * w_, w_, reinterpret_cast<QRgb*>(copy.scanLine(y)));
    return copy;
}

void DisplayWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect inner = innerRect();
    if (!inner.contains(event->rect()))
        drawBorder(painter);
    if (w_ > 0 && h_ > 0) {
        const QImage view(reinterpret_cast<const uchar*>(shown()), w_, h_, w_ * int(sizeof(QRgb)),
                          QImage::Format_RGB32);
        const QRect target = event->rect() & inner;
        painter.drawImage(target, view, target.translated(-border, -border));
    }

    paintRequested_ = false;
    if (pending_ && event->region().contains(pendingRect()))
        pending_ = false;
    else if (pending_)
        requestPaint();
}

// The sunken border as the Windows client edge draws it: an outer line dark above and left and
// light below and right, and within it a line in shadow and in midlight.
void DisplayWidget::drawBorder(QPainter& painter) const
{
    const int w = width(), h = height();
    const QPalette& p = palette();
    painter.fillRect(0, 0, w - 1, 1, p.dark());
    painter.fillRect(0, 0, 1, h - 1, p.dark());
    painter.fillRect(0, h - 1, w, 1, p.light());
    painter.fillRect(w - 1, 0, 1, h, p.light());
    painter.fillRect(1, 1, w - 3, 1, p.shadow());
    painter.fillRect(1, 1, 1, h - 3, p.shadow());
    painter.fillRect(1, h - 2, w - 2, 1, p.midlight());
    painter.fillRect(w - 2, 1, 1, h - 2, p.midlight());
}

} // namespace tk
