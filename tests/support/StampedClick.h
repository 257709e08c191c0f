#pragma once

// Mouse clicks as the window system delivers them, stamped by a clock that runs with real time as
// the X server's does. QTest's own stamps move on by a fixed amount per click, whatever time passes
// between, so a click made after a long handler would look to the toolkit as made during it.

#include <QElapsedTimer>
#include <QPoint>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace stamped {

// Milliseconds: the last stamp given plus the time since, and ahead of every stamp that QTest has
// given so far.
inline int now()
{
    static int last = 1'000'000;
    static QElapsedTimer since;
    const int t = std::max(since.isValid() ? last + int(since.elapsed()) : last, QTest::lastMouseTimestamp + 1);
    last = t;
    since.start();
    return t;
}

inline void move(QWindow* window, QPoint at, int stamp = now())
{
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                        Qt::NoModifier, stamp);
}

inline void press(QWindow* window, QPoint at, int stamp)
{
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, stamp);
}

inline void release(QWindow* window, QPoint at, int stamp)
{
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, stamp);
}

// Pressed at the given stamp and released a little later; later QTest clicks stay behind neither,
// and never make a double click with it.
inline void click(QWindow* window, QPoint at, int stamp = now())
{
    press(window, at, stamp);
    release(window, at, stamp + 1);
    QTest::lastMouseTimestamp = std::max(QTest::lastMouseTimestamp, stamp + 1 + QTest::mouseDoubleClickInterval);
}

} // namespace stamped
