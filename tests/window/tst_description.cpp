// The window as its description lays it out and as the toolkit builds it from that description.

#include "PelornFixture.h"
#include "support/TestMain.h"
#include "toolkit/Button.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/Form.h"
#include "toolkit/FormDescription.h"
#include "window/Pelorn.h"
#include "window/PelornDescription.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <optional>

using tk::ControlKind;
// Registers the enum with Qt's meta-type system, through which the test table stores and fetches
// its columns. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ControlKind)

namespace {

// Finds a control by the name the tables use: the plain name, or name and index for a member of a
// control array, as in "HScroll1(2)". The result points into the description's own list and is
// null if no control matches, so callers check it first.
const tk::ControlDescription* described(const QString& fullName)
{
    for (const tk::ControlDescription& c : pelornDescription().controls) {
        QString name = QString::fromUtf8(c.name.data(), qsizetype(c.name.size()));
        if (c.index != tk::noIndex)
            name += QStringLiteral("(%1)").arg(c.index);
        if (name == fullName)
            return &c;
    }
    return nullptr;
}

// A string_view need not end in a zero, so its size is passed along. Decoding as UTF-8 keeps the
// Chinese captions intact.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The controls of one container in the order the description lists them, which is topmost first.
QStringList stackOf(const QString& container)
{
    // Names get the same index suffix as in described(), so a row's name can be looked up in this
    // list. An empty container name selects the controls placed directly on the window.
    QStringList names;
    for (const tk::ControlDescription& c : pelornDescription().controls)
        if (text(c.container) == container)
            names << text(c.name) + (c.index == tk::noIndex ? QString() : QStringLiteral("(%1)").arg(c.index));
    return names;
}

// QAbstractButton covers both push buttons and the check box. A widget of another kind, or a null
// pointer, gives an empty string.
QString shownText(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    return {};
}

// Names of the controls that can take the focus, to tell which one holds it.
const QStringList focusable {
    "Picture1", "HScroll1(1)", "HScroll1(2)", "HScroll1(0)", "HScroll2(0)", "HScroll2(1)", "HScroll2(2)",
    "Command1", "Command2", "Picture2", "Command3", "Check1", "Command4", "Command5",
};

} // namespace

// The first tests read the description as plain data, and controls() also compares each entry with
// the widget made from it. The later ones open a window, because fonts, hit testing and focus can
// only be judged on a window that is shown and active.
class tst_Description : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void everyControlIsListed();
    void windowSettings();
    void setColoursFontsAndPictures();
    void builtWindow();
    void upperButtonOfEachPairTakesTheClick_data();
    void upperButtonOfEachPairTakesTheClick();
    void tabOrderAndFirstFocus();
    void enterPressesTheSaveButton();
};

