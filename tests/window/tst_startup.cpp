// The window as its load leaves it, the change events that the load raises, and a load that
// cannot read "cell.bmp".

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

#include <memory>

namespace {

// QString::fromStdString reads the bytes as UTF-8, which matters for Label7, whose caption is
// Chinese.
QString caption(const tk::Form& form, const char* label) { return QString::fromStdString(form.label(label).caption()); }

// What one scroll bar must hold after the load. The group name and index find the bar, and the
// other three are its expected range and value.
struct BarState {
    const char* group;
    int index;
    int minimum, maximum, value;
};

// One change event as the handler left it: which bar raised it, and the axis's parameters and
// value labels right after.
struct ChangeSeen {
    QString bar;
    int multiple, phase, amplitude;
    QString phaseLabel, multipleLabel;
};

// Turns each record into one line of text, so that a failed comparison prints the differing record
// in readable form. A record of bar HScroll1(1) with 1, 90, 1 and labels 90 and 1 becomes:
// HScroll1(1): 1 90 1 "90" "1". The two labels go into a single arg() call, so a percent sign in
// the first could not be taken for the place of the second.
QStringList described(const std::vector<ChangeSeen>& changes)
{
    QStringList lines;
    for (const ChangeSeen& c : changes)
        lines << QStringLiteral("%1: %2 %3 %4 \"%5\" \"%6\"")
                     .arg(c.bar).arg(c.multiple).arg(c.phase).arg(c.amplitude).arg(c.phaseLabel, c.multipleLabel);
    return lines;
}

} // namespace

// The slots share no fixture object. Each builds its own folder and window, so every row starts
// from a form that has not been loaded yet.
class tst_Startup : public QObject {
    Q_OBJECT

private slots:
    void stateAfterLoad();
    void changeEventsOfTheLoad();
    void squareDisplayShowsTheCell_data();
    void squareDisplayShowsTheCell();
    void unreadableCell_data();
    void unreadableCell();
};

void tst_Startup::stateAfterLoad()
{
    fixture::CellFolder folder(fixture::cellPicture(396, 396));
    QVERIFY(folder.ok());
    // Declared before the window and so destroyed after it, which keeps the recorder in place for
    // the window's whole life.
    fixture::EndRecorder ends;
    Pelorn pelorn;
    tk::Form& form = pelorn.form();
    QVERIFY(form.load());

    QCOMPARE(caption(form, "Label13"), QString("1"));
    QCOMPARE(caption(form, "Label9"), QString("90"));
    QCOMPARE(caption(form, "Label14"), QString("1"));
    QCOMPARE(caption(form, "Label10"), QString("0"));
    QCOMPARE(caption(form, "Label7"), QString::fromUtf8("保留曲线"));

    const BarState bars[] {
        {"HScroll1", 0, 1, 10, 1}, {"HScroll1", 1, 0, 180, 90}, {"HScroll1", 2, 1, 30, 20},
        {"HScroll2", 0, 1, 10, 1}, {"HScroll2", 1, 0, 180, 0},  {"HScroll2", 2, 1, 30, 20},
    };
    for (const BarState& b : bars) {
        const tk::ScrollBar& bar = form.scrollBar(b.group, b.index);
        // Every bar runs through the same check lines, so the failure text has to name the bar,
        // for example HScroll2(1).
        const QByteArray where = QByteArray(b.group) + '(' + QByteArray::number(b.index) + ')';
        QVERIFY2(bar.minimum() == b.minimum, where);
        QVERIFY2(bar.maximum() == b.maximum, where);
        QVERIFY2(bar.value() == b.value, where);
        // The steps are never changed: an arrow and a trough click both move by one.
        QVERIFY2(bar.widget()->singleStep() == 1 && bar.widget()->pageStep() == 1, where);
    }

    // The handlers fill these from the bars, so they must agree with the bar values checked above.
    // Amplitudes have no label and can be checked only here and on the bars.
    const SignalParameters& p = pelorn.parameters();
    QCOMPARE(p.XMultiple, std::int16_t(1));
    QCOMPARE(p.XPhase, std::int16_t(90));
    QCOMPARE(p.XAmplitude, std::int16_t(20));
    QCOMPARE(p.YMultiple, std::int16_t(1));
    QCOMPARE(p.YPhase, std::int16_t(0));
    QCOMPARE(p.YAmplitude, std::int16_t(20));
    QCOMPARE(pelorn.running(), std::int16_t(0));
    QCOMPARE(pelorn.plotter().TimeStep, std::int16_t(0));

    const tk::Display& square = form.display("Picture1");
    QCOMPARE(square.left(), 300.0f);
    QCOMPARE(square.top(), 300.0f);
    QCOMPARE(square.width(), 6000.0f);
    QCOMPARE(square.height(), 6000.0f);
    // Form units are 15 to a pixel here: 300 / 15 = 20 for the position and 6000 / 15 = 400 for
    // the size. The inner area compared below is 396 pixels wide and high, 4 less than the widget.
    QCOMPARE(square.widget()->geometry(), QRect(20, 20, 400, 400));
    QVERIFY(square.persistentImage());
    QVERIFY(!form.display("Picture2").persistentImage());
    QCOMPARE(square.drawMode(), tk::Display::copyPen);

    // Buttons and check box as the description has them.
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5"}) {
        // isVisible() asks only whether the button was hidden explicitly, so it holds before the
        // window is shown, and for Command1 even though Command2 covers it.
        QVERIFY2(form.button(name).isVisible(), name);
        QVERIFY2(form.button(name).isEnabled(), name);
    }
    QCOMPARE(form.checkBox("Check1").value(), tk::CheckBox::unticked);

    // Nothing drawn on either display, nothing asked, nothing ended.
    pelorn.form().show();
    // load() does not show the form, so the test does it here, in the same order as
    // Application::run(). The screen comparisons below need an exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(form.widget()));
    const QImage background = fixture::onBlack(fixture::cellPicture(396, 396), 396, 396);
    COMPARE_IMAGES(fixture::keptImage(square), background);
    // Painting may finish after the window is exposed, so the screen is compared repeatedly until
    // it matches or the time runs out. The kept image needs no such wait.
    QTRY_COMPARE(fixture::firstDifference(fixture::innerScreen(square), background), QString());
    QTRY_COMPARE(fixture::firstDifference(fixture::innerScreen(form.display("Picture2")), fixture::stripBackground()),
                 QString());
    QVERIFY(ends.messages.empty());
    QVERIFY(ends.statuses.empty());
}

