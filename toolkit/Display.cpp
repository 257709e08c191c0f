/*
 * Converts twips and colours to the pixels and ARGB the widget works in, and forwards the rest to
 * it. Plotted points bypass these methods: they are written straight into the surface shared with
 * the widget, which is called once the countdown runs out or while a picture is unread.
 */
#include "toolkit/Display.h"

#include "toolkit/DisplayWidget.h"
#include "toolkit/RuntimeError.h"
#include "toolkit/Twips.h"

namespace tk {
Display::Display(DisplayWidget* widget) : widget_(widget), surface_(&widget->surface()) {}

void Display::setLeft(float twips) { left_ = twips; place(); }
void Display::setTop(float twips) { top_ = twips; place(); }
void Display::setWidth(float twips) { width_ = twips; place(); }
void Display::setHeight(float twips) { height_ = twips; place(); }

// Sizes not yet set count as 0, so the buffers stay empty until both width and height are given.
void Display::place()
{
    widget_->setOuterGeometry({twipsToPixels(left_), twipsToPixels(top_), twipsToPixels(width_), twipsToPixels(height_)});
}

void Display::setBackColor(Color color) { widget_->setBackColor(toArgb(color)); }
void Display::setPicture(const Picture& picture) { widget_->setPicture(picture.image()); }
void Display::setPersistentImage(bool on) { widget_->setPersistent(on); }
bool Display::persistentImage() const { return widget_->persistent(); }
void Display::clear() { widget_->clear(); }
void Display::refresh() { widget_->refresh(); }

void Display::setDrawMode(int mode)
{
    // Thrown before the assignment, so the old mode stays.
    if (mode != copyPen)
        throw RuntimeError("Invalid property value: draw mode " + std::to_string(mode) + " is not supported");
    drawMode_ = mode;
}

void Display::afterPlots() { widget_->afterPlots(); }
void Display::prepare() { widget_->prepare(); }

std::ptrdiff_t Display::countdownAfterPlots(std::ptrdiff_t countdown)
{
    // The pen counts in its own copy. The widget resets the surface's count to 64 with the image
    // off, or 0 if it repainted, and the pen goes on from that.
    surface_->countdown = countdown;
    widget_->afterPlots();
    return surface_->countdown;
}

std::ptrdiff_t Display::countdownAfterShowing(std::ptrdiff_t countdown)
{
    // Comes back unchanged if nothing was due.
    surface_->countdown = countdown;
    widget_->showPlotted();
    return surface_->countdown;
}
void Display::showPlotted() { widget_->showPlotted(); }

Picture Display::image() const { return Picture(widget_->persistentImage()); }

} // namespace tk
