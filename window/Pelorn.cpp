#include "window/Pelorn.h"

#include "toolkit/Button.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/Display.h"
#include "toolkit/Label.h"
#include "toolkit/MessageBox.h"
#include "toolkit/PictureFile.h"
#include "toolkit/ProgramEnd.h"
#include "toolkit/RuntimeError.h"
#include "toolkit/ScrollBar.h"
#include "window/PelornDescription.h"

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr const char* keepCurves = "保留曲线";
constexpr const char* immediateRefresh = "即时刷新";
constexpr const char* saveFilter = "位图文件(*.bmp)|*.bmp|All Files(*.*)|*.*";

struct Range {
    std::int16_t maximum;
    std::int16_t minimum;
    std::int16_t start;
};

// Members 0, 1, 2 of each group: frequency multiple, phase, amplitude.
constexpr std::array<Range, 3> xRanges {{{10, 1, 1}, {180, 0, 90}, {30, 1, 20}}};
constexpr std::array<Range, 3> yRanges {{{10, 1, 1}, {180, 0, 0}, {30, 1, 20}}};

} // namespace

Pelorn::Pelorn()
    : form_(pelornDescription()),
      Picture1(form_.display("Picture1")),
      Picture2(form_.display("Picture2")),
      Command1(form_.button("Command1")),
      Command2(form_.button("Command2")),
      Command3(form_.button("Command3")),
      Command4(form_.button("Command4")),
      Command5(form_.button("Command5")),
      Check1(form_.checkBox("Check1")),
      Label7(form_.label("Label7")),
      Label9(form_.label("Label9")),
      Label10(form_.label("Label10")),
      Label13(form_.label("Label13")),
      Label14(form_.label("Label14")),
      CommonDialog1(form_.commonDialog("CommonDialog1")),
      HScroll1 {&form_.scrollBar("HScroll1", 0), &form_.scrollBar("HScroll1", 1), &form_.scrollBar("HScroll1", 2)},
      HScroll2 {&form_.scrollBar("HScroll2", 0), &form_.scrollBar("HScroll2", 1), &form_.scrollBar("HScroll2", 2)},
      plotter_(Picture1, Picture2, Check1)
{
    struct Click {
        std::string_view button;
        void (Pelorn::*handler)();
    };
    static constexpr std::array clicks {
        Click {"Command1", &Pelorn::Command1_Click}, Click {"Command2", &Pelorn::Command2_Click},
        Click {"Command3", &Pelorn::Command3_Click}, Click {"Command4", &Pelorn::Command4_Click},
        Click {"Command5", &Pelorn::Command5_Click},
    };
    struct Change {
        std::string_view group;
        void (Pelorn::*handler)(int);
    };
    static constexpr std::array changes {
        Change {"HScroll1", &Pelorn::HScroll1_change},
        Change {"HScroll2", &Pelorn::HScroll2_change},
    };

    form_.onLoad([this] { form_load(); });
    for (const Click& c : clicks)
        form_.onClick(c.button, [this, h = c.handler] { (this->*h)(); });
    for (const Change& c : changes)
        form_.onChange(c.group, [this, h = c.handler](int index) { (this->*h)(index); });
}

void Pelorn::form_load()
{
    Picture1.setTop(300);
    Picture1.setLeft(300);
    Picture1.setHeight(6000);
    Picture1.setWidth(6000);
    // Looked up in the current directory; a missing or unreadable file ends the program here.
    Picture1.setPicture(tk::loadPicture("cell.bmp"));

    // Every range before the first value, so each group's last change comes from its amplitude,
    // after the other two hold their starting values.
    const std::array<std::pair<const std::array<tk::ScrollBar*, 3>&, const std::array<Range, 3>&>, 2> groups {{
        {HScroll1, xRanges},
        {HScroll2, yRanges},
    }};
    for (const auto& [bars, ranges] : groups)
        for (std::size_t i = 0; i < bars.size(); ++i) {
            bars[i]->setMaximum(ranges[i].maximum);
            bars[i]->setMinimum(ranges[i].minimum);
        }
    for (const auto& [bars, ranges] : groups)
        for (std::size_t i = 0; i < bars.size(); ++i)
            bars[i]->setValue(ranges[i].start);

    Label7.setCaption(keepCurves);
    Running = 0;
}

// Any member's change re-reads all three of its group.
void Pelorn::HScroll1_change(int)
{
    parameters_.XMultiple = HScroll1[0]->value();
    parameters_.XPhase = HScroll1[1]->value();
    parameters_.XAmplitude = HScroll1[2]->value();
    Label9.setCaption(std::to_string(parameters_.XPhase));
    Label13.setCaption(std::to_string(parameters_.XMultiple));
    if (Running != 0)
        DrawCurves();
}

void Pelorn::HScroll2_change(int)
{
    parameters_.YMultiple = HScroll2[0]->value();
    parameters_.YPhase = HScroll2[1]->value();
    parameters_.YAmplitude = HScroll2[2]->value();
    Label10.setCaption(std::to_string(parameters_.YPhase));
    Label14.setCaption(std::to_string(parameters_.YMultiple));
    if (Running != 0)
        DrawCurves();
}

void Pelorn::Command1_Click()
{
    tk::endProgram(0);
}

void Pelorn::Command2_Click()
{
    Running = -1;
    DrawCurves();
    // Only now does the close button, beneath, come into view at the shared place.
    Command2.setVisible(false);
    Command1.setVisible(true);
}

void Pelorn::Command3_Click()
{
    if (Running == 0)
        return;
    CommonDialog1.setCancelError(true);
    try {
        CommonDialog1.setFilter(saveFilter);
        CommonDialog1.setFilterIndex(1);
        CommonDialog1.showSave();
        const tk::Picture figure = Picture1.image();
        const std::string name = CommonDialog1.fileName();
        tk::savePicture(figure, name);
    } catch (const tk::RuntimeError& error) {
        // A cancel ends the save quietly; a save that could not be written must not pass for done.
        if (!error.cancelled())
            tk::showErrorMessage(std::string("图形没有保存。\n\n") + error.what());
    }
}

// To keep curves: the persistent image goes back on, holding nothing but the background.
void Pelorn::Command4_Click()
{
    Picture1.setPersistentImage(true);
    Command4.setVisible(false);
    Command5.setVisible(true);
    Command3.setEnabled(true);
    Label7.setCaption(keepCurves);
}

// To immediate refresh: the kept figures are cleared before the persistent image goes off.
void Pelorn::Command5_Click()
{
    Picture1.clear();
    Picture1.setPersistentImage(false);
    Command5.setVisible(false);
    Command4.setVisible(true);
    Command3.setEnabled(false);
    Label7.setCaption(immediateRefresh);
}

void Pelorn::DrawCurves()
{
    plotter_.DrawCurves(parameters_);
}
