// The two display modes of the square display, switched by the mode buttons "方式": keep curves
// ("保留曲线") and immediate refresh ("即时刷新").

#include "PelornFixture.h"

#include "support/TestMain.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ProgramEnd.h"

#include <QPushButton>
#include <QStringList>

// Switches the square display between its modes and checks what is kept, what is on the screen and
// what state the window reports. The kept image can be compared as soon as an input returns,
// whereas the screen is mostly polled, since painting may follow later. Expected pictures come
// from the window's background, alone or with separately drawn figures laid over it. Around each
// test, init and cleanup install and remove hooks that record messages and program ends in the two
// lists, and a test that causes either one fails in cleanup.
class tst_modes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void settings_data();
    void settings();
    void switchToRefreshErasesKeptFiguresOnly();
    void switchBackBringsNothingBack_data();
    void switchBackBringsNothingBack();
    void drawingInRefreshShowsOnlyTheNewFigure();
    void repaintInRefreshShowsBackgroundOnly();
    void coveredCommand4KeepsTheKeptFigures();

private:
    QStringList messages_;
    QList<int> ends_;
};

// Runs before every test function and every data row. The same object serves them all, so the
// lists have to be emptied here.
void tst_modes::init()
{
    messages_.clear();
    ends_.clear();
    tk::setMessageHook([this](const std::string& text) { messages_ << QString::fromStdString(text); });
    tk::setEndProgramHook([this](int status) { ends_ << status; });
}

void tst_modes::cleanup()
{
    // The hooks hold this object's address and come out before the comparisons, because a failing
    // QCOMPARE returns at once and would leave them installed.
    tk::setMessageHook({});
    tk::setEndProgramHook({});
    QCOMPARE(messages_, QStringList());
    QCOMPARE(ends_, QList<int>());
}

void tst_modes::settings_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("persistent");
    QTest::addColumn<bool>("command5Shown");
    QTest::addColumn<bool>("command4Shown");
    QTest::addColumn<bool>("saveEnabled");
    QTest::addColumn<QString>("label");

    const QString keep = QStringLiteral("保留曲线");
    const QString refresh = QStringLiteral("即时刷新");
    // The six click sequences run in both states, which makes twelve rows.
    for (const bool started : {false, true}) {
        const char* when = started ? "after the start" : "before the start";
        // Fills the first column and hands the row back, so the caller streams the other six
        // values in the order of the columns above.
        auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s, %s", what, when) << started; };
        // Command4 lies shown beneath Command5 until something hides it.
        row("as loaded") << QStringList() << true << true << true << true << keep;
        row("to immediate refresh") << QStringList {"Command5"} << false << false << true << false << refresh;
        row("there and back") << QStringList {"Command5", "Command4"} << true << true << false << true << keep;
        row("there, back and there again")
            << QStringList {"Command5", "Command4", "Command5"} << false << false << true << false << refresh;
        // Differs from the row as loaded in one value only: Command4 is no longer shown.
        row("covered Command4 in the start state") << QStringList {"Command4"} << true << true << false << true << keep;
        row("covered Command4, then immediate refresh")
            << QStringList {"Command4", "Command5"} << false << false << true << false << refresh;
    }
}

// The five settings that make up the mode always change together, and a switch draws nothing.
void tst_modes::settings()
{
    QFETCH(bool, started);
    QFETCH(QStringList, clicks);
    QFETCH(bool, persistent);
    QFETCH(bool, command5Shown);
    QFETCH(bool, command4Shown);
    QFETCH(bool, saveEnabled);
    QFETCH(QString, label);

    OPEN_WINDOW(rig, fixture::wideLowCell());
    if (started)
        rig.start();
    // Taken before the clicks, like the strip image below, so that a drawing set off by a switch
    // could show up as a difference.
    const std::int16_t timeStep = rig.pelorn.plotter().TimeStep;
    // The screen has to have caught up with the kept image before the strip is grabbed as a
    // baseline.
    QTRY_COMPARE(rig.squareScreen(), rig.kept());
    const QImage strip = rig.stripScreen();

    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid throughout the click.
    for (const QString& b : clicks)
        rig.click(b.toLatin1().constData());
    // The screen comparisons below are made once and not retried, so pending work must be done by
    // now.
    rig.settle();

    QCOMPARE(rig.square().persistentImage(), persistent);
    QCOMPARE(rig.shown("Command5"), command5Shown);
    QCOMPARE(rig.shown("Command4"), command4Shown);
    QCOMPARE(rig.enabled("Command3"), saveEnabled);
    QCOMPARE(rig.caption("Label7"), label);

    // One mode button at one place, whichever is seen.
    for (const char* b : {"Command4", "Command5"})
        QCOMPARE(rig.form().button(b).widget()->text(), QStringLiteral("方式"));
    QCOMPARE(rig.form().button("Command4").widget()->geometry(), rig.form().button("Command5").widget()->geometry());

    QCOMPARE(rig.pelorn.plotter().TimeStep, timeStep);
    // The flag is a 16-bit number that reads -1, not 1, once the window has been started.
    QCOMPARE(rig.pelorn.running(), std::int16_t(started ? -1 : 0));
    QCOMPARE(rig.stripScreen(), strip);
    if (!started) {
        QCOMPARE(rig.kept(), rig.background());
        QCOMPARE(rig.squareScreen(), rig.background());
    }
}

