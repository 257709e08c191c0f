/*
 * Checks three horizontal scroll bars sharing one name on a real, shown form: how program
 * settings, drags, clicks, keys and the wheel move the value, and how often the change handler
 * runs. A fresh form is built before each test function or data row, with a handler that appends
 * what it sees to a shared list. Tests put the bars in a known state, empty that list, act on one
 * bar, then compare both its value and the recorded changes. Functions ending in _data supply the
 * rows that the function of the same name fetches.
 */
#include "support/TestMain.h"

#include "toolkit/Form.h"
#include "toolkit/FormDescription.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/ScrollBarWidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace {

// One indexed group of three scroll bars, placed as the signal panels place theirs.
const tk::ControlDescription controls[] = {
    {.kind = tk::ControlKind::HScrollBar, .name = "Bars", .index = 0, .left = 360, .top = 360, .width = 1335,
     .height = 255, .tabIndex = 0},
    {.kind = tk::ControlKind::HScrollBar, .name = "Bars", .index = 1, .left = 360, .top = 1080, .width = 1335,
     .height = 255, .tabIndex = 1},
    {.kind = tk::ControlKind::HScrollBar, .name = "Bars", .index = 2, .left = 360, .top = 1800, .width = 1335,
     .height = 255, .tabIndex = 2},
};

const tk::FormDescription description{
    .name = "Probe",
    .caption = "Probe",
    .backColor = tk::rgb(255, 192, 192),
    .font = {.family = "宋体", .points = 9},
    .width = 2100,
    .height = 2400,
    .controls = controls,
};

struct Change {
    int index;
    int value;          // as the handler reads it
    bool duringSetting; // the handler ran before the program's setting returned
};

// Gives the rectangle of one part of the bar in the bar's own coordinates, so a test can aim the
// mouse at it. QScrollBar's own initStyleOption is protected, so the option is filled by hand.
// initFrom covers only what every widget has; range, position and steps must be copied, or the
// style would lay the thumb out in the wrong place.
QRect partOf(const QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    // Set unconditionally, which fits only horizontal bars.
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// Runs the event loop for a while, as a user's hand leaves it time to.
void processEventsFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(ms))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

class TestScrollBar : public QObject {
    Q_OBJECT

    std::unique_ptr<tk::Form> form_;
    std::vector<Change> changes_;
    // True only around the single setter call in settings(), so a change delivered later from the
    // event loop is recorded with false.
    bool setting_ = false;
    qint64 handlerMs_ = 0;

    tk::ScrollBar& bar(int index) const { return form_->scrollBar("Bars", index); }
    tk::ScrollBarWidget* widget(int index) const { return bar(index).widget(); }

