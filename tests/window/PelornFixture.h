#pragma once

// What the window tests share: a current folder of their own holding the "cell.bmp" that the
// window reads at load, a Pelorn window loaded and shown there, recorders in place of the message
// box and the end of the program, and a model of what a drawing leaves on the two displays.

#include "plot/CurveSample.h"
#include "plot/SignalParameters.h"
#include "support/ScreenGrab.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Display.h"
#include "toolkit/DisplayWidget.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ProgramEnd.h"
#include "toolkit/ScrollBar.h"
#include "window/Pelorn.h"

#include <QByteArray>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <string>
#include <vector>

namespace fixture {

constexpr int squareInner = 396;
constexpr int stripInnerWidth = 396;
constexpr int stripInnerHeight = 125;
constexpr QRgb black = 0xff000000;
constexpr QRgb gridColour = 0xff606000;
constexpr QRgb red = 0xffff0000;
constexpr QRgb blue = 0xff0000ff;
constexpr QRgb green = 0xff00ff00;

// A picture that no drawing colour and no plain black occurs in, so every pixel of it can be told
// apart from what the program plots or leaves as background.
inline QImage cellPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 0xff, y & 0xff, 0x40 | (x >> 8) << 7 | (y >> 8) << 6));
    return image;
}

// Wider than the square display's inner area and not as high, so that its right edge is clipped
// and black shows below it.
inline QImage wideLowCell()
{
    return cellPicture(420, 300);
}

// The display's inner area with that picture drawn unscaled from its top left, clipped, on black.
inline QImage onBlack(const QImage& picture, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(black);
    for (int y = 0; y < std::min(height, picture.height()); ++y)
        for (int x = 0; x < std::min(width, picture.width()); ++x)
            image.setPixel(x, y, picture.pixel(x, y) | black);
    return image;
}

// The strip's built-in grid: nine vertical lines every 40 pixels and the line at y = 65.
inline QRgb stripGridPixel(int x, int y)
{
    const bool vertical = x % 40 == 0 && x >= 40 && x <= 360;
    return vertical || y == 65 ? gridColour : black;
}

// The strip display's inner area as it shows with nothing plotted: the grid, and below its
// 124 rows one row of the background colour.
inline QImage stripBackground()
{
    QImage image(stripInnerWidth, stripInnerHeight, QImage::Format_RGB32);
    for (int y = 0; y < stripInnerHeight; ++y)
        for (int x = 0; x < stripInnerWidth; ++x)
            image.setPixel(x, y, y < 124 ? stripGridPixel(x, y) : black);
    return image;
}

inline void plotInto(QImage& image, float x, float y, QRgb colour)
{
    if (!(x >= 0.0f && y >= 0.0f && x < float(image.width() * 15) && y < float(image.height() * 15)))
        return;
    image.setPixel(int(x / 15.0f), int(y / 15.0f), colour);
}

// One drawing's points, step by step and in the order red, blue, green, on top of what the
// images already hold; the sizes are the outer sizes that the drawing reads.
inline void drawModel(const SignalParameters& p, QImage* square, QImage* strip)
{
    for (int step = 0; step <= 7200; ++step) {
        const CurveSample s = sampleCurves(p, std::int16_t(step), 1935.0f, 6000.0f, 6000.0f);
        if (strip) {
            plotInto(*strip, s.red.x, s.red.y, red);
            plotInto(*strip, s.blue.x, s.blue.y, blue);
        }
        if (square)
            plotInto(*square, s.green.x, s.green.y, green);
    }
}

inline SignalParameters startValues()
{
    return {.XMultiple = 1, .XPhase = 90, .XAmplitude = 20, .YMultiple = 1, .YPhase = 0, .YAmplitude = 20};
}

// What the screen shows of a display's inner area.
inline QImage innerScreen(const tk::Display& display)
{
    const tk::DisplayWidget* w = display.widget();
    return screenOf(w, QRect(QPoint(tk::DisplayWidget::border, tk::DisplayWidget::border), w->innerSize()));
}

inline QImage keptImage(const tk::Display& display)
{
    return display.image().image().convertToFormat(QImage::Format_RGB32);
}

// The pixels of an inner-area picture that are the figure's green, on black.
inline QImage greenMask(const QImage& picture)
{
    QImage mask(picture.size(), QImage::Format_RGB32);
    mask.fill(black);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == green)
                mask.setPixel(x, y, green);
    return mask;
}

inline int greenCount(const QImage& picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixel(x, y) == green;
    return n;
}

// The first pixel where two images differ, for failure messages; empty when they are the same.
inline QString firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if ((actual.pixel(x, y) | black) != (expected.pixel(x, y) | black))
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x).arg(y)
                    .arg(actual.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
    return {};
}

#define COMPARE_IMAGES(actual, expected)                                                                               \
    do {                                                                                                               \
        const QString difference_ = fixture::firstDifference((actual), (expected));                                  \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                                      \
    } while (false)

