#include "toolkit/CheckBoxWidget.h"

namespace tk {

CheckBoxWidget::CheckBoxWidget(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    setAutoFillBackground(true);
}

// A button fills with its button role; the window role stays the system's, as the style draws the
// box's outline from it.
void CheckBoxWidget::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Button, color);
    setPalette(p);
}

bool CheckBoxWidget::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

} // namespace tk
