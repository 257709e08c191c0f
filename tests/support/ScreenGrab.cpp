/*
 * Grabs a widget's pixels out of its top-level window, in a fixed RGB32 format.
 */
#include "support/ScreenGrab.h"

#include <QPixmap>
#include <QScreen>
#include <QWidget>

QImage screenOf(const QWidget* widget)
{
    return screenOf(widget, widget->rect());
}

QImage screenOf(const QWidget* widget, const QRect& rectInWidget)
{
    const QWidget* window = widget->window();
    // grabWindow() counts from the window's corner, so a child widget's offset is added here.
    const QPoint origin = widget->mapTo(window, rectInWidget.topLeft());
    return window->screen()
        ->grabWindow(window->winId(), origin.x(), origin.y(), rectInWidget.width(), rectInWidget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
