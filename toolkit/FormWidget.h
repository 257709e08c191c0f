#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;

namespace tk {

// The top-level window. Qt gives a default button only to dialogs; here Enter presses the
// focused push button, or else the window's default button while it is shown and enabled.
//
// The window paints its background colour itself rather than through its palette, which its
// controls inherit: those that set no colour keep the system's colours.
class FormWidget : public QWidget {
public:
    FormWidget();

    void setDefaultButton(QPushButton* button) { defaultButton_ = button; }
    void setBackColor(const QColor& color);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showFocusAlways();

    QPushButton* defaultButton_ = nullptr;
    QColor backColor_;
};

} // namespace tk