// Positions and sizes are in twips, 15 to the pixel, and relative to the container. HScroll1(0) is
// thus 360 / 15 = 24 pixels from the left edge of Frame1, not of the window.
void tst_Description::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ControlKind>("kind");
    QTest::addColumn<QString>("container");
    QTest::addColumn<int>("stack");   // place among its container's controls, topmost 0
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("tab");

    const auto button = ControlKind::CommandButton;
    const auto label = ControlKind::Label;
    const auto bar = ControlKind::HScrollBar;
    const QString window;
    const QString frame1 = "Frame1";
    const QString frame2 = "Frame2";
    // The row is named after its control, so a failure report says which control is wrong.
    auto row = [](const char* name, ControlKind kind, const QString& container, int stack, int left, int top,
                  int width, int height, const char* caption, int tab) {
        QTest::newRow(name) << QString(name) << kind << container << stack << left << top << width << height
                            << QString::fromUtf8(caption) << tab;
    };

    // Command5 and Command4 share one rectangle, as do Command2 and Command1. Only the stack
    // number tells which of the two lies on top, so their order in the description matters.
    row("Command5", button, window, 0, 7920, 7440, 855, 495, "方式", 25);
    row("Command4", button, window, 1, 7920, 7440, 855, 495, "方式", 24);
    // The leading spaces belong to the expected caption, as does the trailing space in the
    // captions of Label2 and Label5. Trimming them makes the comparison fail.
    row("Check1", ControlKind::CheckBox, window, 2, 7440, 6240, 1575, 495, "  慢速画线", 23);
    row("Command3", button, window, 3, 6720, 7440, 855, 495, "保存", 22);
    row("Picture2", ControlKind::PictureBox, window, 4, 300, 6360, 6000, 1935, "", 21);
    row("Command2", button, window, 5, 9120, 7440, 855, 495, "打开", 20);
    row("Command1", button, window, 6, 9120, 7440, 855, 495, "关闭", 15);
    row("Frame2", ControlKind::Frame, window, 7, 6720, 3240, 2895, 2415, "Y轴输入", 8);
    row("Frame1", ControlKind::Frame, window, 8, 6720, 360, 2895, 2415, "X轴输入", 1);
    row("Picture1", ControlKind::PictureBox, window, 9, 300, 300, 6000, 6000, "", 0);
    row("Label7", label, window, 10, 7875, 7080, 975, 255, "", 26);

    // The stack number starts again at 0 in each frame, and the order need not follow the index:
    // here the bars run 0, 2, 1, in Frame2 2, 1, 0. Tab positions are numbered across the whole
    // window instead.
    row("HScroll1(0)", bar, frame1, 0, 360, 360, 1335, 255, "", 7);
    row("HScroll1(2)", bar, frame1, 1, 360, 1800, 1335, 255, "", 3);
    row("HScroll1(1)", bar, frame1, 2, 360, 1080, 1335, 255, "", 2);
    row("Label13", label, frame1, 3, 2400, 360, 375, 255, "", 18);
    row("Label9", label, frame1, 4, 2400, 1080, 375, 255, "", 16);
    row("Label3", label, frame1, 5, 1800, 360, 495, 255, "倍频", 6);
    row("Label2", label, frame1, 6, 1800, 1080, 495, 255, "相位 ", 5);
    row("Label1", label, frame1, 7, 1800, 1800, 495, 255, "振幅", 4);

    row("HScroll2(2)", bar, frame2, 0, 360, 1800, 1335, 255, "", 14);
    row("HScroll2(1)", bar, frame2, 1, 360, 1080, 1335, 255, "", 13);
    row("HScroll2(0)", bar, frame2, 2, 360, 360, 1335, 255, "", 12);
    row("Label14", label, frame2, 3, 2400, 360, 375, 255, "", 19);
    row("Label10", label, frame2, 4, 2400, 1080, 375, 255, "", 17);
    row("Label6", label, frame2, 5, 1800, 1800, 495, 255, "振幅", 11);
    row("Label5", label, frame2, 6, 1800, 1080, 495, 255, "相位 ", 10);
    row("Label4", label, frame2, 7, 1800, 360, 495, 255, "倍频", 9);
}

