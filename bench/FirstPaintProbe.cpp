#include "FirstPaintProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
double nowNs()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}
} // namespace

FirstPaintProbe::FirstPaintProbe(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event)
{
    // The window's own paint comes first and its children's follow in the same pass; the report
    // waits until the pass, and its flush to the screen, are over.
    if (watched == window_ && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, &FirstPaintProbe::report);
    }
    return false;
}

void FirstPaintProbe::report()
{
    const char* launch = std::getenv("QUELLOR_LAUNCH_NS");
    const double ms = launch ? (nowNs() - std::strtod(launch, nullptr)) / 1e6 : -1;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first paint: %.1f ms after launch; peak memory: %ld KiB\n", ms, usage.ru_maxrss);
    std::fflush(stdout);
    QCoreApplication::quit();
}
