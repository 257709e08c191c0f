#pragma once

#include <QObject>

class QWidget;

// Watches a window until it has been painted for the first time, then prints how long after the
// launch that was and the process's peak memory so far, and ends the event loop.
//
// The launch time comes from the environment variable QUELLOR_LAUNCH_NS (nanoseconds of the
// realtime clock, as `date +%s%N` gives them), so the measure includes loading the program.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();

    QWidget* window_;
    bool painted_ = false;
};
