/*
 * Forwards 16-bit settings to the ScrollBarWidget, which holds the range and value; only the
 * pointer and index live here.
 */
#include "toolkit/ScrollBar.h"

#include "toolkit/ScrollBarWidget.h"

namespace tk {

ScrollBar::ScrollBar(ScrollBarWidget* widget, int index) : widget_(widget), index_(index) {}

void ScrollBar::setMinimum(std::int16_t value) { widget_->setMinimum(value); }
void ScrollBar::setMaximum(std::int16_t value) { widget_->setMaximum(value); }
// Qt clamps the value to the current range, so set the range first.
void ScrollBar::setValue(std::int16_t value) { widget_->setValue(value); }
// The narrowing loses nothing for values set through this class, nor for the widget's initial 0 to
// 32767.
std::int16_t ScrollBar::minimum() const { return std::int16_t(widget_->minimum()); }
std::int16_t ScrollBar::maximum() const { return std::int16_t(widget_->maximum()); }
std::int16_t ScrollBar::value() const { return std::int16_t(widget_->value()); }

} // namespace tk
