/*
 * A caption handle over a QLabel it does not own; the widget must outlive it.
 */
#pragma once

#include <string>

class QLabel;

namespace tk {

class Label {
public:
    explicit Label(QLabel* widget);

    void setCaption(const std::string& text);
    std::string caption() const;

    QLabel* widget() const { return widget_; }

private:
    QLabel* widget_;
};

} // namespace tk
