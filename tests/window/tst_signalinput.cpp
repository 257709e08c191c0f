// The two change handlers: what a change of one scroll bar stores and shows, and when it draws.

#include "CountedDelayPass.h"
#include "PelornFixture.h"
#include "support/TestMain.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/ScrollBarWidget.h"
#include "window/Pelorn.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// One drawing with the box ticked makes this many passes of the wait: a count of drawings.
constexpr std::int64_t passesPerDrawing = std::int64_t(7201) * 10000;

SignalParameters with(SignalParameters p, const QString& group, int index, int value)
{
    const bool x = group == "HScroll1";
    std::int16_t* fields[2][3] = {{&p.XMultiple, &p.XPhase, &p.XAmplitude}, {&p.YMultiple, &p.YPhase, &p.YAmplitude}};
    *fields[x ? 0 : 1][index] = std::int16_t(value);
    return p;
}

QString describe(const SignalParameters& p)
{
    return QStringLiteral("X %1 %2 %3, Y %4 %5 %6")
        .arg(p.XMultiple).arg(p.XPhase).arg(p.XAmplitude).arg(p.YMultiple).arg(p.YPhase).arg(p.YAmplitude);
}

void barRows()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("before");   // a value set first, or -1
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("labels");   // Label13, Label9, Label14, Label10 after the change

    QTest::newRow("X multiple to its top") << "HScroll1" << 0 << -1 << 10 << QStringList {"10", "90", "1", "0"};
    QTest::newRow("X multiple down to its bottom") << "HScroll1" << 0 << 7 << 1 << QStringList {"1", "90", "1", "0"};
    QTest::newRow("X phase to its bottom") << "HScroll1" << 1 << -1 << 0 << QStringList {"1", "0", "1", "0"};
    QTest::newRow("X phase to its top") << "HScroll1" << 1 << -1 << 180 << QStringList {"1", "180", "1", "0"};
    QTest::newRow("X amplitude, shown in no label") << "HScroll1" << 2 << -1 << 30 << QStringList {"1", "90", "1", "0"};
    QTest::newRow("Y multiple to its top") << "HScroll2" << 0 << -1 << 10 << QStringList {"1", "90", "10", "0"};
    QTest::newRow("Y phase to its top") << "HScroll2" << 1 << -1 << 180 << QStringList {"1", "90", "1", "180"};
    QTest::newRow("Y phase down to its bottom") << "HScroll2" << 1 << 33 << 0 << QStringList {"1", "90", "1", "0"};
    QTest::newRow("Y amplitude to its bottom") << "HScroll2" << 2 << -1 << 1 << QStringList {"1", "90", "1", "0"};
}

// One row of barRows(), as the test function reads it.
struct BarRow {
    QString group;
    int index;
    int before;
    int value;
    QStringList labels;
};

BarRow fetchBarRow()
{
    QFETCH(QString, group);
    QFETCH(int, index);
    QFETCH(int, before);
    QFETCH(int, value);
    QFETCH(QStringList, labels);
    return {group, index, before, value, labels};
}

// Ticked, so that a drawing would show in the count of wait passes, and with none counted yet.
bool openTicked(fixture::Window& w)
{
    if (!w.open())
        return false;
    w.tick();
    resetDelayPassCount();
    return true;
}

} // namespace

class tst_SignalInput : public QObject {
    Q_OBJECT

private slots:
    void changeBeforeTheStart_data() { barRows(); }
    void changeBeforeTheStart();
    void anyMemberRereadsItsWholeGroup_data();
    void anyMemberRereadsItsWholeGroup();
    void changeAfterTheStartDrawsOnce_data() { barRows(); }
    void changeAfterTheStartDrawsOnce();
};

void tst_SignalInput::changeBeforeTheStart()
{
    const auto [group, index, before, value, labels] = fetchBarRow();
    fixture::Window w;
    QVERIFY(openTicked(w));

    if (before >= 0)
        w.setBar(group, index, before);
    w.setBar(group, index, value);

    QCOMPARE(describe(w.pelorn.parameters()), describe(with(fixture::startValues(), group, index, value)));
    QCOMPARE((QStringList {w.caption("Label13"), w.caption("Label9"), w.caption("Label14"), w.caption("Label10")}),
             labels);

    // Nothing drawn: no step run, no wait, the kept image as the load left it.
    QCOMPARE(w.pelorn.running(), std::int16_t(0));
    QCOMPARE(w.pelorn.plotter().TimeStep, std::int16_t(0));
    QCOMPARE(delayPassCount(), std::int64_t(0));
    COMPARE_IMAGES(fixture::keptImage(w.form().display("Picture1")),
                   w.background());
}

void tst_SignalInput::anyMemberRereadsItsWholeGroup_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("changed");
    QTest::newRow("X amplitude brings in the X multiple") << "HScroll1" << 2;
    QTest::newRow("X phase brings in the X multiple") << "HScroll1" << 1;
    QTest::newRow("Y amplitude brings in the Y multiple") << "HScroll2" << 2;
}

void tst_SignalInput::anyMemberRereadsItsWholeGroup()
{
    QFETCH(QString, group);
    QFETCH(int, changed);
    OPEN_WINDOW(w);
    const bool x = group == "HScroll1";
    const char* multipleLabel = x ? "Label13" : "Label14";
    const char* phaseLabel = x ? "Label9" : "Label10";
    const QString phaseText = w.caption(phaseLabel);

    // The multiple moves without its change event, and the labels are spoiled, so only the
    // handler of the other member can put them right.
    tk::ScrollBarWidget* multiple = w.form().scrollBar(group.toStdString(), 0).widget();
    multiple->blockSignals(true);
    multiple->setValue(6);
    multiple->blockSignals(false);
    w.form().label(multipleLabel).setCaption("stale");
    w.form().label(phaseLabel).setCaption("stale");
    QCOMPARE(x ? w.pelorn.parameters().XMultiple : w.pelorn.parameters().YMultiple, std::int16_t(1));

    w.setBar(group, changed, changed == 1 ? 45 : 11);

    QCOMPARE(x ? w.pelorn.parameters().XMultiple : w.pelorn.parameters().YMultiple, std::int16_t(6));
    QCOMPARE(w.caption(multipleLabel), QString("6"));
    QCOMPARE(w.caption(phaseLabel), changed == 1 ? QString("45") : phaseText);
}

void tst_SignalInput::changeAfterTheStartDrawsOnce()
{
    const auto [group, index, before, value, labels] = fetchBarRow();
    fixture::Window w;
    QVERIFY(openTicked(w));
    w.start();
    QCOMPARE(delayPassCount(), passesPerDrawing);
    SignalParameters p = fixture::startValues();
    QImage kept = w.background();
    fixture::drawModel(p, &kept, nullptr);

    for (int v : {before, value}) {
        if (v < 0)
            continue;
        resetDelayPassCount();
        w.setBar(group, index, v);
        QCOMPARE(delayPassCount(), passesPerDrawing);
        QCOMPARE(w.pelorn.plotter().TimeStep, std::int16_t(7201));
        p = with(p, group, index, v);
        fixture::drawModel(p, &kept, nullptr);
    }

    QCOMPARE(describe(w.pelorn.parameters()), describe(p));
    QCOMPARE((QStringList {w.caption("Label13"), w.caption("Label9"), w.caption("Label14"), w.caption("Label10")}),
             labels);
    // In keep curves every drawing's figure stays in the kept image.
    COMPARE_IMAGES(fixture::keptImage(w.form().display("Picture1")), kept);
}

QUELLOR_TEST_MAIN(tst_SignalInput)
#include "tst_signalinput.moc"
