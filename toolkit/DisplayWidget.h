#pragma once

#include <QImage>
#include <QElapsedTimer>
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
    void plot(float xTwips, float yTwips, QRgb color);

    QImage persistentImage() const;
    QSize innerSize() const { return {w_, h_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    void resizeBuffers(QSize outer);
    void renderBackground();
    void resetToBackground();
    void changedAll();
    void firstChange(int x, int y);
    void requestPaint();
    void flushIfDue();
    void drawBorder(QPainter& painter) const;
    QRect innerRect() const { return {border, border, w_, h_}; }
    QRect pendingRect() const;
    const QRgb* shown() const { return on_ ? image_.data() : screen_.data(); }

    int w_ = 0;
    int h_ = 0;
    float widthTwips_ = 0;
    float heightTwips_ = 0;
    bool on_ = false;
    QRgb backColor_ = 0xff000000;
    QImage picture_;
    std::vector<QRgb> background_;
    std::vector<QRgb> image_;
    std::vector<QRgb> screen_;

    // The part of the shown buffer that the screen does not show yet, and whether a paint of it
    // has been asked for.
    bool pending_ = false;
    bool paintRequested_ = false;
    int pendingLeft_ = 0, pendingTop_ = 0, pendingRight_ = 0, pendingBottom_ = 0;

    // Points that go straight to the screen during a long handler are flushed at about the
    // screen's frame rate; the clock is looked at only every few dozen points.
    QElapsedTimer sinceFlush_;
    int plotsSinceClockCheck_ = 0;
};

} // namespace tk
