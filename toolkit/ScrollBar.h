#pragma once

#include <cstdint>

namespace tk {

class ScrollBarWidget;

// One member of an indexed group of horizontal scroll bars. Setting a range that leaves the value
// outside moves the value to the nearer end; every change of the value raises the group's change
// event with this member's index before the setting returns.
class ScrollBar {
public:
    ScrollBar(ScrollBarWidget* widget, int index);

    void setMinimum(std::int16_t value);
    void setMaximum(std::int16_t value);
    void setValue(std::int16_t value);
    std::int16_t minimum() const;
    std::int16_t maximum() const;
    std::int16_t value() const;
    int index() const { return index_; }

    ScrollBarWidget* widget() const { return widget_; }

private:
    ScrollBarWidget* widget_;
    int index_;
};

} // namespace tk
