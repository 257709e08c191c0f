#pragma once

#include "plot/CurvePlotter.h"
#include "plot/SignalParameters.h"
#include "toolkit/Form.h"

#include <array>
#include <cstdint>

namespace tk {
class Button;
class CheckBox;
class CommonDialog;
class Display;
class Label;
class ScrollBar;
} // namespace tk

// The program's one window: two signal panels of three scroll bars each, the square display of
// the X-Y figure, the strip display of the time traces, and the buttons that start, switch the
// display mode, save the kept figure and close.
class Pelorn {
public:
    Pelorn();

    tk::Form& form() { return form_; }
    const SignalParameters& parameters() const { return parameters_; }
    std::int16_t running() const { return Running; }
    const CurvePlotter& plotter() const { return plotter_; }

private:
    void form_load();
    void HScroll1_change(int index);
    void HScroll2_change(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void DrawCurves();

    tk::Form form_;
    tk::Display& Picture1;
    tk::Display& Picture2;
    tk::Button& Command1;
    tk::Button& Command2;
    tk::Button& Command3;
    tk::Button& Command4;
    tk::Button& Command5;
    tk::CheckBox& Check1;
    tk::Label& Label7;
    tk::Label& Label9;
    tk::Label& Label10;
    tk::Label& Label13;
    tk::Label& Label14;
    tk::CommonDialog& CommonDialog1;
    // Members 0, 1, 2: frequency multiple, phase, amplitude.
    std::array<tk::ScrollBar*, 3> HScroll1;
    std::array<tk::ScrollBar*, 3> HScroll2;

    SignalParameters parameters_;
    // 0 until the start button sets it to -1; any non-zero value counts as set.
    std::int16_t Running = 0;
    CurvePlotter plotter_;
};
