#include "toolkit/ScrollBarWidget.h"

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
    // Right and Down move a horizontal bar's value up, as its arrows do.
    setInvertedControls(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBarWidget::changed);
}

void ScrollBarWidget::mousePressEvent(QMouseEvent* event)
{
    pressing_ = true;
    QScrollBar::mousePressEvent(event);
    pressing_ = false;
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
