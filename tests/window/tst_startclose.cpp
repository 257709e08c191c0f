// The start button, the close button and closing the window.

#include "CountedDelayPass.h"
#include "PelornFixture.h"
#include "support/StampedClick.h"
#include "support/TestMain.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Form.h"
#include "toolkit/ScrollBar.h"
#include "window/Pelorn.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace {

constexpr std::int64_t passesPerDrawing = std::int64_t(7201) * 10000;

// The place that the start and the close button share.
QPoint sharedPlace(fixture::Window& w)
{
    return w.widget("Command1")->geometry().center();
}

// Through the window system, so the click goes to whichever button lies on top there; stamped with
// the time it is made.
void clickSharedPlace(fixture::Window& w)
{
    stamped::click(w.window()->windowHandle(), sharedPlace(w));
}

QImage drawnAt(const fixture::Window& w, const SignalParameters& p)
{
    QImage image = w.background();
    fixture::drawModel(p, &image, nullptr);
    return image;
}

} // namespace

class tst_StartClose : public QObject {
    Q_OBJECT

private slots:
    // Closing ends the program: recorded instead, from before each window is built until it is gone.
    void init()
    {
        resetDelayPassCount();
        ends_.emplace();
    }
    void cleanup() { ends_.reset(); }
    void startDrawsThenGivesThePlaceToClose();
    void startRunsAtMostOnce();
    void clickDuringTheFirstDrawingDoesNotClose();
    void closeButtonEnds_data();
    void closeButtonEnds();
    void closingTheWindowAsksNothing_data();
    void closingTheWindowAsksNothing();
    void changesBeforeTheStartAreDrawnByIt();

private:
    std::optional<fixture::EndRecorder> ends_;
};

void tst_StartClose::startDrawsThenGivesThePlaceToClose()
{
    OPEN_ACTIVE_WINDOW(w);
    QCOMPARE(w.window()->childAt(sharedPlace(w)), w.widget("Command2"));
    QCOMPARE(w.pelorn.running(), std::int16_t(0));

    // Looked at in the middle of the drawing: already running, the start button still on top.
    w.tick();
    bool looked = false;
    atNextDelayPass([&] {
        looked = true;
        QCOMPARE(w.pelorn.running(), std::int16_t(-1));
        QVERIFY(w.form().button("Command2").isVisible());
        QCOMPARE(w.window()->childAt(sharedPlace(w)), w.widget("Command2"));
    });
    clickSharedPlace(w);
    QVERIFY(looked);

    QCOMPARE(w.pelorn.running(), std::int16_t(-1));
    QCOMPARE(w.pelorn.plotter().TimeStep, std::int16_t(7201));
    QCOMPARE(delayPassCount(), passesPerDrawing);
    COMPARE_IMAGES(fixture::keptImage(w.form().display("Picture1")), drawnAt(w, fixture::startValues()));

    QVERIFY(!w.form().button("Command2").isVisible());
    QVERIFY(w.form().button("Command1").isVisible());
    QCOMPARE(w.window()->childAt(sharedPlace(w)), w.widget("Command1"));
    QVERIFY(ends_->statuses.empty());
    QVERIFY(ends_->messages.empty());
}

void tst_StartClose::startRunsAtMostOnce()
{
    OPEN_ACTIVE_WINDOW(w);
    w.tick();
    int starts = 0;
    QObject::connect(w.form().button("Command2").widget(), &QPushButton::clicked, [&] { ++starts; });
    clickSharedPlace(w);
    QCOMPARE(starts, 1);
    resetDelayPassCount();

    // The second click at the place reaches the close button, not the start again.
    clickSharedPlace(w);
    QCOMPARE(starts, 1);
    QCOMPARE(delayPassCount(), std::int64_t(0));
    QCOMPARE(ends_->statuses, std::vector<int> {0});
    QVERIFY(ends_->messages.empty());
    // Nothing shows the start button again.
    QVERIFY(!w.form().button("Command2").isVisible());
}