void tst_modes::switchToRefreshErasesKeptFiguresOnly()
{
    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    rig.setBar("HScroll1", 1, 30);
    rig.setBar("HScroll2", 0, 2);
    // Makes sure there is something to erase; with no figures kept, the comparisons after the
    // click would hold trivially.
    QVERIFY(fixture::greenCount(rig.kept()) > 500);
    QTRY_COMPARE(rig.squareScreen(), rig.kept());
    const QImage strip = rig.stripScreen();
    QVERIFY(strip != QImage(strip.size(), strip.format()));

    rig.click("Command5");
    QCOMPARE(rig.kept(), rig.background());
    QTRY_COMPARE(rig.squareScreen(), rig.background());
    QCOMPARE(rig.stripScreen(), strip);
}

void tst_modes::switchBackBringsNothingBack_data()
{
    QTest::addColumn<bool>("drawInRefresh");
    QTest::newRow("straight back") << false;
    QTest::newRow("back after a drawing in immediate refresh") << true;
}

void tst_modes::switchBackBringsNothingBack()
{
    QFETCH(bool, drawInRefresh);

    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    rig.setBar("HScroll1", 0, 3);
    rig.click("Command5");
    if (drawInRefresh) {
        rig.setBar("HScroll2", 1, 45);
        QTRY_VERIFY(fixture::greenCount(rig.squareScreen()) > 0);
    }
    rig.settle();
    // Both baselines are taken after the optional drawing, so any later difference can come only
    // from the switch back.
    const std::int16_t timeStep = rig.pelorn.plotter().TimeStep;
    const QImage strip = rig.stripScreen();

    rig.click("Command4");
    rig.settle();
    QCOMPARE(rig.kept(), rig.background());
    QCOMPARE(rig.stripScreen(), strip);
    QCOMPARE(rig.pelorn.plotter().TimeStep, timeStep);
    // Whether the screen repaints at the switch is the toolkit's affair; with nothing drawn since
    // the clear it shows the background either way.
    if (!drawInRefresh)
        QTRY_COMPARE(rig.squareScreen(), rig.background());
}

void tst_modes::drawingInRefreshShowsOnlyTheNewFigure()
{
    // A figure depends on all the bars together, so each list repeats the moves made before it and
    // not just the latest one.
    const QImage third = fixture::figureAlone({{"HScroll1", 1, 30}, {"HScroll2", 0, 2}, {"HScroll1", 0, 3}});
    const QImage fourth = fixture::figureAlone({{"HScroll1", 1, 30}, {"HScroll2", 0, 2}, {"HScroll1", 0, 3}, {"HScroll2", 1, 60}});
    QVERIFY(fixture::greenCount(third) > 500);
    // If the two were alike, a screen still showing the older figure would pass for the newer one.
    QVERIFY(third != fourth);

    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    rig.setBar("HScroll1", 1, 30);
    rig.setBar("HScroll2", 0, 2);
    rig.click("Command5");

    rig.setBar("HScroll1", 0, 3);
    QTRY_COMPARE(rig.squareScreen(), rig.overBackground({third}));
    QCOMPARE(rig.kept(), rig.background());

    rig.setBar("HScroll2", 1, 60);
    // The fourth figure alone: green left over from the third would make the images differ.
    QTRY_COMPARE(rig.squareScreen(), rig.overBackground({fourth}));
    QCOMPARE(rig.kept(), rig.background());
}

// In immediate refresh nothing is kept anywhere, so a repaint of the display, such as when the
// window comes back after being hidden, shows the background only.
void tst_modes::repaintInRefreshShowsBackgroundOnly()
{
    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    rig.click("Command5");
    rig.setBar("HScroll1", 1, 30);
    // The figure must have been on the screen first, or the background at the end would prove
    // nothing about the repaint.
    QTRY_VERIFY(fixture::greenCount(rig.squareScreen()) > 500);

    QWidget* window = rig.form().widget();
    window->hide();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(rig.squareScreen(), rig.background());
}

// In the start state Command4 is shown beneath Command5; clicking it (the keyboard can reach it)
// switches to the mode already in force and so only hides it.
void tst_modes::coveredCommand4KeepsTheKeptFigures()
{
    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    rig.setBar("HScroll1", 1, 30);
    const QImage kept = rig.kept();
    QVERIFY(fixture::greenCount(kept) > 500);
    QTRY_COMPARE(rig.squareScreen(), kept);

    rig.click("Command4");
    rig.settle();
    QCOMPARE(rig.kept(), kept);
    QCOMPARE(rig.squareScreen(), kept);
    QVERIFY(!rig.shown("Command4"));

    // Keep curves is still in force: the next figure piles on.
    rig.setBar("HScroll2", 0, 2);
    const QImage more = rig.kept();
    QVERIFY(fixture::greenCount(more) > fixture::greenCount(kept));
    // Lays the old and the new green over the background. A lost pixel of the earlier figure, or a
    // change outside the green, would break the equality.
    QCOMPARE(rig.overBackground({fixture::greenMask(kept), fixture::greenMask(more)}), more);
}

QUELLOR_TEST_MAIN(tst_modes)
#include "tst_modes.moc"