    // Every bar at 0..100, value 50, and no change recorded.
    void startAt50()
    {
        // The range is set before the value so that 50 lies inside it.
        for (int i = 0; i < 3; ++i) {
            bar(i).setMaximum(100);
            bar(i).setMinimum(0);
            bar(i).setValue(50);
        }
        // Must come last, because the settings above raise change events themselves.
        changes_.clear();
    }

private slots:
    void init()
    {
        changes_.clear();
        // A test that fails halfway returns before restoring this, and the next one would inherit
        // the slow handler.
        handlerMs_ = 0;
        form_ = std::make_unique<tk::Form>(description);
        form_->onChange("Bars", [this](int index) {
            // The value is read back from the bar inside the handler, which proves that it is
            // already the new one when the event is raised.
            changes_.push_back({index, bar(index).value(), setting_});
            // Spins without processing events, so the program is blocked as by a slow handler;
            // with 0 it ends almost at once.
            QElapsedTimer busy;
            busy.start();
            while (!busy.hasExpired(handlerMs_)) {
            }
        });
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_->widget()));
    }

    // Runs after failed tests too, so no form outlives its test.
    void cleanup() { form_.reset(); }

    void settings_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("valueAfter");
        QTest::addColumn<bool>("changed");

        // Range 0..10 with value 0: raising the minimum to 1 pushes the value to 1, which counts
        // as one change.
        QTest::newRow("minimum above the value moves it up") << 0 << 0 << 10 << 0 << "min" << 1 << 1 << true;
        QTest::newRow("minimum equal to the value") << 2 << 0 << 30 << 1 << "min" << 1 << 1 << false;
        QTest::newRow("minimum below the value") << 1 << 5 << 30 << 20 << "min" << 0 << 20 << false;
        QTest::newRow("maximum that leaves the value alone") << 1 << 0 << 32767 << 0 << "max" << 180 << 0 << false;
        QTest::newRow("maximum below the value moves it down") << 2 << 1 << 30 << 20 << "max" << 10 << 10 << true;
        // With -10 in -100..100, a maximum of -50 pulls the value down to -50; the limits must
        // compare as signed numbers.
        QTest::newRow("maximum below a negative value") << 0 << -100 << 100 << -10 << "max" << -50 << -50 << true;
        QTest::newRow("the value it already has") << 1 << 0 << 180 << 90 << "value" << 90 << 90 << false;
        QTest::newRow("a new value") << 1 << 0 << 180 << 0 << "value" << 90 << 90 << true;
        QTest::newRow("a new value at the minimum") << 2 << 1 << 30 << 20 << "value" << 1 << 1 << true;
        QTest::newRow("a negative value") << 0 << -32768 << 32767 << 0 << "value" << -32768 << -32768 << true;
        QTest::newRow("the 16-bit maximum") << 0 << -32768 << 32767 << 0 << "value" << 32767 << 32767 << true;
    }

    void settings()
    {
        QFETCH(int, index);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QString, setting);
        QFETCH(int, to);
        QFETCH(int, valueAfter);
        QFETCH(bool, changed);

        tk::ScrollBar& b = bar(index);
        // Opened to the lowest 16-bit value first, so that the maximum set next cannot fall below
        // the minimum, whatever the row asks for.
        b.setMinimum(std::int16_t(-32768));
        b.setMaximum(std::int16_t(maximum));
        b.setMinimum(std::int16_t(minimum));
        b.setValue(std::int16_t(value));
        QCOMPARE(b.value(), value);
        changes_.clear();

        setting_ = true;
        if (setting == "min")
            b.setMinimum(std::int16_t(to));
        else if (setting == "max")
            b.setMaximum(std::int16_t(to));
        else
            b.setValue(std::int16_t(to));
        setting_ = false;

        QCOMPARE(b.value(), valueAfter);
        // Gives a late or second event the chance to arrive, so that the counts below would catch
        // it.
        QCoreApplication::processEvents();
        if (changed) {
            QCOMPARE(changes_.size(), 1u);
            QCOMPARE(changes_[0].index, index);
            QCOMPARE(changes_[0].value, valueAfter);
            QVERIFY2(changes_[0].duringSetting, "the change event came after the setting returned");
        } else {
            QCOMPARE(changes_.size(), 0u);
        }
    }

    void dragRaisesOneChangeAtRelease()
    {
        startAt50();
        tk::ScrollBarWidget* w = widget(1);
        const QRect thumb = partOf(w, QStyle::SC_ScrollBarSlider);
        QVERIFY(!thumb.isEmpty());

        QPoint at = thumb.center();
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        // Five moves of 4 pixels take the thumb 20 pixels right; events are processed after each,
        // so a change raised in mid-drag would already be recorded.
        for (int i = 0; i < 5; ++i) {
            at += QPoint(4, 0);
            QTest::mouseMove(w, at);
            QCoreApplication::processEvents();
        }
        // While the button is held the slider position runs ahead of the value, which stays 50
        // until the release.
        QVERIFY2(w->sliderPosition() > 50, "the thumb did not follow the mouse");
        QCOMPARE(bar(1).value(), 50);
        QCOMPARE(changes_.size(), 0u);

        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        QVERIFY(bar(1).value() > 50);
        QCOMPARE(changes_.size(), 1u);
        QCOMPARE(changes_[0].index, 1);
        QCOMPARE(changes_[0].value, int(bar(1).value()));
    }

    void clickMovesByOne_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("step");
        QTest::newRow("right arrow") << int(QStyle::SC_ScrollBarAddLine) << 1;
        QTest::newRow("left arrow") << int(QStyle::SC_ScrollBarSubLine) << -1;
        // The trough steps by one like the arrows, not by a larger page.
        QTest::newRow("trough right of the thumb") << int(QStyle::SC_ScrollBarAddPage) << 1;
        QTest::newRow("trough left of the thumb") << int(QStyle::SC_ScrollBarSubPage) << -1;
    }

    void clickMovesByOne()
    {
        QFETCH(int, part);
        QFETCH(int, step);

        startAt50();
        tk::ScrollBarWidget* w = widget(2);
        const QRect area = partOf(w, QStyle::SubControl(part));
        // An empty rectangle would mean the style has no such part, and the click would land
        // somewhere meaningless.
        QVERIFY(!area.isEmpty());

        QTest::mouseClick(w, Qt::LeftButton, {}, area.center());
        QCOMPARE(bar(2).value(), 50 + step);
        QCOMPARE(changes_.size(), 1u);
        QCOMPARE(changes_[0].index, 2);
        QCOMPARE(changes_[0].value, 50 + step);
    }

    // The arrow's repeat must not count the time the handler took as time the button was held.
    void clickWithLongHandlerMovesByOne()
    {
        startAt50();
        tk::ScrollBarWidget* w = widget(0);
        const QPoint arrow = partOf(w, QStyle::SC_ScrollBarAddLine).center();
        // Set only after startAt50(), whose own changes would otherwise each spin for 1500 ms as
        // well.
        handlerMs_ = 1500;

        QTest::mousePress(w, Qt::LeftButton, {}, arrow);
        // The handler has already run inside the press, so the value went from 50 to 51 before the
        // release is sent.
        QCOMPARE(changes_.size(), 1u);
        // The release, queued while the handler ran, is read only once the event loop has turned a while.
        processEventsFor(100);
        QTest::mouseRelease(w, Qt::LeftButton, {}, arrow);
        handlerMs_ = 0;
        // Leaves a repeat still pending after the release time to fire and show up as a second
        // change.
        processEventsFor(700);

        QCOMPARE(bar(0).value(), 51);
        QCOMPARE(changes_.size(), 1u);
        QCOMPARE(changes_[0].value, 51);
    }

    void barsAreTabStops()
    {
        // Focus arrives only once the window is active, hence the wait.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(widget(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(widget(1)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(widget(2)));
        // Tab on the last bar wraps round to the first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(widget(0)));
        QCOMPARE(changes_.size(), 0u);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("step");
        QTest::newRow("Right") << int(Qt::Key_Right) << 1;
        QTest::newRow("Down") << int(Qt::Key_Down) << 1;
        QTest::newRow("Left") << int(Qt::Key_Left) << -1;
        QTest::newRow("Up") << int(Qt::Key_Up) << -1;
        QTest::newRow("PageDown, as a click in the trough right of the thumb") << int(Qt::Key_PageDown) << 1;
        QTest::newRow("PageUp, as a click in the trough left of the thumb") << int(Qt::Key_PageUp) << -1;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, step);

        startAt50();
        tk::ScrollBarWidget* w = widget(1);
        // Focus may take effect only after the window is activated, so it is polled before the key
        // is sent.
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
        QTest::keyClick(w, Qt::Key(key));
        QCOMPARE(bar(1).value(), 50 + step);
        QCOMPARE(changes_.size(), 1u);
        QCOMPARE(changes_[0].index, 1);
        QCOMPARE(changes_[0].value, 50 + step);
    }

    void wheel_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<int>("step");
        // Qt counts in eighths of a degree, so 120 is one notch of 15 degrees. The two axes have
        // opposite signs here: +120 vertically adds one, +120 horizontally takes one away.
        QTest::newRow("wheel turned up") << QPoint(0, 120) << 1;
        QTest::newRow("wheel turned down") << QPoint(0, -120) << -1;
        QTest::newRow("wheel tilted left, towards the left arrow") << QPoint(120, 0) << -1;
        QTest::newRow("wheel tilted right, towards the right arrow") << QPoint(-120, 0) << 1;
    }

    void wheel()
    {
        QFETCH(QPoint, angle);
        QFETCH(int, step);

        startAt50();
        tk::ScrollBarWidget* w = widget(0);
        const QPointF at = QRectF(w->rect()).center();
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        // sendEvent delivers before it returns, so the results can be checked without running the
        // event loop.
        QApplication::sendEvent(w, &event);
        QCOMPARE(bar(0).value(), 50 + step);
        QCOMPARE(changes_.size(), 1u);
        QCOMPARE(changes_[0].value, 50 + step);
    }
};

// The test class carries Q_OBJECT inside a .cpp, so its moc output has to be included here, after
// the class definition.
QUELLOR_TEST_MAIN(TestScrollBar)
#include "tst_scrollbar.moc"
