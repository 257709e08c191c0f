#pragma once

class QPushButton;

namespace tk {

// A push button. A hidden or disabled button raises no click.
class Button {
public:
    explicit Button(QPushButton* widget);

    void setVisible(bool shown);
    void setEnabled(bool enabled);
    bool isVisible() const;
    bool isEnabled() const;

    QPushButton* widget() const { return widget_; }

private:
    QPushButton* widget_;
};

} // namespace tk
