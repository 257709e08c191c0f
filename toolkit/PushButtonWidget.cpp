#include "toolkit/PushButtonWidget.h"

#include "toolkit/InputClock.h"

#include <QMouseEvent>
#include <QPainter>

namespace tk {

PushButtonWidget::PushButtonWidget(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    InputClock::watch();
}

// A sibling's place in its parent's children is its place in the stacking, bottom first.
bool PushButtonWidget::covered() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return false;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<PushButtonWidget*>(this)) + 1; i < siblings.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(siblings[i]);
        if (above && !above->isHidden() && above->geometry().contains(geometry()))
            return true;
    }
    return false;
}

void PushButtonWidget::cameIntoView()
{
    inViewSince_ = InputClock::now();
}

void PushButtonWidget::setVisible(bool visible)
{
    const bool wasShown = !isHidden();
    QPushButton::setVisible(visible);
    if (visible == wasShown)
        return;
    if (visible) {
        cameIntoView();
        return;
    }
    // Hidden: the buttons beneath it come into view.
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    for (QObject* sibling : parent->children()) {
        if (sibling == this)
            break;
        auto* beneath = dynamic_cast<PushButtonWidget*>(sibling);
        if (beneath && beneath->geometry().intersects(geometry()))
            beneath->cameIntoView();
    }
}

bool PushButtonWidget::pressedBeforeInView(const QMouseEvent* event) const
{
    return inViewSince_ && InputClock::before(std::uint32_t(event->timestamp()), *inViewSince_);
}

// A second press soon after the first comes as a double click, which Qt hands on to this.
void PushButtonWidget::mousePressEvent(QMouseEvent* event)
{
    if (pressedBeforeInView(event)) {
        event->accept();
        return;
    }
    // Presses come in the order they were made: once one is fresh, no stale one can follow. The
    // moment is forgotten so that a button in view for weeks is not compared across a wrap.
    inViewSince_.reset();
    QPushButton::mousePressEvent(event);
}

void PushButtonWidget::paintEvent(QPaintEvent* event)
{
    if (covered())
        return;
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    // In the style's own manner: its focus colour, a ring just inside the outline.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 1, 1);
}

} // namespace tk
