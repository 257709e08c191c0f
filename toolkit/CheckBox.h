/*
 * Pairs a borrowed Qt check box pointer with three 16-bit state constants; it declares no
 * destructor that would delete the widget.
 */
#pragma once

#include <cstdint>

class QCheckBox;

namespace tk {

class CheckBox {
public:
    static constexpr std::int16_t unticked = 0;
    static constexpr std::int16_t ticked = 1;
    static constexpr std::int16_t greyed = 2;

    explicit CheckBox(QCheckBox* widget);

    std::int16_t value() const;

    QCheckBox* widget() const { return widget_; }

private:
    QCheckBox* widget_;
};

} // namespace tk
