#pragma once

#include "toolkit/Color.h"
#include "toolkit/Picture.h"
#include "toolkit/PlotSurface.h"

namespace tk {

class DisplayWidget;

// A picture box: placed and sized in twips (outer rectangle, border included), drawn on in twips
// from the top left of its inner area, y downwards.
class Display {
public:
    static constexpr int copyPen = 13;

    explicit Display(DisplayWidget* widget);

    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);
    void setHeight(float twips);
    float left() const { return left_; }
    float top() const { return top_; }
    // Read from memory at every call, even in a loop that cannot change them: a drawing reads the
    // sizes at every step.
    float width() const { return *static_cast<const volatile float*>(&width_); }
    float height() const { return *static_cast<const volatile float*>(&height_); }

    void setBackColor(Color color);
    void setPicture(const Picture& picture);

    // While the persistent image is on, plotted points go into it and show at the next repaint;
    // while it is off they go straight to the screen and are kept nowhere.
    void setPersistentImage(bool on);
    bool persistentImage() const;

    void clear();
    void refresh();
    void setDrawMode(int mode);
    int drawMode() const { return drawMode_; }

    // One pixel in the given colour; a point outside the inner area is clipped, no error.
    // Inline: a drawing plots tens of thousands of points in a row.
    void plot(float x, float y, Color color)
    {
        if (surface_->store(x, y, toArgb(color))) {
            if (--surface_->countdown <= 0)
                afterPlots();
        } else if (surface_->unprepared) {
            prepare();
            plot(x, y, color);
        }
    }

    // Points that went straight to the screen and are not on it yet get there now if a frame has
    // passed since the screen was last brought up to date. For a caller about to be busy a while
    // without plotting: the clock is otherwise looked at only every few dozen points inside.
    void showPlotted();

    Picture image() const;

    DisplayWidget* widget() const { return widget_; }

private:
    friend class DisplayPen;
    std::ptrdiff_t countdownAfterPlots(std::ptrdiff_t countdown);
    std::ptrdiff_t countdownAfterShowing(std::ptrdiff_t countdown);
    void place();
    void afterPlots();
    void prepare();

    DisplayWidget* widget_;
    PlotSurface* surface_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int drawMode_ = copyPen;
};

} // namespace tk
