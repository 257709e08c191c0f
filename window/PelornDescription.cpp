/*
 * Holds the window's layout as constant data and hands it out by reference. One flat table lists
 * the controls: an entry that names a container lies inside it, the others lie in the window
 * itself. The form record joins that table to the window's size, colour and font, and Pelorn's
 * constructor builds its form from the record. The constructor then fetches controls by name, and
 * scroll bars by index too, so a name changed here must change there as well.
 */
#include "window/PelornDescription.h"

#include <array>

namespace {

using tk::ControlKind;
using tk::rgb;

// Shared by the window, Check1 and Label7, so that those two blend into the background; change the
// colour here rather than in one entry.
constexpr tk::Color pink = rgb(255, 192, 192);
constexpr tk::Color black = rgb(0, 0, 0);
// Sizes are in points: by pointsToPixels, 12 comes to 16 pixels and 9 to 12. The window uses the
// larger font, the two picture boxes the smaller.
constexpr tk::FontDescription songTi12 {"宋体", 12, 400, 134};
constexpr tk::FontDescription songTi9 {"宋体", 9, 400, 134};

// Two pairs of buttons share a place, and the earlier entry lies on top: Command5 covers Command4,
// and Command2 covers Command1 until its click handler hides it. Swapping the entries of a pair
// would bring the other button to the front.
constexpr auto button = ControlKind::CommandButton;
// Places count from the container's corner: Label13 has left 2400 in Frame1, which has left 6720,
// so it starts at 9120 twips, or pixel 608 of the window.
constexpr auto label = ControlKind::Label;
// Bars of a group share a name and differ by index. The index, not the position in the table, ties
// a bar to its meaning: HScroll1 is listed as 0, 2, 1, yet index 2 is still the amplitude.
constexpr auto bar = ControlKind::HScrollBar;

// Within each container, topmost first. Places are twips of the outer rectangle.
const std::array controls {
    // In the window.
    tk::ControlDescription {.kind = button, .name = "Command5", .left = 7920, .top = 7440, .width = 855, .height = 495, .caption = "方式", .tabIndex = 25},
    tk::ControlDescription {.kind = button, .name = "Command4", .left = 7920, .top = 7440, .width = 855, .height = 495, .caption = "方式", .tabIndex = 24},
    tk::ControlDescription {.kind = ControlKind::CheckBox, .name = "Check1", .left = 7440, .top = 6240, .width = 1575, .height = 495, .caption = "  慢速画线", .backColor = pink, .tabIndex = 23},
    tk::ControlDescription {.kind = button, .name = "Command3", .left = 6720, .top = 7440, .width = 855, .height = 495, .caption = "保存", .tabIndex = 22},
    tk::ControlDescription {.kind = ControlKind::PictureBox, .name = "Picture2", .left = 300, .top = 6360, .width = 6000, .height = 1935, .backColor = black, .tabIndex = 21, .font = songTi9, .picture = "strip-grid.bmp", .persistentImage = false},
    tk::ControlDescription {.kind = button, .name = "Command2", .left = 9120, .top = 7440, .width = 855, .height = 495, .caption = "打开", .tabIndex = 20},
    tk::ControlDescription {.kind = button, .name = "Command1", .left = 9120, .top = 7440, .width = 855, .height = 495, .caption = "关闭", .tabIndex = 15},
    tk::ControlDescription {.kind = ControlKind::Frame, .name = "Frame2", .left = 6720, .top = 3240, .width = 2895, .height = 2415, .caption = "Y轴输入", .foreColor = rgb(0, 0, 255), .tabIndex = 8},
    tk::ControlDescription {.kind = ControlKind::Frame, .name = "Frame1", .left = 6720, .top = 360, .width = 2895, .height = 2415, .caption = "X轴输入", .foreColor = rgb(255, 0, 0), .tabIndex = 1},
    tk::ControlDescription {.kind = ControlKind::PictureBox, .name = "Picture1", .left = 300, .top = 300, .width = 6000, .height = 6000, .backColor = black, .tabIndex = 0, .font = songTi9, .picture = "square-grid.bmp", .persistentImage = true},
    tk::ControlDescription {.kind = label, .name = "Label7", .left = 7875, .top = 7080, .width = 975, .height = 255, .backColor = pink, .tabIndex = 26},

    // In Frame1, the X signal: frequency multiple, phase and amplitude rows.
    tk::ControlDescription {.kind = bar, .name = "HScroll1", .index = 0, .container = "Frame1", .left = 360, .top = 360, .width = 1335, .height = 255, .tabIndex = 7},
    tk::ControlDescription {.kind = bar, .name = "HScroll1", .index = 2, .container = "Frame1", .left = 360, .top = 1800, .width = 1335, .height = 255, .tabIndex = 3},
    tk::ControlDescription {.kind = bar, .name = "HScroll1", .index = 1, .container = "Frame1", .left = 360, .top = 1080, .width = 1335, .height = 255, .tabIndex = 2},
    tk::ControlDescription {.kind = label, .name = "Label13", .container = "Frame1", .left = 2400, .top = 360, .width = 375, .height = 255, .tabIndex = 18},
    tk::ControlDescription {.kind = label, .name = "Label9", .container = "Frame1", .left = 2400, .top = 1080, .width = 375, .height = 255, .tabIndex = 16},
    tk::ControlDescription {.kind = label, .name = "Label3", .container = "Frame1", .left = 1800, .top = 360, .width = 495, .height = 255, .caption = "倍频", .tabIndex = 6},
    tk::ControlDescription {.kind = label, .name = "Label2", .container = "Frame1", .left = 1800, .top = 1080, .width = 495, .height = 255, .caption = "相位 ", .tabIndex = 5},
    tk::ControlDescription {.kind = label, .name = "Label1", .container = "Frame1", .left = 1800, .top = 1800, .width = 495, .height = 255, .caption = "振幅", .tabIndex = 4},

    // In Frame2, the Y signal, laid out as the X panel.
    tk::ControlDescription {.kind = bar, .name = "HScroll2", .index = 2, .container = "Frame2", .left = 360, .top = 1800, .width = 1335, .height = 255, .tabIndex = 14},
    tk::ControlDescription {.kind = bar, .name = "HScroll2", .index = 1, .container = "Frame2", .left = 360, .top = 1080, .width = 1335, .height = 255, .tabIndex = 13},
    tk::ControlDescription {.kind = bar, .name = "HScroll2", .index = 0, .container = "Frame2", .left = 360, .top = 360, .width = 1335, .height = 255, .tabIndex = 12},
    tk::ControlDescription {.kind = label, .name = "Label14", .container = "Frame2", .left = 2400, .top = 360, .width = 375, .height = 255, .tabIndex = 19},
    tk::ControlDescription {.kind = label, .name = "Label10", .container = "Frame2", .left = 2400, .top = 1080, .width = 375, .height = 255, .tabIndex = 17},
    tk::ControlDescription {.kind = label, .name = "Label6", .container = "Frame2", .left = 1800, .top = 1800, .width = 495, .height = 255, .caption = "振幅", .tabIndex = 11},
    tk::ControlDescription {.kind = label, .name = "Label5", .container = "Frame2", .left = 1800, .top = 1080, .width = 495, .height = 255, .caption = "相位 ", .tabIndex = 10},
    tk::ControlDescription {.kind = label, .name = "Label4", .container = "Frame2", .left = 1800, .top = 360, .width = 495, .height = 255, .caption = "倍频", .tabIndex = 9},

    // In Picture1: the file dialog, which has no place of its own.
    tk::ControlDescription {.kind = ControlKind::CommonDialog, .name = "CommonDialog1", .container = "Picture1"},
};

// 10320 by 8400 twips is 688 by 560 pixels. The rightmost buttons end at 9975 and Picture2 ends at
// 8295, so little room is left for moving controls outward. Command3, the default button, is the
// save button; its handler returns at once while Running is 0, and Command5_Click disables it.
const tk::FormDescription pelorn {
    .name = "Pelorn",
    .caption = "Quellor",
    .backColor = pink,
    .font = songTi12,
    .width = 10320,
    .height = 8400,
    .defaultButton = "Command3",
    .controls = controls,
};

} // namespace

// The record has static storage, so the reference stays valid until the program ends. Not all of
// it is final: Pelorn::form_load sets Picture1's place, size and picture again, and Label7's
// caption, so a change to those must be made there too.
const tk::FormDescription& pelornDescription()
{
    return pelorn;
}
