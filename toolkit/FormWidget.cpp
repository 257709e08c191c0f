/*
 * Return and Enter on the keypad end here; other keys go on to QWidget.
 */
#include "toolkit/FormWidget.h"

#include <QKeyEvent>
#include <QPushButton>

namespace tk {

FormWidget::FormWidget()
{
    setAutoFillBackground(true);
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
