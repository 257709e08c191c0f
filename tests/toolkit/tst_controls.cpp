// Buttons, check box, labels and frames as a window description builds them: values, Enter and the
// default button, clicks, stacking, tab order, frame coordinates and the window's font.

#include "support/StampedClick.h"
#include "support/TestMain.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Form.h"
#include "toolkit/FormDescription.h"
#include "toolkit/Label.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace {

using tk::ControlKind;

constexpr tk::FontDescription songTi12 {"宋体", 12, 400, 134};
constexpr auto button = ControlKind::CommandButton;

// In pixels (twips / 15): Command1 covers Command2 at (20, 20, 80, 30); Command3, the default
// button, sits below them at (20, 70); Frame1 at (120, 60) holds Check1 at (20, 30) of its own and
// Label2. Label1 has the lowest tab index but takes no focus; creation order differs from tab order.
const std::array controls {
    tk::ControlDescription {.kind = button, .name = "Command1", .left = 300, .top = 300, .width = 1200, .height = 450, .caption = "上层", .tabIndex = 3},
    tk::ControlDescription {.kind = button, .name = "Command2", .left = 300, .top = 300, .width = 1200, .height = 450, .caption = "下层", .tabIndex = 1},
    tk::ControlDescription {.kind = button, .name = "Command3", .left = 300, .top = 1050, .width = 1200, .height = 450, .caption = "保存", .tabIndex = 4},
    tk::ControlDescription {.kind = ControlKind::Label, .name = "Label1", .left = 1800, .top = 150, .width = 1500, .height = 600, .caption = "倍频", .tabIndex = 0},
    tk::ControlDescription {.kind = ControlKind::Frame, .name = "Frame1", .left = 1800, .top = 900, .width = 3900, .height = 2400, .caption = "X轴输入", .foreColor = tk::rgb(255, 0, 0), .tabIndex = 5},
    tk::ControlDescription {.kind = ControlKind::CheckBox, .name = "Check1", .container = "Frame1", .left = 300, .top = 450, .width = 1800, .height = 450, .caption = "  慢速画线", .backColor = tk::rgb(255, 192, 192), .tabIndex = 2},
    tk::ControlDescription {.kind = ControlKind::Label, .name = "Label2", .container = "Frame1", .left = 300, .top = 1200, .width = 1500, .height = 300, .caption = "<b>180</b>", .tabIndex = 7},
    tk::ControlDescription {.kind = ControlKind::PictureBox, .name = "Picture1", .left = 300, .top = 1800, .width = 1200, .height = 1200, .backColor = tk::rgb(0, 0, 0), .tabIndex = 6},
};

const tk::FormDescription description {
    .name = "Sample",
    .caption = "Sample",
    .backColor = tk::rgb(255, 192, 192),
    .font = songTi12,
    .width = 6000,
    .height = 4500,
    .defaultButton = "Command3",
    .controls = controls,
};

const char* const buttonNames[] = {"Command1", "Command2", "Command3"};

