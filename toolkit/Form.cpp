/*
 * Turns a form description into a window of Qt widgets and gives the program access to them by
 * name. The constructor builds the controls in the order described, then settles stacking, tab
 * order and the default button, which need the whole set. Widgets belong to their Qt parents,
 * while the wrapper objects handed to the program live in maps keyed by full name, indexes
 * included. Handlers attached through onClick(), onChange() and onLoad() run through
 * dispatchEvent(), which keeps their exceptions out of Qt.
 */
#include "toolkit/Form.h"

#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/CheckBoxWidget.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/Display.h"
#include "toolkit/DisplayWidget.h"
#include "toolkit/EventDispatch.h"
#include "toolkit/FormWidget.h"
#include "toolkit/FrameWidget.h"
#include "toolkit/Label.h"
#include "toolkit/PushButtonWidget.h"
#include "toolkit/RuntimeError.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/ScrollBarWidget.h"
#include "toolkit/Twips.h"

#include <QFile>
#include <QImage>
#include <QLabel>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tk {

namespace {

// The transparent comparator lets a string_view be looked up without making a std::string first.
template <typename T>
using ByName = std::map<std::string, std::unique_ptr<T>, std::less<>>;

// The key under which a control is kept: the bare name, or for index 2 of a group the name
// followed by "(2)".
std::string fullName(std::string_view name, int index)
{
    std::string full(name);
    if (index != noIndex)
        full += '(' + std::to_string(index) + ')';
    return full;
}

QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QColor qcolor(Color c) { return {redOf(c), greenOf(c), blueOf(c)}; }

// Sized in pixels, so that Qt does not scale the text by the screen's own dots per inch.
QFont qfont(const FontDescription& f)
{
    QFont font(text(f.family));
    font.setPixelSize(pointsToPixels(f.points));
    font.setWeight(QFont::Weight(f.weight));
    return font;
}

// Works on a copy of the widget's palette, so the other colour roles keep their values.
void setColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = w->palette();
    palette.setColor(role, color);
    w->setPalette(palette);
}

// Read when the display first needs it: the program puts another picture in place of the square
// display's before the window is shown.
std::function<QImage()> builtInPicture(std::string_view name)
{
    const QString path = QStringLiteral(":/pictures/") + text(name);
    // Checked at once, so a missing picture stops the building of the form instead of showing up
    // when the reader runs.
    if (!QFile::exists(path))
        throw RuntimeError("The built-in picture " + path.toStdString() + " is missing");
    return [path] { return QImage(path); };
}

template <typename T>
T& find(const ByName<T>& controls, std::string_view name, const char* kind)
{
    const auto it = controls.find(name);
    if (it == controls.end())
        throw RuntimeError("The window has no " + std::string(kind) + " named " + std::string(name));
    return *it->second;
}

} // namespace

// Members are destroyed in reverse order: the wrappers go first, then the window, which deletes
// the widgets below it. The plain pointers here own nothing.
struct Form::Controls {
    std::unique_ptr<FormWidget> window;
    std::map<std::string, QWidget*, std::less<>> widgets;
    ByName<Display> displays;
    ByName<Button> buttons;
    ByName<CheckBox> checkBoxes;
    ByName<Label> labels;
    ByName<ScrollBar> scrollBars;
    ByName<CommonDialog> dialogs;
    QWidget* firstFocus = nullptr;
    bool loaded = false;

    QWidget* build(const ControlDescription& c, QWidget* parent);
};