// Qt reports a value only when it changes, which explains the list below. The bars start at 0, so
// a range beginning at 1 moves the multiple and amplitude bars to 1, while a phase range beginning
// at 0 moves nothing. Of the starting values, a multiple of 1 and a Y phase of 0 are already held,
// so only the X phase (90) and the two amplitudes (20) raise further events.
void tst_Startup::changeEventsOfTheLoad()
{
    fixture::CellFolder folder(fixture::cellPicture(396, 396));
    QVERIFY(folder.ok());
    Pelorn pelorn;
    tk::Form& form = pelorn.form();

    // Connected after the window's own handler, so each record shows what the handler left.
    std::vector<ChangeSeen> seen;
    for (const char* group : {"HScroll1", "HScroll2"})
        for (int index = 0; index < 3; ++index) {
            // Character 7 is the digit that ends the group name, and it picks the axis whose
            // parameters and labels are recorded.
            const bool x = group[7] == '1';
            // The loop variables are captured by value because they are gone by the time the load
            // raises the events. The window, form and list outlive the load and are captured by
            // reference.
            QObject::connect(form.scrollBar(group, index).widget(), &QAbstractSlider::valueChanged, [&, group, index, x] {
                const SignalParameters& p = pelorn.parameters();
                seen.push_back({QStringLiteral("%1(%2)").arg(group).arg(index),
                                x ? p.XMultiple : p.YMultiple, x ? p.XPhase : p.YPhase,
                                x ? p.XAmplitude : p.YAmplitude,
                                caption(form, x ? "Label9" : "Label10"), caption(form, x ? "Label13" : "Label14")});
            });
        }
    QVERIFY(form.load());

    // Four of the X group and three of the Y group; in each group the last comes from the
    // amplitude, after the other two bars hold their starting values.
    const std::vector<ChangeSeen> expected {
        {"HScroll1(0)", 1, 0, 0, "0", "1"},
        {"HScroll1(2)", 1, 0, 1, "0", "1"},
        {"HScroll2(0)", 1, 0, 0, "0", "1"},
        {"HScroll2(2)", 1, 0, 1, "0", "1"},
        {"HScroll1(1)", 1, 90, 1, "90", "1"},
        {"HScroll1(2)", 1, 90, 20, "90", "1"},
        {"HScroll2(2)", 1, 0, 20, "0", "1"},
    };
    // The comparison covers number and order as well as contents, so an additional, lost or moved
    // event fails it.
    QCOMPARE(described(seen), described(expected));
    // None of them drew.
    QCOMPARE(pelorn.plotter().TimeStep, std::int16_t(0));
}

