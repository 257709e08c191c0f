#include "toolkit/InputClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputEvent>
#include <QPointer>

namespace tk {
namespace {
QPointer<InputClock> watching;
QElapsedTimer sinceStart;
// Our clock's reading less the window system's, at the input that reached us soonest after it was
// stamped. An input that waited in the queue behind a long handler shows a larger difference and
// is not taken, so the clock does not run late after a handler.
std::optional<std::uint32_t> lead;

std::uint32_t ourNow()
{
    if (!sinceStart.isValid())
        sinceStart.start();
    return std::uint32_t(sinceStart.elapsed());
}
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
    if (!lead)
        return std::nullopt;
    return std::uint32_t(ourNow() - *lead);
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
                const std::uint32_t difference = ourNow() - std::uint32_t(stamp);
                // Both clocks wrap alike, so the smaller lead is the one less far ahead of the stamp.
                if (!lead || before(difference, *lead))
                    lead = difference;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace tk
