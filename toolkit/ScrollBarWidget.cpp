#include "toolkit/ScrollBarWidget.h"

#include <QKeyEvent>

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

// Right and Down move the value up, Left and Up move it down, as the arrows do. Qt ties Up and Down
// to the same inversion as Left and Right, so no setting of it gives that pairing.
void ScrollBarWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        event->accept();
        return;
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        event->accept();
        return;
    default:
        QScrollBar::keyPressEvent(event);
    }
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
