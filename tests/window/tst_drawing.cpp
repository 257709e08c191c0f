// Drawing on the real window: the kept figure, the strip's traces, and the slow-drawing wait.

#include "CountedDelayPass.h"
#include "PelornFixture.h"
#include "support/TestMain.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Form.h"
#include "toolkit/ScrollBar.h"
#include "window/Pelorn.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>

#include <cmath>
#include <functional>

namespace {

bool hasColour(const QImage& image, int column, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        if ((image.pixel(column, y) | fixture::black) == colour)
            return true;
    return false;
}

} // namespace

class tst_Drawing : public QObject {
    Q_OBJECT

private slots:
    void init() { resetDelayPassCount(); }
    void circleAtTheStartValues();
    void stripTracesAtTheStartValues();
    void keepCurvesKeepsBothFiguresStripOnlyTheLast();
    void onlyATickedBoxWaits_data();
    void onlyATickedBoxWaits();
    void stripShowsItsLastColumnsBeforeTheEnd();
};

void tst_Drawing::circleAtTheStartValues()
{
    OPEN_WINDOW(w);
    w.mouseClick("Command2");
    QCOMPARE(w.pelorn.plotter().TimeStep, std::int16_t(7201));

    const QImage kept = fixture::keptImage(w.square());
    // The rightmost, top, leftmost and bottom points of the circle of 2000 twips about (3000, 3000).
    for (const QPoint p : {QPoint(333, 200), QPoint(200, 66), QPoint(66, 200), QPoint(199, 333)})
        QVERIFY2((kept.pixel(p) | fixture::black) == fixture::green, qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    // Its centre is two pixels right of and below the inner area's centre, and neither is drawn on.
    for (const QPoint p : {QPoint(200, 200), QPoint(198, 198)})
        QVERIFY(kept.pixel(p) != fixture::green);

    // Every green pixel is on the circle, about the centre (200, 200) in pixels, and nothing else
    // has changed.
    int greens = 0;
    const QImage background = w.background();
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x) {
            if ((kept.pixel(x, y) | fixture::black) != fixture::green) {
                QCOMPARE(kept.pixel(x, y) | fixture::black, background.pixel(x, y));
                continue;
            }
            ++greens;
            const double r = std::hypot(x + 0.5 - 200.0, y + 0.5 - 200.0);
            QVERIFY2(std::abs(r - 2000.0 / 15) < 1.0, qPrintable(QStringLiteral("(%1, %2) at %3").arg(x).arg(y).arg(r)));
        }
    QVERIFY(greens > 700);

    QImage expected = background;
    fixture::drawModel(fixture::startValues(), &expected, nullptr);
    COMPARE_IMAGES(kept, expected);
    // Shown once the click has been handled.
    QTRY_COMPARE(fixture::firstDifference(fixture::innerScreen(w.square()), expected), QString());
}

void tst_Drawing::stripTracesAtTheStartValues()
{
    OPEN_WINDOW(w);
    w.mouseClick("Command2");

    QImage expected = fixture::stripBackground();
    fixture::drawModel(fixture::startValues(), nullptr, &expected);
    QTRY_COMPARE(fixture::firstDifference(fixture::innerScreen(w.strip()), expected), QString());

    const QImage shown = fixture::innerScreen(w.strip());
    // Step 0: red at its highest (300.8 twips), blue on the zero line at half the outer height,
    // 967.5 twips, which is pixel row 64, not at half the inner height (row 62).
    QCOMPARE(shown.pixel(0, 20) | fixture::black, fixture::red);
    QCOMPARE(shown.pixel(0, 64) | fixture::black, fixture::blue);
    QVERIFY(shown.pixel(0, 62) != fixture::blue);
    // The traces reach the last inner column, 395 (steps 5925 to 5939); from 5940 on they are clipped.
    QVERIFY(hasColour(shown, 395, fixture::red));
    QVERIFY(hasColour(shown, 395, fixture::blue));
    const QImage border = screenOf(w.strip().widget(), QRect(398, 0, 2, 129));
    for (int x = 0; x < 2; ++x) {
        QVERIFY(!hasColour(border, x, fixture::red));
        QVERIFY(!hasColour(border, x, fixture::blue));
    }
    // Nothing of the strip's drawing is kept.
    COMPARE_IMAGES(fixture::keptImage(w.strip()), fixture::stripBackground());
}