// The bounding box of the pixels that differ from the top-left one.
QRect ink(const QImage& image)
{
    // The top-left pixel stands for the background, so the image needs at least one pixel and
    // nothing drawn may cover that corner; otherwise the box would enclose the background instead.
    const QRgb background = image.pixel(0, 0);
    // A default QRect is null, and uniting it with a pixel's rectangle gives just that rectangle.
    // An image of one colour therefore returns an empty box, which a caller has to rule out before
    // it reads the edges.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkBoxValue_data();
    void checkBoxValue();
    void enterPresses_data();
    void enterPresses();
    void clickAtButtonPlace_data();
    void clickAtButtonPlace();
    void firstListedButtonLiesOnTop();
    void pressMadeBeforeTheButtonCameIntoView_data();
    void pressMadeBeforeTheButtonCameIntoView();
    void checkBoxTogglesAnywhereInItsRectangle_data();
    void checkBoxTogglesAnywhereInItsRectangle();
    void tabOrderFollowsTabIndex();
    void labelsAndFramesTakeNoFocus();
    void frameChildrenUseFrameCoordinates();
    void labelShowsPlainTextTopLeft();
    void windowFontIsSongFace();

private:
    // Returns false if the window is not exposed or does not become active in time. Tests that use
    // the keyboard or the focus call it first, because QApplication::focusWidget() is null while
    // no window of the program is active.
    bool showActive();
    QWidget* control(const char* name) const { return form_->controlWidget(name); }
    // mapTo adds up the offsets of the parents, so this also works for a control inside Frame1.
    // For Command2 at (20, 20), 80 by 30 pixels, the centre within the button is (39, 14), which
    // gives (59, 34) in the window.
    QPoint centreInWindow(const char* name) const
    {
        const QWidget* w = control(name);
        return w->mapTo(form_->widget(), w->rect().center());
    }
    void clickInWindow(QPoint at) const
    {
        // Sent to the native window rather than to a widget, so Qt itself picks the receiver by
        // position and stacking. A click sent straight to a covered button would bypass what these
        // tests check. windowHandle() is null until the native window exists, so the form has to
        // be shown first.
        QTest::mouseClick(form_->widget()->windowHandle(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<tk::Form> form_;
    std::map<std::string, int> clicks_;
};

void TestControls::init()
{
    form_ = std::make_unique<tk::Form>(description);
    clicks_.clear();
    for (const char* name : buttonNames)
        form_->onClick(name, [this, name] { ++clicks_[name]; });
}

void TestControls::cleanup()
{
    form_.reset();
}

bool TestControls::showActive()
{
    form_->show();
    QWidget* window = form_->widget();
    window->activateWindow();
    return QTest::qWaitForWindowExposed(window) && QTest::qWaitForWindowActive(window);
}

void TestControls::checkBoxValue_data()
{
    QTest::addColumn<Qt::CheckState>("state");
    QTest::addColumn<int>("value");
    QTest::newRow("unticked reads 0") << Qt::Unchecked << 0;
    QTest::newRow("ticked reads 1, not Qt's 2") << Qt::Checked << 1;
    QTest::newRow("greyed reads 2, not Qt's 1") << Qt::PartiallyChecked << 2;
}

void TestControls::checkBoxValue()
{
    QFETCH(Qt::CheckState, state);
    QFETCH(int, value);
    tk::CheckBox& box = form_->checkBox("Check1");
    // The state is set on the Qt widget, past the toolkit, so the reading has to translate it: Qt
    // numbers Unchecked 0, PartiallyChecked 1 and Checked 2, and a plain cast would swap the last
    // two.
    box.widget()->setCheckState(state);
    QCOMPARE(int(box.value()), value);
}

void TestControls::enterPresses_data()
{
    // focus names the control that gets the key, and pressed the one button that must count a
    // click. A row whose pressed matches none of the three names expects each counter to stay at
    // 0.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("defaultEnabled");
    QTest::addColumn<bool>("defaultShown");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed");

    const int ret = Qt::Key_Return;
    QTest::newRow("Enter on the check box presses the default button") << "Check1" << true << true << ret << "Command3";
    QTest::newRow("keypad Enter on the check box presses the default button")
        << "Check1" << true << true << int(Qt::Key_Enter) << "Command3";
    QTest::newRow("Enter on the display presses the default button") << "Picture1" << true << true << ret << "Command3";
    QTest::newRow("Enter on the default button presses it once") << "Command3" << true << true << ret << "Command3";
    QTest::newRow("disabled default button: Enter presses nothing") << "Check1" << false << true << ret << "";
    QTest::newRow("hidden default button: Enter presses nothing") << "Picture1" << true << false << ret << "";
    QTest::newRow("Enter on another push button presses that one") << "Command1" << true << true << ret << "Command1";
    QTest::newRow("Enter on the covered push button presses it") << "Command2" << true << true << ret << "Command2";
    QTest::newRow("Enter on a push button while the default is disabled presses it")
        << "Command1" << false << true << ret << "Command1";
}

void TestControls::enterPresses()
{
    QFETCH(QString, focus);
    QFETCH(bool, defaultEnabled);
    QFETCH(bool, defaultShown);
    QFETCH(int, key);
    QFETCH(QString, pressed);

    QVERIFY(showActive());
    form_->button("Command3").setEnabled(defaultEnabled);
    form_->button("Command3").setVisible(defaultShown);
    QWidget* target = control(focus.toUtf8().constData());
    target->setFocus();
    // The key goes straight to the target, but which button acts as the default can depend on
    // where the focus is, so the focus must have arrived first.
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key));

    // Comparing with exactly 1 also catches a double press: with the focus on Command3, the key
    // could reach it both as the focused button and as the default one.
    for (const char* name : buttonNames)
        QCOMPARE(clicks_[name], pressed == QLatin1String(name) ? 1 : 0);
}

void TestControls::clickAtButtonPlace_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::newRow("shown and enabled: one click") << true << true << 1;
    QTest::newRow("hidden: no click") << false << true << 0;
    QTest::newRow("disabled: no click") << true << false << 0;
}

