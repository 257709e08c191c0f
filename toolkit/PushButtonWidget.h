#pragma once

#include <QPushButton>

#include <cstdint>
#include <optional>

namespace tk {

// A push button as the window shows it:
// - A button that another one lying above it covers whole paints nothing, so neither its focus
//   frame nor its corners show around the rounded corners of the one on top.
// - A press made before the button came into view (shown, or uncovered by the hiding of one above
//   it) is dropped: a click that the user aimed at what stood there before, and that waited while a
//   handler ran, does not reach what the handler put in its place.
// - Focused, it shows a ring inside its outline, so that the default button's frame and the focus
//   look different.
class PushButtonWidget : public QPushButton {
public:
    PushButtonWidget(const QString& caption, QWidget* parent);

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool covered() const;
    bool pressedBeforeInView(const QMouseEvent* event) const;
    void cameIntoView();

    std::optional<std::uint32_t> inViewSince_;
};

} // namespace tk
