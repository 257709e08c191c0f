/*
 * Passes captions straight to the QLabel, converting between UTF-8 and QString; no copy is kept.
 */
#include "toolkit/Label.h"

#include <QLabel>

namespace tk {

Label::Label(QLabel* widget) : widget_(widget) {}

void Label::setCaption(const std::string& text) { widget_->setText(QString::fromStdString(text)); }
std::string Label::caption() const { return widget_->text().toStdString(); }

} // namespace tk