void TestControls::clickAtButtonPlace()
{
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);

    QVERIFY(showActive());
    tk::Button& save = form_->button("Command3");
    save.setVisible(shown);
    save.setEnabled(enabled);
    QCOMPARE(save.isVisible(), shown);
    QCOMPARE(save.isEnabled(), enabled);
    const QWidget* w = save.widget();
    // Command3 has no container, so its geometry serves as window coordinates: 80 by 30 pixels at
    // (20, 70) give a click at (59, 84). A hidden widget keeps its geometry, so the click lands
    // where the button was.
    clickInWindow(w->geometry().center());

    QCOMPARE(clicks_["Command3"], clicks);
}

void TestControls::firstListedButtonLiesOnTop()
{
    QVERIFY(showActive());
    QWidget* window = form_->widget();
    const QPoint shared = centreInWindow("Command2");
    QCOMPARE(control("Command1")->geometry(), control("Command2")->geometry());

    // childAt and widgetAt report the stacking within the window and on the screen; the click then
    // shows that input follows it.
    QCOMPARE(window->childAt(shared), control("Command1"));
    QCOMPARE(QApplication::widgetAt(window->mapToGlobal(shared)), control("Command1"));
    clickInWindow(shared);
    QCOMPARE(clicks_["Command1"], 1);
    QCOMPARE(clicks_["Command2"], 0);

    form_->button("Command1").setVisible(false);
    QCOMPARE(window->childAt(shared), control("Command2"));
    clickInWindow(shared);
    QCOMPARE(clicks_["Command1"], 1);
    QCOMPARE(clicks_["Command2"], 1);
}

void TestControls::pressMadeBeforeTheButtonCameIntoView_data()
{
    QTest::addColumn<bool>("uncover");
    QTest::addColumn<int>("pressedAfterRelease"); // ms after the release of the click that ran the handler
    QTest::addColumn<bool>("reaches");
    QTest::addColumn<int>("waited"); // ms the click that ran the handler had waited to be delivered

    QTest::newRow("uncovered, pressed while the handler ran: dropped") << true << 10 << false << 0;
    QTest::newRow("uncovered, pressed before the handler ran: dropped") << true << -300 << false << 0;
    QTest::newRow("uncovered, pressed after the handler: clicks") << true << 60000 << true << 0;
    QTest::newRow("shown, pressed while the handler ran: dropped") << false << 10 << false << 0;
    QTest::newRow("shown, pressed after the handler: clicks") << false << 60000 << true << 0;
    // The click itself queued behind an earlier long handler: the moment of the swap is not its
    // stamp plus the time the handler took.
    QTest::newRow("handler's own click waited 5 s, pressed while it ran: dropped") << true << 10 << false << 5000;
}

