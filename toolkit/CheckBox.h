#pragma once

#include <cstdint>
#include <memory>

class QCheckBox;

namespace tk {

class CheckBox {
public:
    static constexpr std::int16_t unticked = 0;
    static constexpr std::int16_t ticked = 1;
    static constexpr std::int16_t greyed = 2;

    explicit CheckBox(QCheckBox* widget);

    // Held here and kept up to date by the widget, so that a drawing can read it at every step
    // without a call into Qt.
    std::int16_t value() const { return *value_; }

    QCheckBox* widget() const { return widget_; }

private:
    QCheckBox* widget_;
    // Shared with the widget's connection, which may outlive this object.
    std::shared_ptr<std::int16_t> value_;
};

} // namespace tk
