#include "toolkit/DisplayWidget.h"

#include "toolkit/Twips.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace tk {
namespace {
constexpr int plotsPerClockCheck = 64;
constexpr qint64 flushIntervalMs = 16;
constexpr std::ptrdiff_t never = std::numeric_limits<std::ptrdiff_t>::max();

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
// Kept displays changed since the current handler began.
std::vector<DisplayWidget*> waitingForHandlerEnd;
} // namespace

DisplayWidget::DisplayWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setFocusPolicy(Qt::StrongFocus);
}

DisplayWidget::~DisplayWidget()
{
    std::erase(waitingForHandlerEnd, this);
}

void DisplayWidget::handlerEnded()
{
    for (DisplayWidget* d : std::exchange(waitingForHandlerEnd, {})) {
        d->waitsForHandlerEnd_ = false;
        d->update(d->innerRect());
    }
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

    // A new size keeps what the buffers held where old and new areas overlap, the picture too.
    const QImage picture = currentPicture();
    const std::vector<QRgb> old = std::move(pixels_);
    const int oldW = w_, oldH = h_;
    w_ = w;
    h_ = h;
    renderBackground(picture);
    background_.copyTo(pixels_);
    for (int y = 0; y < std::min(h, oldH); ++y)
        std::copy_n(old.begin() + std::ptrdiff_t(y) * oldW, std::min(w, oldW), pixels_.begin() + std::ptrdiff_t(y) * w);
    useBuffers();
    if (std::min(w, oldW) > 0 && std::min(h, oldH) > 0)
        touchedAll();
    changedAll();
}

// Points go into the image while it is on, into the screen's pixels while it is off.
void DisplayWidget::useBuffers()
{
    surface_.pixels = pixels_.data();
    surface_.width = w_;
    surface_.height = h_;
    surface_.unprepared = bool(pictureReader_);
    // Until the picture has been read, every point takes the way of a clipped one, which prepares.
    surface_.widthTwips = surface_.unprepared ? -1.0f : float(w_ * twipsPerPixel);
    surface_.heightTwips = surface_.unprepared ? -1.0f : float(h_ * twipsPerPixel);
    surface_.countdown = 0;
    // Everything in the buffer is the background now, which the screen has yet to show.
    surface_.touchedFirst = 0;
    surface_.touchedLast = -1;
    shownSinceReset_ = false;
}

void DisplayWidget::touchedAll()
{
    surface_.touchedFirst = 0;
    surface_.touchedLast = std::ptrdiff_t(w_) * h_ - 1;
}

void DisplayWidget::setBackColor(QRgb color)
{
    backColor_ = color | 0xff000000;
    renderBackground(currentPicture());
    resetToBackground();
}

void DisplayWidget::setPicture(const QImage& picture)
{
    pictureReader_ = nullptr;
    renderBackground(picture.convertToFormat(QImage::Format_RGB32));
    resetToBackground();
}

void DisplayWidget::setPicture(std::function<QImage()> reader)
{
    pictureReader_ = std::move(reader);
    pictureRect_ = {};
    renderBackground({});
    resetToBackground();
}

void DisplayWidget::prepare()
{
    if (!pictureReader_) {
        surface_.unprepared = false;
        return;
    }
    const std::function<QImage()> reader = std::exchange(pictureReader_, nullptr);
    setPicture(reader());
}

// The background's picture as it lies there: all of it that the inner area holds.
QImage DisplayWidget::currentPicture() const
{
    const QRect held = pictureRect_ & QRect(0, 0, w_, h_);
    if (held.isEmpty())
        return {};
    QImage picture(held.size(), QImage::Format_RGB32);
    for (int y = 0; y < held.height(); ++y)
        std::copy_n(background_.row(y), held.width(), reinterpret_cast<QRgb*>(picture.scanLine(y)));
    return picture;
}

void DisplayWidget::renderBackground(const QImage& picture)
{
    background_.assign(w_, h_, backColor_, picture);
    pictureRect_ = QRect(0, 0, std::clamp(picture.width(), 0, w_), std::clamp(picture.height(), 0, h_));
}

// A new background colour or picture starts the display afresh, as a clear does.
void DisplayWidget::resetToBackground()
{
    background_.copyTo(pixels_);
    useBuffers();
    changedAll();
}

void DisplayWidget::setPersistent(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    if (on) {
        // Going on, the image starts from the background; the screen keeps what it shows until
        // the display next repaints, which then shows the image.
        background_.copyTo(pixels_);
        useBuffers();
        surface_.pending = true;
    } else {
        // Going off, the screen keeps showing what it showed: the image as it stands, which from
        // now on is the screen's and no longer kept.
        touchedAll();
    }
}

void DisplayWidget::clear()
{
    prepare();
    background_.copyTo(pixels_);
    useBuffers();
    changedAll();
}

void DisplayWidget::refresh()
{
    prepare();
    QRect changed = innerRect();
    if (!on_ && shownSinceReset_) {
        changed = putBackTouched();
    } else if (!on_) {
        background_.copyTo(pixels_);
        useBuffers();
        changedAll();
    }
    // With the image on and every change already painted, the screen shows it as it is; the
    // image's points plotted from now on wait for the handler's end, so its refresh is flushed now.
    if (surface_.pending && on_)
        repaint();
    else if (surface_.pending && !changed.isEmpty())
        paintIntoBackingStore(changed);
    releaseWideRegisters();
    sinceFlush_.start();
}

