#pragma once

#include "toolkit/PlotSurface.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <vector>

namespace tk {

// The picture box on screen: a sunken border around an inner area of the program's own pixels.
//
// It keeps three pixel buffers of the inner size: the background (colour and picture), the
// persistent image, and the screen buffer that is shown while the persistent image is off.
// While the persistent image is on the widget shows that image, so points plotted into it reach
// the screen when the widget next paints: at a refresh, or once the current event has been handled.
class DisplayWidget : public QWidget {
public:
    static constexpr int border = 2;

    explicit DisplayWidget(QWidget* parent);

    // Outer rectangle in pixels, border included; the buffers take the inner size at once.
    void setOuterGeometry(const QRect& outer);
    void setBackColor(QRgb color);
    void setPicture(const QImage& picture);
    void setPersistent(bool on);
    bool persistent() const { return on_; }

    void clear();
    void refresh();

    // Plotting goes through the surface; once its countdown runs out, afterPlots() asks for the
    // paint and flushes what went straight to the screen.
    PlotSurface& surface() { return surface_; }
    void afterPlots();

    QImage persistentImage() const;
    QSize innerSize() const { return {w_, h_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Only the border shows the focus: the inner area is not repainted.
    void focusInEvent(QFocusEvent*) override { updateBorder(); }
    void focusOutEvent(QFocusEvent*) override { updateBorder(); }

private:
    void resizeBuffers(QSize outer);
    void renderBackground();
    void resetToBackground();
    void changedAll();
    void useBuffers();
    void requestPaint();
    void flushIfDue();
    void drawBorder(QPainter& painter) const;
    void updateBorder();
    QRect innerRect() const { return {border, border, w_, h_}; }
    const QRgb* shown() const { return on_ ? image_.data() : screen_.data(); }

    int w_ = 0;
    int h_ = 0;
    bool on_ = false;
    QRgb backColor_ = 0xff000000;
    QImage picture_;
    std::vector<QRgb> background_;
    std::vector<QRgb> image_;
    std::vector<QRgb> screen_;

    // The shown buffer, and whether the screen shows all of it yet.
    PlotSurface surface_;
    bool paintRequested_ = false;

    // Points that go straight to the screen during a long handler are flushed at about the
    // screen's frame rate; the clock is looked at only every few dozen points.
    QElapsedTimer sinceFlush_;
};

} // namespace tk