void tst_Drawing::keepCurvesKeepsBothFiguresStripOnlyTheLast()
{
    OPEN_WINDOW(w);
    w.mouseClick("Command2");
    // A smaller X amplitude and a Y phase: an ellipse inside the circle.
    w.form().scrollBar("HScroll1", 2).setValue(10);
    QCOMPARE(w.pelorn.plotter().TimeStep, std::int16_t(7201));

    SignalParameters second = fixture::startValues();
    second.XAmplitude = 10;
    QImage kept = w.background();
    fixture::drawModel(fixture::startValues(), &kept, nullptr);
    fixture::drawModel(second, &kept, nullptr);
    COMPARE_IMAGES(fixture::keptImage(w.square()), kept);
    // The first figure's rightmost point and the second's are both there.
    QCOMPARE(kept.pixel(333, 200), fixture::green);
    QCOMPARE(kept.pixel(266, 200), fixture::green);
    QTRY_COMPARE(fixture::firstDifference(fixture::innerScreen(w.square()), kept), QString());

    QImage strip = fixture::stripBackground();
    fixture::drawModel(second, nullptr, &strip);
    QTRY_COMPARE(fixture::firstDifference(fixture::innerScreen(w.strip()), strip), QString());
}

void tst_Drawing::onlyATickedBoxWaits_data()
{
    QTest::addColumn<Qt::CheckState>("box");
    QTest::addColumn<qint64>("passes");
    QTest::newRow("unticked: no wait") << Qt::Unchecked << qint64(0);
    QTest::newRow("ticked: 10000 passes after every step") << Qt::Checked << qint64(7201) * 10000;
    QTest::newRow("greyed: no wait") << Qt::PartiallyChecked << qint64(0);
}

void tst_Drawing::onlyATickedBoxWaits()
{
    QFETCH(Qt::CheckState, box);
    QFETCH(qint64, passes);
    OPEN_WINDOW(w);
    w.form().checkBox("Check1").widget()->setCheckState(box);
    QCOMPARE(w.form().checkBox("Check1").value(),
             box == Qt::Checked ? tk::CheckBox::ticked : box == Qt::PartiallyChecked ? tk::CheckBox::greyed
                                                                                     : tk::CheckBox::unticked);
    w.mouseClick("Command2");
    QCOMPARE(delayPassCount(), passes);
    // The same figure either way.
    QImage expected = w.background();
    fixture::drawModel(fixture::startValues(), &expected, nullptr);
    COMPARE_IMAGES(fixture::keptImage(w.square()), expected);
}

// From step 5940 on every strip point is clipped; the columns plotted before that must still reach
// the screen while the slow drawing goes on, not only when it ends.
void tst_Drawing::stripShowsItsLastColumnsBeforeTheEnd()
{
    OPEN_WINDOW(w);
    w.form().checkBox("Check1").widget()->setCheckState(Qt::Checked);
    constexpr std::int16_t lookedAt = 6000;
    const QRect lastColumns(390, 0, 6, fixture::stripInnerHeight);
    QImage expected = fixture::stripBackground();
    fixture::drawModel(fixture::startValues(), nullptr, &expected);
    expected = expected.copy(lastColumns);

    QImage shown;
    std::function<void()> look = [&] {
        if (w.pelorn.plotter().TimeStep <= lookedAt) {
            atNextDelayPass(look);
            return;
        }
        shown = fixture::innerScreen(w.strip()).copy(lastColumns);
    };
    std::function<void()> waitAFrame = [&] {
        if (w.pelorn.plotter().TimeStep < lookedAt) {
            atNextDelayPass(waitAFrame);
            return;
        }
        // The screen is brought up to date at most once a frame; let a couple of frames go by
        // within this step's wait, as a real one takes its time.
        QElapsedTimer frame;
        frame.start();
        while (!frame.hasExpired(40)) {
        }
        atNextDelayPass(look);
    };
    atNextDelayPass(waitAFrame);
    w.mouseClick("Command2");

    QVERIFY(!shown.isNull());
    COMPARE_IMAGES(shown, expected);
}

QUELLOR_TEST_MAIN(tst_Drawing)
#include "tst_drawing.moc"