// Makes one control under the given parent and files its wrapper under the full name. Returns the
// widget, or null for a control that has none.
QWidget* Form::Controls::build(const ControlDescription& c, QWidget* parent)
{
    const std::string name = fullName(c.name, c.index);
    // Relative to the parent, so a control in a container is placed from the container's corner.
    const QRect place(twipsToPixels(c.left), twipsToPixels(c.top), twipsToPixels(c.width), twipsToPixels(c.height));

    switch (c.kind) {
    case ControlKind::PictureBox: {
        auto* w = new DisplayWidget(parent);
        auto display = std::make_unique<Display>(w);
        // The display takes its position and size in the description's own units, so the pixel
        // rectangle is not used here.
        display->setLeft(float(c.left));
        display->setTop(float(c.top));
        display->setWidth(float(c.width));
        display->setHeight(float(c.height));
        if (c.backColor)
            display->setBackColor(*c.backColor);
        if (!c.picture.empty())
            w->setPicture(builtInPicture(c.picture));
        display->setPersistentImage(c.persistentImage);
        displays.emplace(name, std::move(display));
        return w;
    }
    case ControlKind::CommandButton: {
        auto* w = new PushButtonWidget(text(c.caption), parent);
        // In a dialog, Qt makes an auto-default button the default while it has the focus; with
        // this off, the choice is left to the constructor's defaultButton step.
        w->setAutoDefault(false);
        w->setGeometry(place);
        buttons.emplace(name, std::make_unique<Button>(w));
        return w;
    }
    case ControlKind::CheckBox: {
        auto* w = new CheckBoxWidget(text(c.caption), parent);
        w->setGeometry(place);
        if (c.backColor)
            w->setBackColor(qcolor(*c.backColor));
        setColor(w, QPalette::WindowText, w->palette().color(QPalette::ButtonText));
        checkBoxes.emplace(name, std::make_unique<CheckBox>(w));
        return w;
    }
    case ControlKind::Frame: {
        auto* w = new FrameWidget(parent);
        w->setGeometry(place);
        w->setCaption(text(c.caption));
        if (c.foreColor)
            w->setCaptionColor(qcolor(*c.foreColor));
        return w;
    }
    case ControlKind::Label: {
        // One line, left and top aligned, cut off at the label's edges, on an opaque background.
        auto* w = new QLabel(text(c.caption), parent);
        // Without this, Qt guesses the format, and a caption that looks like markup would be shown
        // as rich text.
        w->setTextFormat(Qt::PlainText);
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w->setWordWrap(false);
        w->setMargin(0);
        w->setIndent(0);
        w->setGeometry(place);
        w->setAutoFillBackground(true);
        setColor(w, QPalette::Window, c.backColor ? qcolor(*c.backColor) : w->palette().color(QPalette::Button));
        setColor(w, QPalette::WindowText, w->palette().color(QPalette::ButtonText));
        labels.emplace(name, std::make_unique<Label>(w));
        return w;
    }
    case ControlKind::HScrollBar: {
        auto* w = new ScrollBarWidget(parent);
        w->setGeometry(place);
        // The wrapper gets its index within the group as well as the widget.
        scrollBars.emplace(name, std::make_unique<ScrollBar>(w, c.index));
        return w;
    }
    case ControlKind::CommonDialog:
        // Invisible at run time: its dialogs belong to the window.
        dialogs.emplace(name, std::make_unique<CommonDialog>(window.get()));
        return nullptr;
    }
    return nullptr;
}

