#pragma once

#include "toolkit/FormDescription.h"

#include <functional>
#include <memory>
#include <string_view>

class QWidget;

namespace tk {

class Button;
class CheckBox;
class CommonDialog;
class Display;
class Label;
class ScrollBar;

// A window built from its description, with its controls found by name and its events bound to
// handlers. Every handler runs through the toolkit's event dispatch.
class Form {
public:
    explicit Form(const FormDescription& description);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Display& display(std::string_view name) const;
    Button& button(std::string_view name) const;
    CheckBox& checkBox(std::string_view name) const;
    Label& label(std::string_view name) const;
    ScrollBar& scrollBar(std::string_view group, int index) const;
    CommonDialog& commonDialog(std::string_view name) const;

    void onLoad(std::function<void()> handler);
    void onClick(std::string_view button, std::function<void()> handler);
    void onChange(std::string_view group, std::function<void(int index)> handler);

    // Raises the load event once; false when its handler failed.
    bool load();
    // Shows the window with the focus on the first control in tab order.
    void show();

    QWidget* widget() const;
    // The Qt widget of a control by name ("HScroll1(2)" for a member of a group).
    QWidget* controlWidget(std::string_view name) const;

private:
    struct Controls;
    std::unique_ptr<Controls> controls_;
    std::function<void()> onLoad_;
};

} // namespace tk
