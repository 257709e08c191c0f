#pragma once

#include <QWidget>

class QPushButton;

namespace tk {

// The top-level window. Qt gives a default button only to dialogs; here Enter presses the
// focused push button, or else the window's default button while it is shown and enabled.
class FormWidget : public QWidget {
public:
    FormWidget();

    void setDefaultButton(QPushButton* button) { defaultButton_ = button; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* defaultButton_ = nullptr;
};

} // namespace tk