// Command1's handler hides it, uncovering Command2, or shows the hidden Command3. Meanwhile the user
// presses where that button comes into view; the press waits for the handler, as input does.
void TestControls::pressMadeBeforeTheButtonCameIntoView()
{
    QFETCH(bool, uncover);
    QFETCH(int, pressedAfterRelease);
    QFETCH(bool, reaches);
    QFETCH(int, waited);

    QVERIFY(showActive());
    QWindow* window = form_->widget()->windowHandle();
    const char* comes = uncover ? "Command2" : "Command3";
    if (!uncover)
        form_->button("Command3").setVisible(false);
    const QPoint shared = centreInWindow("Command1");
    const QPoint target = centreInWindow(comes);

    // The pointer's way to the button reaches the program at once, as input does while it is idle.
    stamped::move(form_->widget()->windowHandle(), centreInWindow("Command1"));
    const int pressed = stamped::now();
    const int released = pressed + 1;
    bool delivered = false;
    form_->onClick("Command1", [&] {
        QThread::msleep(20); // the handler's own work
        QTimer::singleShot(0, [&] {
            stamped::click(window, target, released + pressedAfterRelease);
            delivered = true;
        });
        if (uncover)
            form_->button("Command1").setVisible(false);
        else
            form_->button("Command3").setVisible(true);
    });
    stamped::click(window, shared, pressed - waited);
    QCOMPARE(clicks_["Command1"], 1);
    QTRY_VERIFY(delivered);
    QCOMPARE(clicks_[comes], reaches ? 1 : 0);

    // A click made once it is in view always reaches it.
    stamped::click(window, target);
    QCOMPARE(clicks_[comes], reaches ? 2 : 1);
}

void TestControls::checkBoxTogglesAnywhereInItsRectangle_data()
{
    QTest::addColumn<QPoint>("at");
    // Check1 is 120 x 30 pixels.
    QTest::newRow("on the box") << QPoint(8, 15);
    QTest::newRow("on the text") << QPoint(50, 15);
    QTest::newRow("right end, beyond the text") << QPoint(117, 15);
    QTest::newRow("top band") << QPoint(60, 1);
    QTest::newRow("bottom band") << QPoint(60, 28);
    QTest::newRow("top left corner") << QPoint(0, 0);
    QTest::newRow("bottom right corner") << QPoint(119, 29);
}

void TestControls::checkBoxTogglesAnywhereInItsRectangle()
{
    QFETCH(QPoint, at);
    QVERIFY(showActive());
    tk::CheckBox& box = form_->checkBox("Check1");
    QCOMPARE(box.widget()->size(), QSize(120, 30));
    QCOMPARE(int(box.value()), 0);
    QTest::mouseClick(box.widget(), Qt::LeftButton, {}, at);
    QCOMPARE(int(box.value()), 1);
    QTest::mouseClick(box.widget(), Qt::LeftButton, {}, at);
    QCOMPARE(int(box.value()), 0);
}

void TestControls::tabOrderFollowsTabIndex()
{
    QVERIFY(showActive());
    // Label1 has the lowest tab index, but a label takes no focus.
    QTRY_COMPARE(QApplication::focusWidget(), control("Command2"));

    // Tab indexes 2, 3, 4 and 6, then round to 1, where the focus began. Check1 comes first though
    // it sits inside Frame1, whose own index is 5: the order runs through the whole window, not
    // container by container. Frame1 and Label2, with 5 and 7, are passed over.
    const char* const forward[] = {"Check1", "Command1", "Command3", "Picture1", "Command2"};
    for (const char* name : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control(name));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), control("Picture1"));
}

void TestControls::labelsAndFramesTakeNoFocus()
{
    QVERIFY(showActive());
    QWidget* check = control("Check1");
    check->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), check);

    for (const char* name : {"Label1", "Frame1", "Label2"}) {
        QCOMPARE(control(name)->focusPolicy(), Qt::NoFocus);
        // Clicking the frame's centre does hit the frame itself: 260 by 160 pixels at (120, 60)
        // put the point at (249, 141), to the right of Label2, which ends at x = 239, and below
        // Check1, which ends at y = 119.
        clickInWindow(centreInWindow(name) + QPoint(0, 2));
        QCOMPARE(QApplication::focusWidget(), check);
    }
}

