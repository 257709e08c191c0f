#pragma once

// One Pelorn window, loaded and shown, in a folder of its own whose "cell.bmp" is a picture that
// can be told apart from anything the program draws.

#include "support/ScreenGrab.h"
#include "toolkit/Button.h"
#include "toolkit/Display.h"
#include "toolkit/DisplayWidget.h"
#include "toolkit/Label.h"
#include "toolkit/ScrollBar.h"
#include "window/Pelorn.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class PelornRig {
public:
    static constexpr int inner = 396;
    static constexpr QRgb figureGreen = 0xff00ff00;

    // Wider than the square display's inner area and not as high, so that its right edge is
    // clipped and black shows below it. Neither black nor green occurs in it.
    static QImage cell()
    {
        QImage image(420, 300, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x & 0xff, y & 0xff, 0x80 | (x >> 8) << 6));
        return image;
    }

    // What the square display holds with nothing plotted: the cell clipped to the inner area, on black.
    static QImage background()
    {
        QImage image(inner, inner, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        const QImage c = cell();
        for (int y = 0; y < std::min(inner, c.height()); ++y)
            for (int x = 0; x < std::min(inner, c.width()); ++x)
                image.setPixel(x, y, c.pixel(x, y));
        return image;
    }

    // The pixels of an inner-area picture that are the figure's green.
    static QImage greenMask(const QImage& picture)
    {
        QImage mask(picture.size(), QImage::Format_RGB32);
        mask.fill(qRgb(0, 0, 0));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == figureGreen)
                    mask.setPixel(x, y, figureGreen);
        return mask;
    }

    static int greenCount(const QImage& picture)
    {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += picture.pixel(x, y) == figureGreen;
        return n;
    }

    // The background with the green pixels of every mask on top.
    static QImage overBackground(std::initializer_list<QImage> masks)
    {
        QImage image = background();
        for (const QImage& m : masks)
            for (int y = 0; y < m.height(); ++y)
                for (int x = 0; x < m.width(); ++x)
                    if (m.pixel(x, y) == figureGreen)
                        image.setPixel(x, y, figureGreen);
        return image;
    }

    PelornRig() : previous_(QDir::currentPath())
    {
        QVERIFY(dir_.isValid());
        QVERIFY(cell().save(dir_.filePath("cell.bmp"), "BMP"));
        QVERIFY(QDir::setCurrent(dir_.path()));
        pelorn_ = std::make_unique<Pelorn>();
        QVERIFY(pelorn_->form().load());
        pelorn_->form().show();
        QVERIFY(QTest::qWaitForWindowExposed(pelorn_->form().widget()));
        ready_ = true;
    }

    ~PelornRig()
    {
        pelorn_.reset();
        QDir::setCurrent(previous_);
    }

    PelornRig(const PelornRig&) = delete;
    PelornRig& operator=(const PelornRig&) = delete;

    bool ready() const { return ready_; }
    Pelorn& pelorn() { return *pelorn_; }
    tk::Form& form() { return pelorn_->form(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QDir dir() const { return QDir(dir_.path()); }

    void click(const char* button) { form().button(button).widget()->click(); }
    void setBar(const char* group, int index, int value) { form().scrollBar(group, index).setValue(std::int16_t(value)); }
    void start() { click("Command2"); }
    // Enter as the user presses it: to the focused control, which hands it on to the window.
    void pressEnter()
    {
        QWidget* window = form().widget();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key_Return);
    }
    // Lets the paints that the last handler left pending reach the screen.
    void settle() { QCoreApplication::processEvents(); }

    bool shown(const char* button) { return form().button(button).isVisible(); }
    bool enabled(const char* button) { return form().button(button).isEnabled(); }
    QString caption(const char* label) { return QString::fromStdString(form().label(label).caption()); }

    tk::Display& square() { return form().display("Picture1"); }
    tk::Display& strip() { return form().display("Picture2"); }
    QImage kept() { return square().image().image(); }

    QImage squareScreen() { return innerScreen(square()); }
    QImage stripScreen() { return innerScreen(strip()); }

private:
    static QImage innerScreen(tk::Display& display)
    {
        const tk::DisplayWidget* w = display.widget();
        return screenOf(w, QRect(QPoint(tk::DisplayWidget::border, tk::DisplayWidget::border), w->innerSize()));
    }

    QString previous_;
    QTemporaryDir dir_;
    std::unique_ptr<Pelorn> pelorn_;
    bool ready_ = false;
};

struct BarSetting {
    const char* group;
    int index;
    int value;
};

// The green pixels of the one figure that the start button draws with these settings made first,
// in a window of its own.
inline QImage figureAlone(std::initializer_list<BarSetting> settings)
{
    PelornRig rig;
    if (!rig.ready())
        return {};
    for (const BarSetting& s : settings)
        rig.setBar(s.group, s.index, s.value);
    rig.start();
    return PelornRig::greenMask(rig.kept());
}

// Builds a rig and ends the test function if it could not be built.
#define PELORN_RIG(name)                                                                                               \
    PelornRig name;                                                                                                    \
    if (!name.ready())                                                                                                 \
        return;
