#include "toolkit/InputClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputEvent>
#include <QPointer>

namespace tk {
namespace {
QPointer<InputClock> watching;
std::optional<std::uint32_t> lastStamp;
QElapsedTimer sinceLast;
} // namespace

InputClock::InputClock(QObject* parent) : QObject(parent) {}

void InputClock::watch()
{
    if (watching || !QCoreApplication::instance())
        return;
    watching = new InputClock(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watching);
}

std::optional<std::uint32_t> InputClock::now()
{
    if (!lastStamp)
        return std::nullopt;
    return std::uint32_t(*lastStamp + std::uint64_t(sinceLast.elapsed()));
}

bool InputClock::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        // Only what the window system stamped: events that Qt or the program make carry no time.
        if (event->spontaneous()) {
            const auto stamp = static_cast<QInputEvent*>(event)->timestamp();
            if (stamp != 0) {
                lastStamp = std::uint32_t(stamp);
                sinceLast.start();
            }
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace tk
