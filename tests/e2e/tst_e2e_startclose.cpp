// The real program on an X server: the start button draws, a scroll bar redraws, the close button ends.

#include "support/TestMain.h"
#include "tests/e2e/PelornScreen.h"

#include <QTest>

using namespace screen;

class E2eStartClose : public SessionTest {
    Q_OBJECT

private slots:
    void startRedrawAndClose()
    {
        QVERIFY2(s_->launch(), qPrintable(s_->why()));
        ProgramUnderX& x = s_->x;
        const QImage opening = s_->first;

        // The caption is still "打开" here; a later click on this same point closes the program.
        x.click(centre(startCloseButton));
        QImage started;
        // The shot that met the condition is left in started, so the pixel checks below read a
        // drawing with both figure and traces present.
        QVERIFY2(x.waitForShot([](const QImage& s) { return figureDrawn(s) && tracesDrawn(s); }, 20000, &started),
                 qPrintable(s_->why()));
        // A circle, not a disc, and over the test's own picture.
        QVERIFY(started.pixel(squareInner.topLeft() + QPoint(200, 200)) != green);
        // The same offset (5, 5) is read in the square and in the picture file, so the picture
        // must show unshifted.
        QCOMPARE(started.pixel(squareInner.topLeft() + QPoint(5, 5)), s_->cell.pixel(5, 5));
        // "关闭" takes the place of "打开".
        QVERIFY2(x.waitForShot([&](const QImage& s) { return captionChanged(s, opening, startCloseButton); },
                               ProgramUnderX::defaultTimeoutMs, &started),
                 qPrintable(s_->why()));
        // A button gone blank would also differ from the opening shot, so the new caption must
        // leave ink.
        QVERIFY(ink(started, startCloseButton) > 10);

        x.click(rightArrow(xScroll(1)));
        QImage redrawn;
        QVERIFY2(x.waitForShot(
                     [&](const QImage& s) {
                         // By now started holds the shot from the caption wait, taken before the
                         // arrow click. Label, square and strip must each differ from it, and the
                         // two drawn checks keep out a shot taken in the middle of the redraw.
                         return part(s, xValueLabel(1)) != part(started, xValueLabel(1)) &&
                                part(s, squareInner) != part(started, squareInner) &&
                                part(s, stripInner) != part(started, stripInner) && figureDrawn(s) && tracesDrawn(s);
                     },
                     20000, &redrawn),
                 qPrintable(s_->why()));

        x.click(centre(startCloseButton));
        QVERIFY2(x.waitForExit(), qPrintable(s_->why()));
        // The exit code means something only after a normal exit, so the status is checked first.
        QCOMPARE(x.exitStatus(), QProcess::NormalExit);
        QCOMPARE(x.exitCode(), 0);
    }

    // A second click at the place while the slow first drawing runs waits for the drawing, and
    // closes nothing: "关闭" was not in view when it was made. A click on "关闭" once seen closes.
    void impatientClickDoesNotClose()
    {
        QVERIFY2(s_->launch(), qPrintable(s_->why()));
        ProgramUnderX& x = s_->x;
        const QImage opening = s_->first;

        QImage ticked;
        QVERIFY2(s_->tickSlowDrawing(&ticked), qPrintable(s_->why()));
        x.click(centre(startCloseButton));
        QVERIFY2(x.waitForShot([](const QImage& s) { return count(s, stripInner, red) > 0; }, 20000),
                 qPrintable(s_->why()));
        x.click(centre(startCloseButton));
        // Made while "打开" still stood there.
        QVERIFY(!captionChanged(x.windowShot(), opening, startCloseButton));
        // Unticking the check box after it: once the box shows it, the click before has been handled.
        x.click(centre(slowCheck));

        QImage after;
        QVERIFY2(x.waitForShot(
                     [&](const QImage& s) {
                         return captionChanged(s, opening, startCloseButton) &&
                                part(s, slowCheck) != part(ticked, slowCheck);
                     },
                     60000, &after),
                 qPrintable(s_->why()));
        QVERIFY2(x.running(), qPrintable(s_->why()));
        QVERIFY(figureDrawn(after));

        x.click(centre(startCloseButton));
        QVERIFY2(x.waitForExit(), qPrintable(s_->why()));
        QCOMPARE(x.exitStatus(), QProcess::NormalExit);
        QCOMPARE(x.exitCode(), 0);
    }
};

QUELLOR_TEST_MAIN(E2eStartClose)
#include "tst_e2e_startclose.moc"
