#pragma once

#include <QImage>
#include <QRect>

class QWidget;

// What the screen shows of a widget: its window's backing store as the platform holds it, not a
// fresh paint of the widget. The window must be shown.
QImage screenOf(const QWidget* widget);
QImage screenOf(const QWidget* widget, const QRect& rectInWidget);
