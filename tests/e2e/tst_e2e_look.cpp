// The real program on an X server: the colours of the controls, what a covered button shows, and
// where the focus is seen as the Tab key moves it.

#include "support/TestMain.h"
#include "tests/e2e/PelornScreen.h"

#include <QTest>

#include <algorithm>

using namespace screen;

namespace {

struct TabStop {
    const char* name;
    QRect place;
    bool covered;
};

// In tab order from the square display, which has the focus when the window opens.
const TabStop tabStops[] = {
    {"Picture1", squareOuter, false},    {"HScroll1(1)", xScroll(1), false}, {"HScroll1(2)", xScroll(2), false},
    {"HScroll1(0)", xScroll(0), false},  {"HScroll2(0)", yScroll(0), false}, {"HScroll2(1)", yScroll(1), false},
    {"HScroll2(2)", yScroll(2), false},  {"Command1", startCloseButton, true}, {"Command2", startCloseButton, false},
    {"Picture2", stripOuter, false},     {"Command3", saveButton, false},    {"Check1", slowCheck, false},
    {"Command4", modeButton, true},      {"Command5", modeButton, false},
};
constexpr int stopCount = int(std::size(tabStops));

bool neutral(QRgb p)
{
    const int high = std::max({qRed(p), qGreen(p), qBlue(p)});
    const int low = std::min({qRed(p), qGreen(p), qBlue(p)});
    return high - low <= 6;
}

QString colour(QRgb p)
{
    return QStringLiteral("#%1").arg(p & 0xffffff, 6, 16, QLatin1Char('0'));
}

// The first pixel that is not the window's pink, walking from a point outside a control towards it.
QRgb firstOffPink(const QImage& shot, QPoint from, QPoint step)
{
    for (QPoint p = from; shot.rect().contains(p); p += step)
        if (shot.pixel(p) != pink)
            return shot.pixel(p);
    return pink;
}

} // namespace

class E2eLook : public SessionTest {
    Q_OBJECT

    // The next shot that differs from the earlier one and stays as it is.
    bool settledChange(const QImage& earlier, QImage* shot)
    {
        for (int tries = 0; tries < 20; ++tries) {
            QImage changed;
            if (!s_->x.waitForShot([&](const QImage& s) { return s != earlier; }, ProgramUnderX::defaultTimeoutMs,
                                   &changed))
                return false;
            *shot = s_->x.windowShot();
            if (*shot == changed)
                return true;
        }
        return false;
    }

private slots:
    void checkBoxFillsItsRectangle()
    {
        QVERIFY2(s_->launch(), qPrintable(s_->why()));
        const QImage& shot = s_->first;
        // Its bands above and below the box and text, and its right end beyond the text.
        const QRect bands[] = {
            {slowCheck.left(), slowCheck.top(), slowCheck.width(), 3},
            {slowCheck.left(), slowCheck.bottom() - 2, slowCheck.width(), 3},
            {slowCheck.right() - 3, slowCheck.top(), 4, slowCheck.height()},
        };
        for (const QRect& band : bands)
            QCOMPARE(count(shot, band, pink), band.width() * band.height());
        QCOMPARE(count(shot, slowCheck, qRgb(239, 239, 239)), 0);
    }

    // Outlines in the system's greys, not tinted by the window's pink.
    void outlinesTakeTheSystemColours()
    {
        QVERIFY2(s_->launch(), qPrintable(s_->why()));
        const QImage& shot = s_->first;

        for (int i = 0; i < 3; ++i)
            for (const QRect bar : {xScroll(i), yScroll(i)})
                for (int y = bar.top(); y <= bar.bottom(); ++y)
                    for (int x = bar.left(); x <= bar.right(); ++x)
                        QVERIFY2(neutral(shot.pixel(x, y)),
                                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(colour(shot.pixel(x, y)))));

        // The mode and the start button, unfocused and not the default; the check box's box.
        for (const QRect button : {modeButton, startCloseButton}) {
            const QPoint mid = button.center();
            const QRgb edges[] = {
                firstOffPink(shot, {mid.x(), button.top() - 2}, {0, 1}),
                firstOffPink(shot, {mid.x(), button.bottom() + 2}, {0, -1}),
                firstOffPink(shot, {button.left() - 2, mid.y()}, {1, 0}),
                firstOffPink(shot, {button.right() + 2, mid.y()}, {-1, 0}),
            };
            for (QRgb edge : edges)
                QVERIFY2(neutral(edge) && qGray(edge) < 200, qPrintable(colour(edge)));
        }
        const QRgb boxLeft = firstOffPink(shot, {slowCheck.left(), slowCheck.center().y()}, {1, 0});
        const QRgb boxTop = firstOffPink(shot, {slowCheck.left() + 7, slowCheck.top()}, {0, 1});
        QVERIFY2(neutral(boxLeft) && qGray(boxLeft) < 220, qPrintable(colour(boxLeft)));
        QVERIFY2(neutral(boxTop) && qGray(boxTop) < 220, qPrintable(colour(boxTop)));
    }

    // Tab by Tab round the window: each control that has the focus looks different from itself
    // without it, but for the two covered buttons, of which nothing shows; the displays show the
    // focus on their border only.
    void focusIsSeenOnEveryTabStop()
    {
        QVERIFY2(s_->launch(), qPrintable(s_->why()));
        ProgramUnderX& x = s_->x;

        // The square display has the focus from the start, and its border shows it.
        QImage shots[stopCount + 1];
        QVERIFY2(x.waitForShot([](const QImage& s) { return qBlue(s.pixel(squareOuter.left(), 200)) >
                                                             qRed(s.pixel(squareOuter.left(), 200)) + 40; },
                               ProgramUnderX::defaultTimeoutMs, &shots[0]),
                 qPrintable(s_->why()));
        for (int k = 1; k <= stopCount; ++k) {
            x.key({QStringLiteral("Tab")});
            QVERIFY2(settledChange(shots[k - 1], &shots[k]), qPrintable(QStringLiteral("Tab %1: %2").arg(k).arg(s_->why())));
        }

        for (int k = 0; k < stopCount; ++k) {
            const TabStop& stop = tabStops[k];
            const QImage focused = part(shots[k], stop.place);
            const QImage after = part(shots[k + 1], stop.place);
            if (stop.covered) {
                // As it looked while the control before it had the focus.
                QVERIFY2(differences(focused, part(shots[k - 1], stop.place)) == 0, stop.name);
                continue;
            }
            QVERIFY2(differences(focused, after) > 0, stop.name);
        }
        // The displays' inner areas are the same focused or not, to the pixel.
        QCOMPARE(differences(part(shots[0], squareInner), part(shots[1], squareInner)), 0);
        QCOMPARE(differences(part(shots[0], squareInner), squareView(s_->cell)), 0);
        QCOMPARE(differences(part(shots[9], stripInner), part(shots[10], stripInner)), 0);
        // Round the window and back: the first view again.
        QCOMPARE(differences(shots[stopCount], shots[0]), 0);
    }
};

QUELLOR_TEST_MAIN(E2eLook)
#include "tst_e2e_look.moc"