// Once the screen has shown the whole background, only the rows that points went into since
// differ from it, on the screen as in the buffer: a refresh puts back those alone.
QRect DisplayWidget::putBackTouched()
{
    if (surface_.touchedFirst > surface_.touchedLast)
        return {};
    const int top = int(surface_.touchedFirst / w_);
    const int bottom = int(surface_.touchedLast / w_);
    for (int y = top; y <= bottom; ++y)
        std::copy_n(background_.row(y), w_, pixels_.begin() + std::ptrdiff_t(y) * w_);
    surface_.touchedFirst = 0;
    surface_.touchedLast = -1;
    surface_.countdown = 0;
    changedAll();
    return {border, border + top, w_, bottom - top + 1};
}

// The repaint of a refresh goes into the window's backing store at once but reaches the screen
// with the next flush: the points that a drawing plots next, within the same frame, or the end of
// the handler. A trip to the X server of its own would show nothing the eye could tell apart.
void DisplayWidget::paintIntoBackingStore(const QRect& rect)
{
    QBackingStore* store = isVisible() ? backingStore() : nullptr;
    if (!store || !store->paintDevice()) {
        repaint();
        return;
    }
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    const QRegion region = (visibleRegion() & rect).translated(offset);
    store->beginPaint(region);
    {
        QPainter painter(store->paintDevice());
        painter.setClipRegion(region);
        painter.translate(offset);
        paintInner(painter, rect);
    }
    store->endPaint();
    if (rect.contains(innerRect()))
        shownSinceReset_ = true;
    // Qt's own paint of the display, at the next flush, brings it to the screen.
    surface_.pending = true;
    surface_.countdown = 0;
    update(innerRect());
}

void DisplayWidget::afterPlots()
{
    // Set first: a paint on the way resets it, so that the next point asks for a paint again.
    surface_.countdown = on_ ? never : plotsPerClockCheck;
    surface_.pending = true;
    if (!paintRequested_)
        requestPaint();
    if (!on_)
        flushIfDue();
}

void DisplayWidget::showPlotted()
{
    if (!on_ && surface_.pending)
        flushIfDue();
}

void DisplayWidget::changedAll()
{
    surface_.pending = true;
    requestPaint();
}

void DisplayWidget::requestPaint()
{
    paintRequested_ = true;
    if (on_) {
        // Kept points show once the current handler has returned. An update asked for now would
        // be painted half-way through a drawing, by the next flush of the other display. Outside
        // a handler, the event loop's next turn stands for its end.
        if (!std::exchange(waitsForHandlerEnd_, true)) {
            if (waitingForHandlerEnd.empty())
                QMetaObject::invokeMethod(QCoreApplication::instance(), &DisplayWidget::handlerEnded,
                                          Qt::QueuedConnection);
            waitingForHandlerEnd.push_back(this);
        }
    } else {
        // The whole inner area: more points may follow this one before the paint.
        update(innerRect());
    }
    releaseWideRegisters();
}

// Called every few dozen points plotted straight to the screen, and before a wait.
void DisplayWidget::flushIfDue()
{
    if (sinceFlush_.isValid() && sinceFlush_.elapsed() < flushIntervalMs)
        return;
    sinceFlush_.start();
    if (surface_.pending)
        repaint(innerRect());
    releaseWideRegisters();
}

void DisplayWidget::showEvent(QShowEvent*)
{
    prepare();
}

// What was drawn straight to the screen is not kept: once the display is out of sight, it comes
// back showing the background only.
void DisplayWidget::hideEvent(QHideEvent*)
{
    if (on_)
        return;
    background_.copyTo(pixels_);
    useBuffers();
    changedAll();
}

QImage DisplayWidget::persistentImage()
{
    prepare();
    // While off, nothing plotted is kept: the image is the background.
    QImage copy(w_, h_, QImage::Format_RGB32);
    for (int y = 0; y < h_; ++y)
        std::copy_n(on_ ? pixels_.data() + std::ptrdiff_t(y) * w_ : background_.row(y), w_,
                    reinterpret_cast<QRgb*>(copy.scanLine(y)));
    return copy;
}

void DisplayWidget::paintEvent(QPaintEvent* event)
{
    prepare();
    QPainter painter(this);
    const QRect inner = innerRect();
    if (!inner.contains(event->rect()))
        drawBorder(painter);
    paintInner(painter, event->rect() & inner);

    paintRequested_ = false;
    surface_.countdown = 0;
    if (event->region().contains(innerRect()))
        shownSinceReset_ = true;
    if (surface_.pending && event->region().contains(innerRect()))
        surface_.pending = false;
    else if (surface_.pending)
        requestPaint();
}

void DisplayWidget::updateBorder()
{
    update(QRegion(rect()) - innerRect());
}

void DisplayWidget::paintInner(QPainter& painter, const QRect& rect) const
{
    if (w_ <= 0 || h_ <= 0 || rect.isEmpty())
        return;
    const QImage view(reinterpret_cast<const uchar*>(pixels_.data()), w_, h_, w_ * int(sizeof(QRgb)),
                      QImage::Format_RGB32);
    painter.drawImage(rect, view, rect.translated(-border, -border));
}

// The sunken border as the Windows client edge draws it: an outer line dark above and left and
// light below and right, and within it a line in shadow and in midlight. Focused, the outer line
// takes the focus colour all round and the inner one a tint of it, as the style frames a focused
// line edit.
void DisplayWidget::drawBorder(QPainter& painter) const
{
    const int w = width(), h = height();
    const QPalette& p = palette();
    if (hasFocus()) {
        const QColor focus = p.color(QPalette::Highlight);
        const QRect outer = rect();
        painter.setPen(focus.darker(125));
        painter.drawRect(outer.adjusted(0, 0, -1, -1));
        painter.setPen(focus.lighter(150));
        painter.drawRect(outer.adjusted(1, 1, -2, -2));
        return;
    }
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
