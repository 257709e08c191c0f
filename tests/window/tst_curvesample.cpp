// The deflections of one time step and the three points plotted for it.

#include "plot/CurveSample.h"
#include "support/TestMain.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace {

// The shortest decimal text that reads back as exactly this float: two floats have the same
// text only if they are the same float.
QByteArray shortest(float v)
{
    char buffer[32];
    // to_chars writes no terminating zero, so the length comes from the end pointer it returns. A
    // whole value gets no decimals: 5000.0f becomes "5000".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QByteArray(buffer, int(result.ptr - buffer));
}

// A float argument widens to double without loss, so XValue and YValue can both go through here.
QByteArray sixDecimals(double v) { return QByteArray::number(v, 'f', 6); }

SignalParameters parameters(int xm, int xp, int xa, int ym, int yp, int ya)
{
    // Braces refuse to narrow a run-time int, hence the casts. A value beyond 16 bits would wrap
    // without notice.
    return {std::int16_t(xm), std::int16_t(xp), std::int16_t(xa), std::int16_t(ym), std::int16_t(yp), std::int16_t(ya)};
}

// A deflection of zero lands in the middle of each picture: 1935 / 2 = 967.5 on the strip and 6000
// / 2 = 3000 on the square.
constexpr float stripHeight = 1935.0f;
constexpr float squareSide = 6000.0f;

CurveSample at(const SignalParameters& p, int step) { return sampleCurves(p, std::int16_t(step), stripHeight, squareSide, squareSide); }

} // namespace

class tst_CurveSample : public QObject {
    Q_OBJECT

private slots:
    void degToRad();
    void startValues_data();
    void startValues();
    void equalAxesDifferOnlyByRounding_data();
    void equalAxesDifferOnlyByRounding();
    void lastStepMeetsTheFirst_data();
    void lastStepMeetsTheFirst();
};

void tst_CurveSample::degToRad()
{
    // The bits are compared because QCOMPARE accepts a small relative difference between two
    // doubles.
    QCOMPARE(std::bit_cast<quint64>(DegToRad), Q_UINT64_C(0x3F91DF469D353918));
    // A factor slightly too small leaves a full turn slightly short. That is why the table below
    // has values such as 0.000107 and -0.000214 where an exact sine would give zero.
    QVERIFY(DegToRad < M_PI / 180);
}

// The rows hold for X with multiple 1, phase 90, amplitude 20 and Y the same with phase 0. Step
// 600 is 30 degrees, so X is 2000 sin 120 = 1732.05 and Y is 2000 sin 30 = 1000. The strip takes a
// third of each from 967.5, giving 390.15 and 634.17; the green point is at 3000 + 1732.05 across
// and 3000 - 1000 down.
void tst_CurveSample::startValues_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QByteArray>("xValue");
    QTest::addColumn<QByteArray>("yValue");
    QTest::addColumn<QByteArray>("redY");
    QTest::addColumn<QByteArray>("blueY");
    QTest::addColumn<QByteArray>("greenX");
    QTest::addColumn<QByteArray>("greenY");

    QTest::newRow("step 0: rightmost point") << 0 << QByteArray("2000.000000") << QByteArray("0.000000")
                                             << QByteArray("300.83334") << QByteArray("967.5")
                                             << QByteArray("5000") << QByteArray("3000");
    QTest::newRow("step 1") << 1 << QByteArray("1999.999239") << QByteArray("1.745329") << QByteArray("300.8336")
                            << QByteArray("966.9182") << QByteArray("4999.999") << QByteArray("2998.2546");
    QTest::newRow("step 600") << 600 << QByteArray("1732.050843") << QByteArray("1000.000000")
                              << QByteArray("390.14972") << QByteArray("634.1667") << QByteArray("4732.051")
                              << QByteArray("2000");
    QTest::newRow("step 1800: top") << 1800 << QByteArray("0.000107") << QByteArray("2000.000000")
                                    << QByteArray("967.49994") << QByteArray("300.83334") << QByteArray("3000")
                                    << QByteArray("1000");
    QTest::newRow("step 3600: leftmost") << 3600 << QByteArray("-2000.000000") << QByteArray("0.000107")
                                         << QByteArray("1634.1666") << QByteArray("967.49994") << QByteArray("1000")
                                         << QByteArray("3000");
    QTest::newRow("step 5400: bottom") << 5400 << QByteArray("-0.000214") << QByteArray("-2000.000000")
                                       << QByteArray("967.50006") << QByteArray("1634.1666")
                                       << QByteArray("2999.9998") << QByteArray("5000");
    // At a twentieth of a degree per step, 7200 steps are one full turn. Y misses its starting
    // value by the shortfall of the angle, the other texts agree with step 0 except where Y enters
    // them.
    QTest::newRow("step 7200: back at the start") << 7200 << QByteArray("2000.000000") << QByteArray("-0.000214")
                                                  << QByteArray("300.83334") << QByteArray("967.50006")
                                                  << QByteArray("5000") << QByteArray("3000.0002");
}