// Throws RuntimeError when a container is not yet known, a built-in picture is missing or the
// default button's name is not found.
Form::Form(const FormDescription& description) : controls_(std::make_unique<Controls>())
{
    Controls& k = *controls_;
    k.window = std::make_unique<FormWidget>();
    FormWidget* window = k.window.get();
    window->setWindowTitle(text(description.caption));
    window->setFont(qfont(description.font));
    window->setBackColor(qcolor(description.backColor));
    window->resize(twipsToPixels(description.width), twipsToPixels(description.height));

    // The keys are views into the description, which outlives this local map. The empty key stands
    // for the window itself.
    std::map<std::string_view, std::vector<QWidget*>> byContainer;
    std::vector<std::pair<int, QWidget*>> tabStops;
    for (const ControlDescription& c : description.controls) {
        QWidget* parent = window;
        if (!c.container.empty()) {
            const auto it = k.widgets.find(c.container);
            if (it == k.widgets.end())
                throw RuntimeError("The container " + std::string(c.container) + " of " + std::string(c.name) +
                                   " is not described before it");
            parent = it->second;
        }
        QWidget* w = k.build(c, parent);
        // A dialog has no widget, so it takes no part in stacking or tab order and cannot be a
        // container.
        if (!w)
            continue;
        // Controls without a font of their own inherit one through their Qt parents.
        if (c.font)
            w->setFont(qfont(*c.font));
        // Filed only after it is built, so a container must come before its contents. One with an
        // index is referred to by its full name.
        k.widgets.emplace(fullName(c.name, c.index), w);
        // The order is kept because it decides the stacking: for A, B, C the loop below raises C,
        // then B, then A, which leaves A on top.
        byContainer[c.container].push_back(w);
        if (c.tabIndex != noTabStop && w->focusPolicy() != Qt::NoFocus)
            tabStops.emplace_back(c.tabIndex, w);
    }

    // Listed topmost first: raise from the bottom up.
    for (auto& [container, children] : byContainer)
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            (*it)->raise();

    // Pairs compare by tab index first; only equal indexes fall back to comparing the pointers.
    std::sort(tabStops.begin(), tabStops.end());
    // Qt takes the order as a chain of neighbours: stops 1, 2, 3 become the calls (1, 2) and (2,
    // 3).
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    if (!tabStops.empty())
        k.firstFocus = tabStops.front().second;

    if (!description.defaultButton.empty()) {
        QPushButton* b = button(description.defaultButton).widget();
        b->setDefault(true);
        window->setDefaultButton(b);
    }
}

// Defined here, where Controls is a complete type, as its unique_ptr needs in order to delete it.
Form::~Form() = default;

Display& Form::display(std::string_view name) const { return find(controls_->displays, name, "picture box"); }
Button& Form::button(std::string_view name) const { return find(controls_->buttons, name, "button"); }
CheckBox& Form::checkBox(std::string_view name) const { return find(controls_->checkBoxes, name, "check box"); }
Label& Form::label(std::string_view name) const { return find(controls_->labels, name, "label"); }
CommonDialog& Form::commonDialog(std::string_view name) const { return find(controls_->dialogs, name, "dialog"); }

ScrollBar& Form::scrollBar(std::string_view group, int index) const
{
    return find(controls_->scrollBars, fullName(group, index), "scroll bar");
}

void Form::onLoad(std::function<void()> handler) { onLoad_ = std::move(handler); }

// Each call adds a connection, so earlier handlers for the button stay. With the window as
// context, the connection ends when the window goes.
void Form::onClick(std::string_view name, std::function<void()> handler)
{
    QObject::connect(button(name).widget(), &QPushButton::clicked, controls_->window.get(),
                     [handler = std::move(handler)] { dispatchEvent(handler); });
}

void Form::onChange(std::string_view group, std::function<void(int)> handler)
{
    bool any = false;
    // Tries as many indexes as the window has scroll bars in all groups together: with 5 bars, 0
    // to 4. Gaps are skipped, and an index beyond that range is not reached.
    for (int index = 0; index < int(controls_->scrollBars.size()); ++index) {
        const auto it = controls_->scrollBars.find(fullName(group, index));
        if (it == controls_->scrollBars.end())
            continue;
        any = true;
        // Each bar holds its own copy of the handler along with its index, so one function serves
        // the whole group.
        it->second->widget()->setChangeHandler([handler, index] { dispatchEvent([&] { handler(index); }); });
    }
    if (!any)
        throw RuntimeError("The window has no scroll bar group named " + std::string(group));
}

bool Form::load()
{
    if (controls_->loaded)
        return true;
    // Set before the handler runs, so a call to load() from within it returns true at once instead
    // of running it again.
    controls_->loaded = true;
    // True without a handler; otherwise whether the handler ran to its end.
    return !onLoad_ || dispatchEvent(onLoad_);
}

void Form::show()
{
    controls_->window->show();
    if (controls_->firstFocus)
        controls_->firstFocus->setFocus();
}

QWidget* Form::widget() const { return controls_->window.get(); }

// Takes the full name, index included, and returns null for an unknown one, where the typed
// lookups throw. Dialogs are not found here.
QWidget* Form::controlWidget(std::string_view name) const
{
    const auto it = controls_->widgets.find(name);
    return it == controls_->widgets.end() ? nullptr : it->second;
}

} // namespace tk