// A temporary folder made the current one for the life of the object, as the program is started
// from the folder that holds its "cell.bmp".
class CellFolder {
public:
    // No "cell.bmp" at all.
    CellFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }

    explicit CellFolder(const QImage& cell) : CellFolder() { ok_ = cell.save(path("cell.bmp"), "BMP"); }

    explicit CellFolder(const QByteArray& cellBytes) : CellFolder()
    {
        QFile file(path("cell.bmp"));
        ok_ = file.open(QIODevice::WriteOnly) && file.write(cellBytes) == cellBytes.size();
    }

    ~CellFolder() { QDir::setCurrent(previous_); }
    CellFolder(const CellFolder&) = delete;
    CellFolder& operator=(const CellFolder&) = delete;

    bool ok() const { return ok_ && dir_.isValid() && QDir::currentPath() == QDir(dir_.path()).canonicalPath(); }
    QString path(const QString& name) const { return QDir(dir_.path()).absoluteFilePath(name); }
    QDir dir() const { return QDir(dir_.path()); }
    QStringList entries() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

private:
    QTemporaryDir dir_;
    QString previous_;
    bool ok_ = true;
};

// Records the toolkit's error messages and the program's ends instead of showing and ending.
class EndRecorder {
public:
    EndRecorder()
    {
        tk::setMessageHook([this](const std::string& text) { messages.push_back(text); });
        tk::setEndProgramHook([this](int status) { statuses.push_back(status); });
    }
    ~EndRecorder()
    {
        tk::setMessageHook(nullptr);
        tk::setEndProgramHook(nullptr);
    }
    EndRecorder(const EndRecorder&) = delete;
    EndRecorder& operator=(const EndRecorder&) = delete;

    std::vector<std::string> messages;
    std::vector<int> statuses;
};

// One Pelorn window in a folder of its own whose "cell.bmp" is the given picture; open() loads
// and shows it.
class Window {
    // Made current before the window is built, and left only after it is gone.
    CellFolder folder_;

public:
    explicit Window(const QImage& cellPicture = fixture::cellPicture(squareInner, squareInner))
        : folder_(cellPicture), cell(cellPicture)
    {
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool open()
    {
        if (!folder_.ok() || !form().load())
            return false;
        form().show();
        return QTest::qWaitForWindowExposed(window());
    }
    // Shown and given the keyboard.
    bool openActive() { return open() && QTest::qWaitForWindowActive(window()); }

    tk::Form& form() { return pelorn.form(); }
    QWidget* window() { return form().widget(); }
    QWidget* widget(const char* name) { return form().controlWidget(name); }
    QString path(const QString& name) const { return folder_.path(name); }
    QDir dir() const { return folder_.dir(); }
    QStringList entries() const { return folder_.entries(); }

    void click(const char* button) { form().button(button).widget()->click(); }
    // Through the mouse, as the user clicks.
    void mouseClick(const char* button) { QTest::mouseClick(form().button(button).widget(), Qt::LeftButton); }
    void start() { click("Command2"); }
    void setBar(const QString& group, int index, int value)
    {
        form().scrollBar(group.toStdString(), index).setValue(std::int16_t(value));
    }
    void tick() { form().checkBox("Check1").widget()->setCheckState(Qt::Checked); }
    // Enter as the user presses it: to the focused control, which hands it on to the window.
    void pressEnter()
    {
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QWidget* target = window()->focusWidget() ? window()->focusWidget() : window();
        QTest::keyClick(target, Qt::Key_Return);
    }
    // Lets the paints that the last handler left pending reach the screen.
    void settle() { QCoreApplication::processEvents(); }

    bool shown(const char* button) { return form().button(button).isVisible(); }
    bool enabled(const char* button) { return form().button(button).isEnabled(); }
    QString caption(const char* label) { return QString::fromStdString(form().label(label).caption()); }

    tk::Display& square() { return form().display("Picture1"); }
    tk::Display& strip() { return form().display("Picture2"); }
    QImage kept() { return keptImage(square()); }
    QImage squareScreen() { return innerScreen(square()); }
    QImage stripScreen() { return innerScreen(strip()); }

    // What the square display holds with nothing plotted: the cell clipped to the inner area, on black.
    QImage background() const { return onBlack(cell, squareInner, squareInner); }
    // The background with the green pixels of every mask on top.
    QImage overBackground(std::initializer_list<QImage> masks) const
    {
        QImage image = background();
        for (const QImage& m : masks)
            for (int y = 0; y < m.height(); ++y)
                for (int x = 0; x < m.width(); ++x)
                    if (m.pixel(x, y) == green)
                        image.setPixel(x, y, green);
        return image;
    }

    const QImage cell;
    Pelorn pelorn;
};

struct BarSetting {
    const char* group;
    int index;
    int value;
};

// The green pixels of the one figure that the start button draws with these settings made first,
// in a window of its own.
inline QImage figureAlone(std::initializer_list<BarSetting> settings, const QImage& cell = wideLowCell())
{
    Window w(cell);
    if (!w.open()) {
        QTest::qFail("the window for the figure alone did not open", __FILE__, __LINE__);
        return {};
    }
    for (const BarSetting& s : settings)
        w.setBar(s.group, s.index, s.value);
    w.start();
    return greenMask(w.kept());
}

} // namespace fixture

// Opens a window, over the given cell picture or the default one, and ends the test function if
// it could not be opened.
#define OPEN_WINDOW(name, ...)                                                                                         \
    fixture::Window name {__VA_ARGS__};                                                                                \
    QVERIFY(name.open())

// The same, the window also given the keyboard.
#define OPEN_ACTIVE_WINDOW(name)                                                                                       \
    fixture::Window name;                                                                                              \
    QVERIFY(name.openActive())
