/*
 * Paints a border whose top line the caption interrupts. The setters store a value and call
 * update(), which only schedules a paint; paintEvent reads both members later.
 */
#include "toolkit/FrameWidget.h"

#include <QPainter>
#include <qdrawutil.h>

namespace tk {
namespace {
constexpr int captionIndent = 8;
constexpr int captionPadding = 2;
} // namespace

FrameWidget::FrameWidget(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void FrameWidget::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void FrameWidget::setCaptionColor(const QColor& color)
{
    captionColor_ = color;
    update();
}

void FrameWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The border runs through the middle of the caption's line.
    const int top = metrics.height() / 2;
    // A font height of 16 puts the border at y 8 and makes it 8 pixels shorter than the widget.
    qDrawShadeRect(&painter, 0, top, width(), height() - top, palette(), true, 1, 0);

    if (caption_.isEmpty())
        return;
    const QRect text(captionIndent, 0, metrics.horizontalAdvance(caption_) + 2 * captionPadding, metrics.height());
    // Wipes the border behind the caption, so it must come after the border and before the text.
    painter.fillRect(text, palette().button());
    // A QColor never set is invalid, which selects the palette's text colour.
    painter.setPen(captionColor_.isValid() ? captionColor_ : palette().buttonText().color());
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

} // namespace tk
