// The real program on an X server: a slow drawing shows its points as they are plotted.

#include "support/TestMain.h"
#include "tests/e2e/PelornScreen.h"

#include <QDeadlineTimer>
#include <QTest>

#include <algorithm>

using namespace screen;

class E2eSlowDrawing : public SessionTest {
    Q_OBJECT

private slots:
    void slowFirstDrawing_data()
    {
        QTest::addColumn<bool>("immediate");
        QTest::newRow("immediate refresh: the figure grows point by point") << true;
        QTest::newRow("keep curves: the figure shows when the drawing has ended") << false;
    }

    // The strip display draws straight to the screen, and so does the square display in immediate
    // refresh: while "打开" still stands (the first drawing has not ended) later shots hold more.
    // In keep curves the square display's points go into its kept picture, shown at the end.
    void slowFirstDrawing()
    {
        QFETCH(bool, immediate);
        QVERIFY2(s_->launch(), qPrintable(s_->why()));
        ProgramUnderX& x = s_->x;
        const QImage opening = s_->first;

        QImage shot;
        QVERIFY2(s_->tickSlowDrawing(&shot), qPrintable(s_->why()));
        if (immediate) {
            x.click(centre(modeButton));
            QVERIFY2(x.waitForShot([&](const QImage& s) { return part(s, modeLabel) != part(opening, modeLabel); },
                                   ProgramUnderX::defaultTimeoutMs, &shot),
                     qPrintable(s_->why()));
        }

        x.click(centre(startCloseButton));
        QList<int> figure, trace; // counts of green and red pixels, shot by shot, while "打开" stands
        // The strip's last columns (steps 5850 to 5939); every later strip point is clipped, and
        // the drawing still runs for about a second after them.
        const QRect lastColumns(stripInner.right() - 5, stripInner.top(), 6, stripInner.height());
        QImage lastColumnsDuring;
        const QDeadlineTimer deadline(60000);
        bool ended = false;
        while (!deadline.hasExpired()) {
            shot = x.windowShot();
            QVERIFY2(!shot.isNull(), qPrintable(s_->why()));
            if (captionChanged(shot, opening, startCloseButton)) {
                ended = true;
                break;
            }
            figure << count(shot, squareInner, green);
            trace << count(shot, stripInner, red);
            lastColumnsDuring = part(shot, lastColumns);
        }
        QVERIFY2(ended, "the slow drawing did not end within 60 s");
        QVERIFY2(figureDrawn(shot) || x.waitForShot(figureDrawn, ProgramUnderX::defaultTimeoutMs, &shot),
                 qPrintable(QStringLiteral("no whole figure once the drawing has ended; green pixels on the square: %1")
                                .arg(count(shot, squareInner, green))));

        const auto grew = [](const QList<int>& counts) {
            for (qsizetype i = 0; i < counts.size(); ++i)
                for (qsizetype j = i + 1; j < counts.size(); ++j)
                    if (counts[i] > 0 && counts[j] > counts[i])
                        return true;
            return false;
        };
        const auto list = [](const QList<int>& counts) {
            QStringList l;
            for (int n : counts)
                l << QString::number(n);
            return l.join(' ');
        };
        QVERIFY2(grew(trace), qPrintable("red pixels on the strip, shot by shot: " + list(trace)));
        // The last shot taken while the drawing ran shows those columns as they end up.
        QVERIFY2(lastColumnsDuring == part(shot, lastColumns),
                 qPrintable(QStringLiteral("red pixels in the strip's last columns: %1 during the drawing, %2 after it")
                                .arg(count(lastColumnsDuring, lastColumnsDuring.rect(), red))
                                .arg(count(shot, lastColumns, red))));
        if (immediate)
            QVERIFY2(grew(figure), qPrintable("green pixels on the square, shot by shot: " + list(figure)));
        else
            QVERIFY2(std::all_of(figure.cbegin(), figure.cend(), [](int n) { return n == 0; }),
                     qPrintable("green pixels on the square, shot by shot: " + list(figure)));
    }
};

QUELLOR_TEST_MAIN(E2eSlowDrawing)
#include "tst_e2e_slowdrawing.moc"
