#include "toolkit/ScrollBarWidget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdlib>

namespace tk {
namespace {
// Qt's own auto-repeat timing for a held arrow or trough.
constexpr int repeatDelayMs = 500;
constexpr int repeatIntervalMs = 50;
} // namespace

ScrollBarWidget::ScrollBarWidget(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setTracking(false);
    setRange(0, 32767);
    setValue(0);
    setSingleStep(1);
    setPageStep(1);
    // Right moves a horizontal bar's value up, as its right arrow does.
    setInvertedControls(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBarWidget::changed);
}

void ScrollBarWidget::mousePressEvent(QMouseEvent* event)
{
    pressing_ = true;
    QScrollBar::mousePressEvent(event);
    pressing_ = false;
    // After an activation that took longer than the repeat delay, Qt re-arms the repeat at its short
    // interval; the hold is counted from here instead, as for any other press.
    if (repeatAction() != SliderNoAction)
        setRepeatAction(repeatAction(), repeatDelayMs, repeatIntervalMs);
}

// Right, Down and PageDown move the value up, Left, Up and PageUp move it down, as the arrows and
// the trough do. Qt ties Up and Down to the same inversion as Left and Right, and PageUp to the
// opposite, so no setting of it gives that pairing.
void ScrollBarWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    event->accept();
}

// A wheel tilted to the left moves the value down, towards the left arrow. Qt turns a horizontal
// bar's tilt the other way round; the vertical wheel it leaves as it is.
void ScrollBarWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    if (std::abs(angle.x()) <= std::abs(angle.y())) {
        QScrollBar::wheelEvent(event);
        return;
    }
    QWheelEvent turned(event->position(), event->globalPosition(), -event->pixelDelta(), -angle, event->buttons(),
                       event->modifiers(), event->phase(), event->inverted(), event->source(), event->pointingDevice());
    turned.setTimestamp(event->timestamp());
    QScrollBar::wheelEvent(&turned);
    event->setAccepted(turned.isAccepted());
}

// Fusion draws no focus on a scroll bar; focused, its outline takes the focus colour, as the
// style's focused line edits do.
void ScrollBarWidget::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    const QColor focus = palette().color(QPalette::Highlight);
    painter.setPen(focus.darker(125));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QColor soft = focus;
    soft.setAlpha(110);
    painter.setPen(soft);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void ScrollBarWidget::changed()
{
    if (onChange_)
        onChange_();
    // A handler can run for seconds while the repeat timer of a held arrow keeps counting, and the
    // release that ends the hold is only read afterwards. Count the repeat delay from the end of the
    // handler, so a single click moves the value by exactly one step.
    if (repeatAction() != SliderNoAction)
        setRepeatAction(repeatAction(), pressing_ ? repeatDelayMs : repeatIntervalMs, repeatIntervalMs);
}

} // namespace tk
