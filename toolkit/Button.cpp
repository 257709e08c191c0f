#include "toolkit/Button.h"

#include <QPushButton>

namespace tk {

Button::Button(QPushButton* widget) : widget_(widget) {}

void Button::setVisible(bool shown) { widget_->setVisible(shown); }
void Button::setEnabled(bool enabled) { widget_->setEnabled(enabled); }
// Shown as far as the program is concerned, whether or not its window is on the screen yet.
bool Button::isVisible() const { return !widget_->isHidden(); }
bool Button::isEnabled() const { return widget_->isEnabled(); }

} // namespace tk
