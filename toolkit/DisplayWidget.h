#pragma once

#include "toolkit/DistinctRows.h"
#include "toolkit/PlotSurface.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

namespace tk {

// The picture box on screen: a sunken border around an inner area of the program's own pixels.
//
// It keeps the background (colour and picture), held as its distinct rows, and one pixel buffer
// of the inner size: the pixels it shows. While the persistent image is on, the shown pixels are that image, and points
// plotted into it reach the screen when the widget next paints: at a refresh, or once the current
// event has been handled. While it is off they are the screen's own, and the image holds only the
// background.
class DisplayWidget : public QWidget {
public:
    static constexpr int border = 2;

    explicit DisplayWidget(QWidget* parent);
    ~DisplayWidget() override;

    // Outer rectangle in pixels, border included; the buffers take the inner size at once.
    void setOuterGeometry(const QRect& outer);
    void setBackColor(QRgb color);
    // The picture is drawn into the background and not kept apart from it.
    void setPicture(const QImage& picture);
    // A picture read only once the display is first needed, so that one set before then in its
    // place is never read at all.
    void setPicture(std::function<QImage()> reader);
    void setPersistent(bool on);
    bool persistent() const { return on_; }

    void clear();
    void refresh();

    // Plotting goes through the surface; once its countdown runs out, afterPlots() asks for the
    // paint and flushes what went straight to the screen.
    PlotSurface& surface() { return surface_; }
    void afterPlots();
    void showPlotted();
    // Reads a picture still waiting to be read and makes the background.
    void prepare();

    QImage persistentImage();

    // At the end of each event handler: the displays whose kept images changed during it ask for
    // their paint now, so that Qt paints and flushes them in the same pass as everything else the
    // handler changed.
    static void handlerEnded();
    QSize innerSize() const { return {w_, h_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Only the border shows the focus: the inner area is not repainted.
    void focusInEvent(QFocusEvent*) override { updateBorder(); }
    void focusOutEvent(QFocusEvent*) override { updateBorder(); }

private:
    void resizeBuffers(QSize outer);
    void renderBackground(const QImage& picture);
    QImage currentPicture() const;
    void resetToBackground();
    void changedAll();
    void useBuffers();
    void touchedAll();
    QRect putBackTouched();
    void requestPaint();
    void paintIntoBackingStore(const QRect& rect);
    void flushIfDue();
    void paintInner(QPainter& painter, const QRect& rect) const;
    void drawBorder(QPainter& painter) const;
    void updateBorder();
    QRect innerRect() const { return {border, border, w_, h_}; }

    int w_ = 0;
    int h_ = 0;
    bool on_ = false;
    QRgb backColor_ = 0xff000000;
    // Where the picture lies in the background; its pixels are kept only there.
    QRect pictureRect_;
    std::function<QImage()> pictureReader_;
    DistinctRows background_;
    std::vector<QRgb> pixels_;

    // The shown buffer, and whether the screen shows all of it yet.
    PlotSurface surface_;
    bool paintRequested_ = false;
    // The screen has shown the whole inner area since the buffer was last set to the background.
    bool shownSinceReset_ = false;
    bool waitsForHandlerEnd_ = false;

    // Points that go straight to the screen during a long handler are flushed at about the
    // screen's frame rate; the clock is looked at only every few dozen points.
    QElapsedTimer sinceFlush_;
};

} // namespace tk
