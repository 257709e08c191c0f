#pragma once

#include <QScrollBar>

#include <functional>

namespace tk {

// A horizontal scroll bar whose change event comes once per change of its value: never while
// the thumb is dragged, once at its release, and for the program's own settings before they return.
class ScrollBarWidget : public QScrollBar {
public:
    explicit ScrollBarWidget(QWidget* parent);

    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    std::function<void()> onChange_;
    bool pressing_ = false;
};

} // namespace tk
