// The event dispatch: an error that a handler does not trap is shown in the toolkit's message box
// and ends the program with status 1; nothing is thrown into Qt's event loop.

#include "support/TestMain.h"
#include "toolkit/EventDispatch.h"
#include "toolkit/Form.h"
#include "toolkit/FormDescription.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ProgramEnd.h"
#include "toolkit/RuntimeError.h"
#include "toolkit/ScrollBar.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Handler = std::function<void()>;

const std::array controls {
    tk::ControlDescription {.kind = tk::ControlKind::CommandButton, .name = "Command1", .left = 300, .top = 300, .width = 1200, .height = 450, .caption = "打开", .tabIndex = 0},
    tk::ControlDescription {.kind = tk::ControlKind::HScrollBar, .name = "HScroll1", .index = 0, .left = 300, .top = 1200, .width = 1500, .height = 255, .tabIndex = 1},
};

// The caption differs from the name, so messageBoxBearsWindowCaption can tell which of the two
// ends up as the box's title.
const tk::FormDescription description {
    .name = "Sample",
    .caption = "Sample caption",
    .backColor = tk::rgb(255, 192, 192),
    .font = {"宋体", 12, 400, 134},
    .width = 3000,
    .height = 2250,
    .controls = controls,
};

} // namespace

// While the two hooks are set, an error is recorded instead of opening a modal box, and ending the
// program is recorded instead of carried out. The tests therefore go on after an end and can count
// several in one run.
class TestDispatch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void handlerOutcome_data();
    void handlerOutcome();
    void clickHandlerErrorEndsProgram();
    void clickHandlerThatReturnsShowsNothing();
    void loadHandlerErrorEndsProgram();
    void changeHandlerErrorEndsProgram();
    void messageBoxBearsWindowCaption();

private:
    std::vector<std::string> messages_;
    std::vector<int> ends_;
};

void TestDispatch::init()
{
    messages_.clear();
    ends_.clear();
    // Both lambdas hold this, which is why cleanup takes them out again before the test object can
    // go.
    tk::setMessageHook([this](const std::string& text) { messages_.push_back(text); });
    tk::setEndProgramHook([this](int status) { ends_.push_back(status); });
}

void TestDispatch::cleanup()
{
    tk::setMessageHook({});
    tk::setEndProgramHook({});
}

void TestDispatch::handlerOutcome_data()
{
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<bool>("ranToEnd");
    QTest::addColumn<QString>("shown");

    QTest::newRow("run-time error: shown, ends with 1")
        << Handler([] { throw tk::RuntimeError("Cannot load the picture /x/cell.bmp: file not found"); }) << false
        << "Cannot load the picture /x/cell.bmp: file not found";
    QTest::newRow("other standard exception: shown, ends with 1")
        << Handler([] { throw std::out_of_range("index 7"); }) << false << "index 7";
    QTest::newRow("returns normally: nothing shown, no end") << Handler([] {}) << true << "";
}

void TestDispatch::handlerOutcome()
{
    QFETCH(Handler, handler);
    QFETCH(bool, ranToEnd);
    QFETCH(QString, shown);

    // A handler that throws makes dispatchEvent return false; had the exception come through, it
    // would have left the test function itself.
    QCOMPARE(tk::dispatchEvent(handler), ranToEnd);

    if (ranToEnd) {
        QVERIFY(messages_.empty());
        QVERIFY(ends_.empty());
        return;
    }
    QCOMPARE(messages_.size(), std::size_t(1));
    // A part of the text is enough here, since the message may add words of its own around the
    // exception's.
    QVERIFY2(QString::fromStdString(messages_.front()).contains(shown), messages_.front().c_str());
    QCOMPARE(ends_, std::vector<int> {1});
}