// An impatient second click at the start place, made while the first drawing runs, waits for it
// and then finds "关闭" there; made before "关闭" came into view, it closes nothing.
void tst_StartClose::clickDuringTheFirstDrawingDoesNotClose()
{
    OPEN_ACTIVE_WINDOW(w);
    w.tick();
    QWindow* window = w.window()->windowHandle();
    bool delivered = false;
    atNextDelayPass([&] {
        const int madeNow = stamped::now();
        QTimer::singleShot(0, [&, madeNow] {
            stamped::click(window, sharedPlace(w), madeNow);
            delivered = true;
        });
    });
    clickSharedPlace(w);
    QVERIFY(!w.form().button("Command2").isVisible());
    QTRY_VERIFY(delivered);
    QVERIFY(ends_->statuses.empty());

    clickSharedPlace(w);
    QCOMPARE(ends_->statuses, std::vector<int> {0});
    QVERIFY(ends_->messages.empty());
}

void tst_StartClose::closeButtonEnds_data()
{
    QTest::addColumn<bool>("started");
    QTest::newRow("before the start, reached by the keyboard") << false;
    QTest::newRow("after the start, clicked at its place") << true;
}

void tst_StartClose::closeButtonEnds()
{
    QFETCH(bool, started);
    OPEN_ACTIVE_WINDOW(w);
    if (started) {
        clickSharedPlace(w);
        QVERIFY(!w.form().button("Command2").isVisible());
        clickSharedPlace(w);
    } else {
        // Covered by the start button but still in the tab order: seven presses from the square display.
        for (int press = 0; press < 7; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.widget("Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }

    QCOMPARE(ends_->statuses, std::vector<int> {0});
    QVERIFY(ends_->messages.empty());
    QCOMPARE(w.pelorn.running(), std::int16_t(started ? -1 : 0));
    QCOMPARE(w.pelorn.plotter().TimeStep, std::int16_t(started ? 7201 : 0));
    // Nothing saved.
    QCOMPARE(w.entries(), QStringList {"cell.bmp"});
}

void tst_StartClose::closingTheWindowAsksNothing_data()
{
    QTest::addColumn<bool>("started");
    QTest::newRow("before the start") << false;
    QTest::newRow("after the start") << true;
}

void tst_StartClose::closingTheWindowAsksNothing()
{
    QFETCH(bool, started);
    OPEN_ACTIVE_WINDOW(w);
    if (started)
        clickSharedPlace(w);
    QCOMPARE(w.pelorn.running(), std::int16_t(started ? -1 : 0));

    // Closed from within the event loop, as the title bar closes it: being the program's only
    // window, its closing ends the loop, and so the program, with status 0. A loop still running
    // after a few seconds is stopped with another status.
    bool accepted = false;
    QTimer::singleShot(0, w.window(), [&] { accepted = w.window()->close(); });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stuck.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(accepted);
    QVERIFY(!w.window()->isVisible());
    QVERIFY(ends_->messages.empty());
    QCOMPARE(w.entries(), QStringList {"cell.bmp"});
}

void tst_StartClose::changesBeforeTheStartAreDrawnByIt()
{
    OPEN_ACTIVE_WINDOW(w);
    w.form().scrollBar("HScroll1", 2).setValue(10);
    w.form().scrollBar("HScroll2", 0).setValue(3);
    w.form().scrollBar("HScroll2", 1).setValue(45);
    QCOMPARE(w.pelorn.plotter().TimeStep, std::int16_t(0));

    clickSharedPlace(w);

    SignalParameters changed = fixture::startValues();
    changed.XAmplitude = 10;
    changed.YMultiple = 3;
    changed.YPhase = 45;
    COMPARE_IMAGES(fixture::keptImage(w.form().display("Picture1")), drawnAt(w, changed));
    const CurveSample last = sampleCurves(changed, 7200, 1935.0f, 6000.0f, 6000.0f);
    QCOMPARE(w.pelorn.plotter().TimeStep, std::int16_t(7201));
    QVERIFY(w.pelorn.plotter().XValue == last.XValue);
    QVERIFY(w.pelorn.plotter().YValue == last.YValue);
}

QUELLOR_TEST_MAIN(tst_StartClose)
#include "tst_startclose.moc"