void tst_Description::controls()
{
    QFETCH(QString, name);
    QFETCH(ControlKind, kind);
    QFETCH(QString, container);
    QFETCH(int, stack);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, caption);
    QFETCH(int, tab);

    const tk::ControlDescription* c = described(name);
    // A failed check returns from the test function, so the lines below never use a null pointer.
    QVERIFY2(c, "not in the description");
    QCOMPARE(c->kind, kind);
    QCOMPARE(text(c->container), container);
    // A control filed under another container gives -1 here and fails too.
    QCOMPARE(stackOf(container).indexOf(name), stack);
    QCOMPARE(c->left, left);
    QCOMPARE(c->top, top);
    QCOMPARE(c->width, width);
    QCOMPARE(c->height, height);
    QCOMPARE(text(c->caption), caption);
    QCOMPARE(c->tabIndex, tab);

    // Built but not loaded: the control as the toolkit makes it from the description.
    Pelorn pelorn;
    // Array members are asked for by the same indexed name that the description lookup uses.
    const QWidget* w = pelorn.form().controlWidget(name.toStdString());
    QVERIFY(w);
    const QWidget* parent = container.isEmpty() ? pelorn.form().widget()
                                                : pelorn.form().controlWidget(container.toStdString());
    // Parentage matters beyond looks: a widget's geometry is relative to its parent, so the next
    // comparison only means something once the parent is right.
    QCOMPARE(w->parentWidget(), parent);
    // The table's twips are all multiples of 15, so the divisions lose nothing. Command5 comes out
    // at (528, 496) with a size of 57 by 33.
    QCOMPARE(w->geometry(), QRect(left / 15, top / 15, width / 15, height / 15));
    // isVisible() would be false for every control, since the window has not been shown.
    // isHidden() is true only for a control that has itself been hidden.
    QVERIFY(!w->isHidden());
    QVERIFY(w->isEnabled());
    // Displays and scroll bars have no text, and shownText() has no case for a frame, whose
    // caption is checked in the description only.
    if (kind != ControlKind::PictureBox && kind != ControlKind::HScrollBar && kind != ControlKind::Frame)
        QCOMPARE(shownText(w), caption);
}

void tst_Description::everyControlIsListed()
{
    // 27 rows of the table above, the scroll bars counted one by one, and the file dialog.
    QCOMPARE(pelornDescription().controls.size(), std::size_t(28));
    const tk::ControlDescription* dialog = described("CommonDialog1");
    QVERIFY(dialog);
    QCOMPARE(dialog->kind, ControlKind::CommonDialog);
    // The dialog sits in Picture1, so it does not shift the stack numbers of the window or the
    // frames.
    QCOMPARE(text(dialog->container), QString("Picture1"));
    QCOMPARE(dialog->tabIndex, tk::noTabStop);

    // Every tab position 0 to 26 once.
    std::vector<int> tabs;
    for (const tk::ControlDescription& c : pelornDescription().controls)
        if (c.tabIndex != tk::noTabStop)
            tabs.push_back(c.tabIndex);
    // Once sorted, a list of 27 that holds i at each place i has neither gaps nor repeats. A
    // second 7, for example, would stand where 8 is expected. The size is checked first so that
    // the indexing stays in range.
    std::sort(tabs.begin(), tabs.end());
    QCOMPARE(tabs.size(), std::size_t(27));
    for (int i = 0; i < 27; ++i)
        QCOMPARE(tabs[std::size_t(i)], i);
}

// Several of these values return in pixels in builtWindow(): 10320 by 8400 twips is 688 by 560
// pixels, and 12 points is 16 pixels. The default button is tried out in
// enterPressesTheSaveButton().
void tst_Description::windowSettings()
{
    const tk::FormDescription& d = pelornDescription();
    QCOMPARE(text(d.name), QString("Pelorn"));
    QCOMPARE(text(d.caption), QString("Quellor"));
    QCOMPARE(d.backColor, tk::rgb(255, 192, 192));
    QCOMPARE(text(d.font.family), QString::fromUtf8("宋体"));
    QCOMPARE(d.font.points, 12.0);
    QCOMPARE(d.font.weight, 400);
    QCOMPARE(d.font.charset, 134);
    QCOMPARE(d.width, 10320);
    QCOMPARE(d.height, 8400);
    QCOMPARE(text(d.defaultButton), QString("Command3"));
}

