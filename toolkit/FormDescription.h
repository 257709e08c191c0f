#pragma once

#include "toolkit/Color.h"

#include <optional>
#include <span>
#include <string_view>

namespace tk {

enum class ControlKind { PictureBox, CommandButton, CheckBox, Frame, Label, HScrollBar, CommonDialog };

struct FontDescription {
    std::string_view family;
    double points = 0;
    int weight = 400;
    int charset = 0;
};

inline constexpr int noIndex = -1;
inline constexpr int noTabStop = -1;

// One control as a window description lists it. Places and sizes are twips of the outer
// rectangle, counted from the top left of the container (the window's inner area, or the frame).
struct ControlDescription {
    ControlKind kind;
    std::string_view name;
    int index = noIndex;            // member of an indexed group
    std::string_view container;     // empty: the window itself
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string_view caption;
    std::optional<Color> backColor;
    std::optional<Color> foreColor;
    int tabIndex = noTabStop;
    std::optional<FontDescription> font;   // none: the window's font
    std::string_view picture;       // a built-in picture, by file name
    bool persistentImage = false;
};

// A window and its controls; within each container the controls are listed topmost first.
struct FormDescription {
    std::string_view name;
    std::string_view caption;
    Color backColor = 0;
    FontDescription font;
    int width = 0;                  // inner area, twips
    int height = 0;
    std::string_view defaultButton;
    std::span<const ControlDescription> controls;
};

} // namespace tk
