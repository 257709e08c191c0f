#include "toolkit/DisplayWidget.h"

#include "toolkit/Twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace tk {
namespace {
constexpr int plotsPerClockCheck = 64;
constexpr qint64 flushIntervalMs = 16;
} // namespace

DisplayWidget::DisplayWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setFocusPolicy(Qt::StrongFocus);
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

// A new background colour or picture starts the display afresh, as a clear does.
void DisplayWidget::resetToBackground()
{
    renderBackground();
    image_ = background_;
    screen_ = background_;
    dirty_ = false;
    update();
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

void DisplayWidget::resizeEvent(QResizeEvent*)
{
    const int w = std::max(0, width() - 2 * border);
    const int h = std::max(0, height() - 2 * border);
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
    dirty_ = false;
}

void DisplayWidget::setPersistent(bool on)
{
    if (on == on_)
        return;
    // Going off, the screen keeps showing what it showed: the image as it stands.
    if (!on)
        screen_ = image_;
    on_ = on;
}

void DisplayWidget::clear()
{
    (on_ ? image_ : screen_) = background_;
    dirty_ = false;
    update();
}

void DisplayWidget::refresh()
{
    if (!on_)
        screen_ = background_;
    dirty_ = false;
    repaint();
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
    markDirty(x, y);
    if (!on_)
        flushIfDue();
}

void DisplayWidget::markDirty(int x, int y)
{
    if (!dirty_) {
        dirty_ = true;
        dirtyLeft_ = dirtyRight_ = x;
        dirtyTop_ = dirtyBottom_ = y;
        update(innerRect());
        return;
    }
    dirtyLeft_ = std::min(dirtyLeft_, x);
    dirtyRight_ = std::max(dirtyRight_, x);
    dirtyTop_ = std::min(dirtyTop_, y);
    dirtyBottom_ = std::max(dirtyBottom_, y);
}

void DisplayWidget::flushIfDue()
{
    if (++plotsSinceClockCheck_ < plotsPerClockCheck)
        return;
    plotsSinceClockCheck_ = 0;
    if (sinceFlush_.isValid() && sinceFlush_.elapsed() < flushIntervalMs)
        return;
    sinceFlush_.start();
    if (!dirty_)
        return;
    dirty_ = false;
    repaint(QRect(QPoint(dirtyLeft_, dirtyTop_), QPoint(dirtyRight_, dirtyBottom_)).translated(border, border));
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
        qDrawWinPanel(&painter, rect(), palette(), true);
    if (w_ <= 0 || h_ <= 0)
        return;
    const QImage view(reinterpret_cast<const uchar*>(shown()), w_, h_, w_ * int(sizeof(QRgb)),
                      QImage::Format_RGB32);
    const QRect target = event->rect() & inner;
    painter.drawImage(target, view, target.translated(-border, -border));
}

} // namespace tk