void tst_Description::setColoursFontsAndPictures()
{
    // An empty optional means that the description must leave the setting out, which differs from
    // setting it to the window's own value.
    struct Set {
        const char* name;
        std::optional<tk::Color> back;
        std::optional<tk::Color> fore;
        std::optional<double> points;
        const char* picture;
        bool persistent;
    };
    // The same colour as the window's background, but Check1 and Label7 have to name it
    // themselves.
    const tk::Color pink = tk::rgb(255, 192, 192);
    const Set expected[] {
        {"Picture1", tk::rgb(0, 0, 0), {}, 9.0, "square-grid.bmp", true},
        {"Picture2", tk::rgb(0, 0, 0), {}, 9.0, "strip-grid.bmp", false},
        {"Check1", pink, {}, {}, "", false},
        {"Label7", pink, {}, {}, "", false},
        {"Frame1", {}, tk::rgb(255, 0, 0), {}, "", false},
        {"Frame2", {}, tk::rgb(0, 0, 255), {}, "", false},
    };
    for (const Set& e : expected) {
        const tk::ControlDescription* c = described(e.name);
        QVERIFY(c);
        // Two empty optionals compare equal, so this also checks that a colour is absent where
        // none is expected.
        QCOMPARE(c->backColor, e.back);
        QCOMPARE(c->foreColor, e.fore);
        // Comes before the font is read: after it, an expected size guarantees that c->font holds
        // a value.
        QCOMPARE(c->font.has_value(), e.points.has_value());
        if (e.points) {
            QCOMPARE(text(c->font->family), QString::fromUtf8("宋体"));
            QCOMPARE(c->font->points, *e.points);
            QCOMPARE(c->font->weight, 400);
            QCOMPARE(c->font->charset, 134);
        }
        QCOMPARE(text(c->picture), QString(e.picture));
        QCOMPARE(c->persistentImage, e.persistent);
    }
    // Every other control sets none of these and shows its text in the window's font.
    for (const tk::ControlDescription& c : pelornDescription().controls) {
        // Names are compared without their index, which suffices because none of the listed
        // controls is a member of an array.
        const bool listed = std::any_of(std::begin(expected), std::end(expected),
                                        [&](const Set& e) { return text(c.name) == e.name; });
        if (listed)
            continue;
        QVERIFY2(!c.backColor && !c.foreColor && !c.font && c.picture.empty(), c.name.data());
    }
}

void tst_Description::builtWindow()
{
    OPEN_ACTIVE_WINDOW(w);
    QWidget* window = w.form().widget();
    QCOMPARE(window->size(), QSize(688, 560));
    QCOMPARE(window->windowTitle(), QString("Quellor"));
    QVERIFY(!window->isMinimized() && !window->isMaximized());

    // 12 pt in the window and in every control that sets no font, 9 pt in the two displays.
    tk::Form& form = w.form();
    QCOMPARE(window->font().family(), QString::fromUtf8("宋体"));
    // At 96 dots per inch a point is 96 / 72 pixels, so 12 points make 16 pixels and the 9 points
    // of the displays make 12.
    QCOMPARE(window->font().pixelSize(), 16);
    for (const char* name : {"Picture1", "Picture2"})
        QCOMPARE(form.controlWidget(name)->font().pixelSize(), 12);
    for (const char* name : {"Command3", "Check1", "Label9", "Label2", "HScroll1(0)"})
        QCOMPARE(form.controlWidget(name)->font(), window->font());

    // A value label shows the widest phase whole.
    for (const char* name : {"Label9", "Label10"}) {
        const QLabel* label = qobject_cast<const QLabel*>(form.controlWidget(name));
        QVERIFY(label);
        // The label is 375 / 15 = 25 pixels wide, and three digits in the window's font have to
        // fit into that.
        QVERIFY2(label->fontMetrics().horizontalAdvance("180") <= label->width(), name);
    }

    // Made smaller than its inner area, the window cuts its controls off: none moves or shrinks.
    const QRect close = form.controlWidget("Command1")->geometry();
    const QRect square = form.controlWidget("Picture1")->geometry();
    // At 300 by 200 the close button, whose left edge is at 9120 / 15 = 608, lies wholly outside,
    // and the square display, reaching from 20 to 420, is cut. A layout that adapted to the window
    // would have to change at least one of them.
    window->resize(300, 200);
    // The window system may apply a new size late, so the check is repeated until it holds or
    // times out.
    QTRY_COMPARE(window->size(), QSize(300, 200));
    QCOMPARE(form.controlWidget("Command1")->geometry(), close);
    QCOMPARE(form.controlWidget("Picture1")->geometry(), square);
}

