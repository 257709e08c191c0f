#include "toolkit/FormWidget.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace tk {

FormWidget::FormWidget() : backColor_(palette().color(QPalette::Window))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    showFocusAlways();
}

// The style shows the focus only once the keyboard has moved it, and Qt forgets that at every
// activation of the window; here a control that has the focus shows it whether a key, a click or
// the program put it there.
void FormWidget::showFocusAlways()
{
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void FormWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        showFocusAlways();
}

void FormWidget::setBackColor(const QColor& color)
{
    backColor_ = color;
    update();
}

void FormWidget::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), backColor_);
}

void FormWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // With no focus, or focus on another kind of widget, the cast gives null and the default
    // button is tried.
    QPushButton* target = qobject_cast<QPushButton*>(focusWidget());
    if (!target)
        target = defaultButton_;
    if (target && target->isVisible() && target->isEnabled())
        target->click();
    event->accept();
}

} // namespace tk