void TestControls::frameChildrenUseFrameCoordinates()
{
    QWidget* frame = control("Frame1");
    QWidget* check = control("Check1");
    // 15 twips make a pixel: 1800, 900, 3900 and 2400 become 120, 60, 260 and 160. Check1 is
    // placed from the frame's corner, not the window's, so its (20, 30) lands at (120 + 20, 60 +
    // 30) = (140, 90).
    QCOMPARE(frame->geometry(), QRect(120, 60, 260, 160));
    QCOMPARE(check->parentWidget(), frame);
    QCOMPARE(check->geometry(), QRect(20, 30, 120, 30));
    QCOMPARE(check->mapTo(form_->widget(), QPoint(0, 0)), QPoint(140, 90));
    QCOMPARE(form_->widget()->childAt(QPoint(145, 95)), check);
}

void TestControls::labelShowsPlainTextTopLeft()
{
    tk::Label& shown = form_->label("Label2");
    auto* label = shown.widget();
    QCOMPARE(shown.caption(), std::string("<b>180</b>"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Shown as rich text, the tags would vanish and the line would be much narrower.
    QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(QStringLiteral("<b>180</b>")));
    shown.setCaption("<i>x</i>");
    QCOMPARE(shown.caption(), std::string("<i>x</i>"));
    QCOMPARE(label->text(), QStringLiteral("<i>x</i>"));

    // Label1 is 100 x 40 pixels: its caption must start at the left and top edges, not centred.
    auto* caption = form_->label("Label1").widget();
    QCOMPARE(caption->alignment(), Qt::AlignLeft | Qt::AlignTop);
    const QRect box = ink(caption->grab().toImage());
    // An empty box has its left and top at 0 and would pass the limits below, so it is ruled out
    // first.
    QVERIFY2(!box.isEmpty(), "the caption draws nothing");
    // Centred text would miss both limits: two 16-pixel characters in 100 by 40 pixels would start
    // near x = (100 - 32) / 2 = 34 and y = (40 - 16) / 2 = 12.
    QVERIFY2(box.left() <= 3 && box.top() <= 6,
             qPrintable(QStringLiteral("caption drawn at (%1, %2)").arg(box.left()).arg(box.top())));
}

void TestControls::windowFontIsSongFace()
{
    const QFont font = form_->widget()->font();
    QCOMPARE(font.pixelSize(), 16);   // 12 pt at 96 dots per inch
    // QFontInfo tells the font in use, not the one asked for, so a substitute chosen for a missing
    // face fails here.
    QVERIFY2(QFontInfo(font).family().startsWith(QStringLiteral("AR PL UMing")), qPrintable(QFontInfo(font).family()));
    QCOMPARE(QFontInfo(control("Check1")->font()).family(), QFontInfo(font).family());

    // The value labels are 25 pixels wide and hold up to three digits.
    const QFontMetrics metrics(font);
    QVERIFY2(metrics.horizontalAdvance(QStringLiteral("180")) <= 25,
             qPrintable(QString::number(metrics.horizontalAdvance(QStringLiteral("180")))));

    // Each character, spaces and Latin letters included, needs a glyph in the window's font
    // itself; otherwise Qt would have to draw it from another face. The captions are split into
    // UCS-4 so that each step is one whole code point.
    const char* const captions[] = {"倍频", "相位 ", "振幅", "  慢速画线", "打开", "关闭", "保存", "方式",
                                    "保留曲线", "即时刷新", "X轴输入", "Y轴输入"};
    for (const char* caption : captions)
        for (char32_t c : QString::fromUtf8(caption).toUcs4())
            QVERIFY2(metrics.inFontUcs4(c), qPrintable(QStringLiteral("%1 in %2").arg(QString::fromUcs4(&c, 1), caption)));
}

QUELLOR_TEST_MAIN(TestControls)
#include "tst_controls.moc"