void tst_Startup::squareDisplayShowsTheCell_data()
{
    QTest::addColumn<QSize>("cellSize");
    QTest::newRow("as large as the inner area") << QSize(396, 396);
    QTest::newRow("larger: its top left part shows") << QSize(450, 420);
    QTest::newRow("smaller: black beyond it") << QSize(100, 60);
    QTest::newRow("wider but lower") << QSize(500, 30);
}

void tst_Startup::squareDisplayShowsTheCell()
{
    QFETCH(QSize, cellSize);
    OPEN_WINDOW(w, fixture::cellPicture(cellSize.width(), cellSize.height()));

    const tk::Display& square = w.square();
    // The display keeps its size whatever the size of the picture.
    QCOMPARE(square.widget()->size(), QSize(400, 400));
    // Cut or filled up with black to the inner area. A 500 by 30 picture loses its right 104
    // columns and leaves 366 black rows below it.
    const QImage expected = fixture::onBlack(w.cell, 396, 396);
    COMPARE_IMAGES(fixture::keptImage(square), expected);
    QTRY_COMPARE(fixture::firstDifference(fixture::innerScreen(square), expected), QString());
}

void tst_Startup::unreadableCell_data()
{
    // 0 leaves the file out, 1 writes the bytes to it, and 2 makes a folder of that name. The
    // bytes alone could not tell a missing file from an empty one, and they are used only for kind
    // 1.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no cell.bmp") << 0 << QByteArray();
    QTest::newRow("cell.bmp holds text") << 1 << QByteArray("this is not a picture\n");
    QTest::newRow("cell.bmp is empty") << 1 << QByteArray();
    QTest::newRow("cell.bmp is a BMP header without pixels") << 1 << QByteArray::fromHex(
        "424d365307000000000036000000280000009001000090010000010018000000000000530700"
        "130b0000130b00000000000000000000");
    QTest::newRow("cell.bmp is a folder") << 2 << QByteArray();
}

void tst_Startup::unreadableCell()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    // Held by pointer because the constructor depends on the row, while the folder must last until
    // the window is gone.
    std::unique_ptr<fixture::CellFolder> folder;
    if (kind == 1)
        folder = std::make_unique<fixture::CellFolder>(bytes);
    else
        folder = std::make_unique<fixture::CellFolder>();
    // The relative name resolves against the current directory, so this has to come after the
    // folder object is built.
    if (kind == 2)
        QVERIFY(QDir().mkdir("cell.bmp"));
    QVERIFY(folder->ok());

    fixture::EndRecorder ends;
    Pelorn pelorn;
    tk::Form& form = pelorn.form();
    // A false result is what makes Application::run() return 1 without showing the form or
    // entering the event loop.
    QVERIFY(!form.load());

    // The size is checked first because front() on an empty vector is undefined; a failed QCOMPARE
    // leaves the test before reaching it. The same holds for the statuses below.
    QCOMPARE(ends.messages.size(), std::size_t(1));
    const QString message = QString::fromStdString(ends.messages.front());
    QVERIFY2(message.contains(folder->path("cell.bmp")), qPrintable(message));
    QCOMPARE(ends.statuses.size(), std::size_t(1));
    QVERIFY(ends.statuses.front() != 0);

    // The load stopped at the picture: no range, value or label was set and nothing was shown.
    for (const char* label : {"Label7", "Label9", "Label10", "Label13", "Label14"})
        QVERIFY2(caption(form, label).isEmpty(), label);
    for (const char* group : {"HScroll1", "HScroll2"})
        for (int index = 0; index < 3; ++index) {
            // After a full load the multiple and amplitude bars have a minimum of 1, so a zero
            // there shows that their ranges were not reached. The Y phase bar reads 0 in both
            // cases.
            QCOMPARE(form.scrollBar(group, index).value(), std::int16_t(0));
            QCOMPARE(form.scrollBar(group, index).minimum(), std::int16_t(0));
        }
    const SignalParameters& p = pelorn.parameters();
    // Even the first change event of a group would have stored a multiple of 1, so zeros
    // throughout show that no handler ran to store the bars.
    QVERIFY(p.XMultiple == 0 && p.XPhase == 0 && p.XAmplitude == 0 && p.YMultiple == 0 && p.YPhase == 0 &&
            p.YAmplitude == 0);
    QVERIFY(!form.widget()->isVisible());
}

QUELLOR_TEST_MAIN(tst_Startup)
#include "tst_startup.moc"