void TestDispatch::clickHandlerErrorEndsProgram()
{
    tk::Form form(description);
    bool after = false;
    form.onClick("Command1", [&] {
        throw tk::RuntimeError("Invalid picture");
        after = true;
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(form.widget()));

    // A click by the mouse, delivered as the user's would be.
    QWidget* button = form.controlWidget("Command1");
    QTest::mouseClick(form.widget()->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(form.widget(), button->rect().center()));
    QCOMPARE(messages_.size(), std::size_t(1));
    QVERIFY2(messages_.front().find("Invalid picture") != std::string::npos, messages_.front().c_str());
    QCOMPARE(ends_, std::vector<int> {1});
    QVERIFY(!after);

    // And one that the event loop delivers: the loop must go on running.
    QTimer::singleShot(0, static_cast<QPushButton*>(button), &QPushButton::click);
    QTRY_COMPARE(ends_.size(), std::size_t(2));
    QCOMPARE(messages_.size(), std::size_t(2));
    bool loopRuns = false;
    QTimer::singleShot(0, [&] { loopRuns = true; });
    QTRY_VERIFY(loopRuns);
}

void TestDispatch::clickHandlerThatReturnsShowsNothing()
{
    tk::Form form(description);
    int clicks = 0;
    form.onClick("Command1", [&] { ++clicks; });
    // click() emits the signal directly, so the form need not be shown for this one.
    static_cast<QPushButton*>(form.controlWidget("Command1"))->click();
    QCOMPARE(clicks, 1);
    QVERIFY(messages_.empty());
    QVERIFY(ends_.empty());
}

void TestDispatch::loadHandlerErrorEndsProgram()
{
    tk::Form form(description);
    int runs = 0;
    form.onLoad([&] {
        ++runs;
        throw tk::RuntimeError("Cannot load the picture /x/cell.bmp: file not found");
    });
    // The failure comes back to the caller as false, and the run count shows that the handler is
    // not tried again.
    QVERIFY(!form.load());
    QCOMPARE(runs, 1);
    QCOMPARE(messages_.size(), std::size_t(1));
    QVERIFY2(messages_.front().find("/x/cell.bmp: file not found") != std::string::npos, messages_.front().c_str());
    QCOMPARE(ends_, std::vector<int> {1});
}

void TestDispatch::changeHandlerErrorEndsProgram()
{
    tk::Form form(description);
    std::vector<int> indexes;
    form.onChange("HScroll1", [&](int index) {
        indexes.push_back(index);
        throw tk::RuntimeError("Overflow");
    });
    tk::ScrollBar& bar = form.scrollBar("HScroll1", 0);
    bar.setMaximum(10);
    bar.setValue(3);   // raises the change event, which fails
    // The new value stays although the handler failed: an error does not roll the assignment back.
    QCOMPARE(bar.value(), std::int16_t(3));
    QVERIFY(!indexes.empty());
    // The number of change events is left open, as long as there is at least one; each must bring
    // one message and one end. The parentheses in the vector of ends matter: they make as many
    // ones as there were events, while braces would make two elements, the count and 1.
    QCOMPARE(messages_.size(), indexes.size());
    QVERIFY2(messages_.back().find("Overflow") != std::string::npos, messages_.back().c_str());
    QCOMPARE(ends_, std::vector<int>(indexes.size(), 1));
}

void TestDispatch::messageBoxBearsWindowCaption()
{
    // Taking out the hook that init set lets the real message box open.
    tk::setMessageHook({});
    tk::Form form(description);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(form.widget()));

    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool found = false;
    // Dismisses the box once it is up; gone with this scope if no box ever opens.
    QTimer poll;
    poll.setInterval(10);
    // showErrorMessage blocks until the box is closed, so the box has to be dismissed from inside
    // its own event loop. This timer ticks there every 10 ms and returns early until a box is up;
    // without it the test would hang.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        found = true;
        // Read before accept() closes the box, as it may be gone once showErrorMessage returns.
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    poll.start();
    tk::showErrorMessage("Run-time error: Invalid picture");

    QVERIFY(found);
    QCOMPARE(title, QStringLiteral("Sample caption"));
    QCOMPARE(text, QStringLiteral("Run-time error: Invalid picture"));
    QCOMPARE(icon, QMessageBox::Critical);
}

QUELLOR_TEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