void tst_Description::upperButtonOfEachPairTakesTheClick_data()
{
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("start over close") << "Command2" << "Command1";
    QTest::newRow("mode 5 over mode 4") << "Command5" << "Command4";
}

// Both buttons stay visible and fill the same rectangle, so nothing but their stacking order
// decides which one the mouse reaches.
void tst_Description::upperButtonOfEachPairTakesTheClick()
{
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    OPEN_ACTIVE_WINDOW(w);
    tk::Form& form = w.form();
    QWidget* top = form.controlWidget(upper.toStdString());
    QWidget* beneath = form.controlWidget(lower.toStdString());
    QCOMPARE(top->geometry(), beneath->geometry());
    QVERIFY(top->isVisible());
    QVERIFY(beneath->isVisible());

    // The centre and two opposite corners, each one pixel in, show that the lower button sticks
    // out at neither end.
    for (const QPoint inside : {top->geometry().center(), top->geometry().topLeft() + QPoint(1, 1),
                                top->geometry().bottomRight() - QPoint(1, 1)}) {
        // childAt() searches the window's own children in window coordinates, which fit because
        // both buttons are placed directly on it. widgetAt() asks for the widget at a screen
        // position, so that is mapped first.
        QCOMPARE(form.widget()->childAt(inside), top);
        QCOMPARE(QApplication::widgetAt(form.widget()->mapToGlobal(inside)), top);
    }
}

void tst_Description::tabOrderAndFirstFocus()
{
    OPEN_ACTIVE_WINDOW(w);
    tk::Form& form = w.form();
    // Turns the focused widget into its name in the description. The fallbacks name the widget's
    // class or say "nothing", so a failed comparison shows where the focus went.
    auto focusName = [&] {
        const QWidget* f = QApplication::focusWidget();
        for (const QString& name : focusable)
            if (form.controlWidget(name.toStdString()) == f)
                return name;
        return f ? QStringLiteral("unnamed ") + QString::fromLatin1(f->metaObject()->className())
                 : QStringLiteral("nothing");
    };

    QCOMPARE(focusName(), QString("Picture1"));
    QStringList order {focusName()};
    // One press for each of the 14 names gives 15 entries with the starting one, so the last must
    // be Picture1 again. The expected order follows the tab positions, leaving out frames and
    // labels, which take no focus.
    for (int press = 0; press < focusable.size(); ++press) {
        // The focused widget is asked for anew at each press, since the key has to go to the
        // control that the previous Tab reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << focusName();
    }
    // Round the whole window and back to the first.
    QCOMPARE(order, focusable + QStringList {"Picture1"});
}

void tst_Description::enterPressesTheSaveButton()
{
    OPEN_ACTIVE_WINDOW(w);
    tk::Form& form = w.form();
    QPushButton* save = form.button("Command3").widget();
    QVERIFY(save->isDefault());
    int clicks = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++clicks; });
    int asked = 0;
    // The chooser only counts requests and returns no file name, so no real dialog can open and
    // hold up the test.
    tk::CommonDialog::setChooser([&](const tk::SaveDialogRequest&) {
        ++asked;
        return std::optional<std::string>();
    });

    // The focus is on the square display, not on a push button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Exactly one click: the key reaches the default button although another control has the
    // focus, and is not handled twice on the way.
    QCOMPARE(clicks, 1);
    // Before the start the save button does nothing: no dialog.
    QCOMPARE(asked, 0);
    // The chooser belongs to the class, not to this window, and refers to the local counter, so it
    // is removed before the function ends.
    tk::CommonDialog::setChooser(nullptr);
}

QUELLOR_TEST_MAIN(tst_Description)
#include "tst_description.moc"