void tst_CurveSample::startValues()
{
    QFETCH(int, step);
    QFETCH(QByteArray, xValue);
    QFETCH(QByteArray, yValue);
    QFETCH(QByteArray, redY);
    QFETCH(QByteArray, blueY);
    QFETCH(QByteArray, greenX);
    QFETCH(QByteArray, greenY);

    const CurveSample s = at(parameters(1, 90, 20, 1, 0, 20), step);
    QCOMPARE(sixDecimals(s.XValue), xValue);
    QCOMPARE(sixDecimals(s.YValue), yValue);
    // Both traces are plotted at the time step itself, in twips.
    QCOMPARE(shortest(s.red.x), QByteArray::number(step));
    QCOMPARE(shortest(s.blue.x), QByteArray::number(step));
    // Plotted coordinates are compared as exact floats, so a result that moves by a single
    // rounding step fails, which six decimals could hide.
    QCOMPARE(shortest(s.red.y), redY);
    QCOMPARE(shortest(s.blue.y), blueY);
    QCOMPARE(shortest(s.green.x), greenX);
    QCOMPARE(shortest(s.green.y), greenY);
}

void tst_CurveSample::equalAxesDifferOnlyByRounding_data()
{
    QTest::addColumn<int>("multiple");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("amplitude");
    QTest::newRow("start multiple, no phase, amplitude 20") << 1 << 0 << 20;
    QTest::newRow("largest of all") << 10 << 180 << 30;
    QTest::newRow("smallest amplitude") << 3 << 45 << 1;
    QTest::newRow("odd values") << 7 << 133 << 29;
}

// With the same settings on both axes, the only difference left is that XValue keeps double
// precision while YValue is a float.
void tst_CurveSample::equalAxesDifferOnlyByRounding()
{
    QFETCH(int, multiple);
    QFETCH(int, phase);
    QFETCH(int, amplitude);
    const SignalParameters p = parameters(multiple, phase, amplitude, multiple, phase, amplitude);
    // Between 2048 and 4096 neighbouring floats are 2^-12 apart, and rounding to the nearest is
    // off by at most half of that.
    constexpr double bound = 1.0 / 8192;   // 2^-13: a float's rounding at up to 3000 twips
    for (int step = 0; step <= 7200; ++step) {
        const CurveSample s = at(p, step);
        // The negated form also catches a NaN, for which a plain "greater than" test would be
        // false.
        if (!(std::abs(s.XValue - double(s.YValue)) <= bound))
            QFAIL(qPrintable(QStringLiteral("step %1: X %2, Y %3").arg(step).arg(s.XValue, 0, 'g', 17).arg(s.YValue, 0, 'g', 9)));
        // Y is the single-precision X.
        QVERIFY(s.YValue == float(s.XValue));
    }
}

void tst_CurveSample::lastStepMeetsTheFirst_data()
{
    QTest::addColumn<int>("multiple");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("amplitude");
    QTest::newRow("multiple 10, phase 0, amplitude 20") << 10 << 0 << 20;
    QTest::newRow("multiple 10, phase 0, amplitude 30") << 10 << 0 << 30;
    // Phase 90 starts at the peak of the sine, where a small error in the angle hardly changes the
    // value.
    QTest::newRow("multiple 1, phase 90, amplitude 30") << 1 << 90 << 30;
}

void tst_CurveSample::lastStepMeetsTheFirst()
{
    QFETCH(int, multiple);
    QFETCH(int, phase);
    QFETCH(int, amplitude);
    const SignalParameters p = parameters(multiple, phase, amplitude, multiple, phase, amplitude);
    const CurveSample first = at(p, 0);
    const CurveSample last = at(p, 7200);
    // The miss grows with turns and amplitude. One turn at amplitude 20 misses by 0.000214, so ten
    // turns at amplitude 30 miss by about 0.000214 * 10 * 1.5 = 0.0032, just within this limit.
    constexpr double within = 0.004;
    QVERIFY2(std::abs(last.XValue - first.XValue) <= within, qPrintable(QString::number(last.XValue - first.XValue)));
    QVERIFY(std::abs(double(last.YValue) - double(first.YValue)) <= within);
    QVERIFY(std::abs(double(last.red.y) - double(first.red.y)) <= within);
    QVERIFY(std::abs(double(last.green.x) - double(first.green.x)) <= within);
    QVERIFY(std::abs(double(last.green.y) - double(first.green.y)) <= within);
}

QUELLOR_TEST_MAIN(tst_CurveSample)
#include "tst_curvesample.moc"
