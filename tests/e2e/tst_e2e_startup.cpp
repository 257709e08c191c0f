// The real program on an X server: what its window shows first, and what the keyboard does before the start.

#include "support/TestMain.h"
#include "tests/e2e/PelornScreen.h"

#include <QTest>

using namespace screen;

class E2eStartup : public SessionTest {
    Q_OBJECT

    // A wheel turn over the X phase scroll bar leaves the focus where it is and changes the phase
    // label; once the label shows the change, every key sent before it has been handled.
    bool turnPhaseAndWait(QImage* shot)
    {
        const QImage before = s_->x.windowShot();
        s_->x.click(centre(xScroll(1)), 5);
        return s_->x.waitForShot([&](const QImage& s) { return part(s, xValueLabel(1)) != part(before, xValueLabel(1)); },
                                 ProgramUnderX::defaultTimeoutMs, shot);
    }

private slots:
    void firstView_data()
    {
        QTest::addColumn<QSize>("cellSize");
        QTest::newRow("picture larger than the square: cut off at 396") << QSize(420, 410);
        QTest::newRow("smaller picture: black beyond it") << QSize(200, 150);
    }

    void firstView()
    {
        QFETCH(QSize, cellSize);
        QVERIFY2(s_->launch(cellSize), qPrintable(s_->why()));
        QCOMPARE(s_->x.mainWindow().geometry.size(), windowSize);
        const QImage& shot = s_->first;

        QCOMPARE(differences(part(shot, squareInner), squareView(s_->cell)), 0);
        // Nothing of the picture spills over the border beyond the inner area.
        int spilled = 0;
        for (int i = 0; i < squareInner.width(); ++i)
            for (int d = 0; d < 2; ++d) {
                const int beyond = squareInner.width() + d;
                if (beyond < s_->cell.width() && i < s_->cell.height())
                    spilled += shot.pixel(squareInner.topLeft() + QPoint(beyond, i)) == s_->cell.pixel(beyond, i);
                if (beyond < s_->cell.height() && i < s_->cell.width())
                    spilled += shot.pixel(squareInner.topLeft() + QPoint(i, beyond)) == s_->cell.pixel(i, beyond);
            }
        QCOMPARE(spilled, 0);
        QVERIFY(!hasCurveColour(shot, squareInner));
        QVERIFY(!hasCurveColour(shot, stripInner));

        const QPoint strip = stripInner.topLeft();
        for (int x = 40; x <= 360; x += 40) {
            for (int y : {0, 30, 64, 66, 123})
                QCOMPARE(shot.pixel(strip + QPoint(x, y)), grid);
            QCOMPARE(shot.pixel(strip + QPoint(x + 1, 30)), black);
            QCOMPARE(shot.pixel(strip + QPoint(x, 124)), black);
        }
        for (int x : {0, 10, 201, 395})
            QCOMPARE(shot.pixel(strip + QPoint(x, 65)), grid);
        QCOMPARE(shot.pixel(strip + QPoint(10, 64)), black);
        QCOMPARE(shot.pixel(strip + QPoint(10, 66)), black);

        // Glyphs, not missing-glyph boxes: two different captions look different, and neither is blank.
        QVERIFY(differences(part(shot, xCaption(0)), part(shot, xCaption(2))) > 20);
        QVERIFY(ink(shot, xCaption(0)) > 20);
        QVERIFY(ink(shot, xCaption(2)) > 20);
    }

    void missingCellBmpShowsOnlyAMessage()
    {
        QVERIFY2(s_->x.start(s_->dir.path()), qPrintable(s_->why()));
        const std::optional<XWindow> box = s_->x.waitForOtherWindow();
        QVERIFY2(box, qPrintable(s_->why()));
        for (const XWindow& w : s_->x.visibleWindows())
            QVERIFY2(w.geometry.size() != windowSize, qPrintable(w.name));
        QVERIFY(s_->x.running());

        QVERIFY(s_->x.focus(*box));
        s_->x.key({QStringLiteral("Return")});
        QVERIFY2(s_->x.waitForExit(), qPrintable(s_->why()));
        QCOMPARE(s_->x.exitStatus(), QProcess::NormalExit);
        QVERIFY(s_->x.exitCode() != 0);
    }

    // Enter presses the save button, which does nothing before the start.
    void enterAtStartDoesNothing()
    {
        QVERIFY2(s_->launch(), qPrintable(s_->why()));
        s_->x.key({QStringLiteral("Return")});
        QImage shot;
        QVERIFY2(turnPhaseAndWait(&shot), qPrintable(s_->why()));
        QCOMPARE(s_->x.visibleWindows().size(), 1);
        QVERIFY(s_->x.running());
        QVERIFY(!hasCurveColour(shot, squareInner));
        QVERIFY(!hasCurveColour(shot, stripInner));
    }

    // The close button lies under the start button but keeps its place in the tab order.
    void seventhTabReachesTheCoveredCloseButton()
    {
        QVERIFY2(s_->launch(), qPrintable(s_->why()));
        s_->x.key(QStringList(6, QStringLiteral("Tab")) << QStringLiteral("space"));
        QImage shot;
        QVERIFY2(turnPhaseAndWait(&shot), qPrintable(s_->why()));
        QVERIFY2(s_->x.running(), "space at the sixth press ended the program");

        s_->x.key({QStringLiteral("Tab"), QStringLiteral("space")});
        QVERIFY2(s_->x.waitForExit(), qPrintable(s_->why()));
        QCOMPARE(s_->x.exitStatus(), QProcess::NormalExit);
        QCOMPARE(s_->x.exitCode(), 0);
        QVERIFY(!hasCurveColour(shot, squareInner));
        QVERIFY(!hasCurveColour(shot, stripInner));
    }
};

QUELLOR_TEST_MAIN(E2eStartup)
#include "tst_e2e_startup.moc"
