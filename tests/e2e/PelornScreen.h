#pragma once

// Where the window's parts lie, in pixels from its top left, and what the tests look for there.

#include "tests/e2e/ProgramUnderX.h"

#include <QDir>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace screen {

constexpr QSize windowSize{688, 560};

constexpr QRect squareInner{22, 22, 396, 396};
constexpr QRect stripInner{22, 426, 396, 125};
constexpr QRect squareOuter{20, 20, 400, 400};
constexpr QRect stripOuter{20, 424, 400, 129};

constexpr QRect saveButton{448, 496, 57, 33};
constexpr QRect modeButton{528, 496, 57, 33};
constexpr QRect startCloseButton{608, 496, 57, 33};
constexpr QRect slowCheck{496, 416, 105, 33};
constexpr QRect modeLabel{525, 472, 65, 17};

// The X signal panel: one row of 48 pixels a scroll bar, with its caption and value labels.
constexpr QPoint xPanel{448, 24};
constexpr QRect xScroll(int index)
{
    return {xPanel.x() + 24, xPanel.y() + 24 + 48 * index, 89, 17};
}
constexpr QRect xCaption(int index)
{
    return {xPanel.x() + 120, xPanel.y() + 24 + 48 * index, 33, 17};
}
constexpr QRect xValueLabel(int index)
{
    return {xPanel.x() + 160, xPanel.y() + 24 + 48 * index, 25, 17};
}
// The Y signal panel, laid out as the X one.
constexpr QPoint yPanel{448, 216};
constexpr QRect yScroll(int index)
{
    return {yPanel.x() + 24, yPanel.y() + 24 + 48 * index, 89, 17};
}
constexpr QPoint rightArrow(QRect scroll)
{
    return {scroll.right() - 7, scroll.top() + scroll.height() / 2};
}

constexpr QRgb red = 0xffff0000;
constexpr QRgb green = 0xff00ff00;
constexpr QRgb blue = 0xff0000ff;
constexpr QRgb black = 0xff000000;
constexpr QRgb grid = 0xff606000;
constexpr QRgb pink = 0xffffc0c0; // the window's and the check box's background

// The circle of the start values passes through the pixel of its rightmost point, (5000, 3000)
// twips, and of its leftmost, (1000, 3000); and so does every figure with X phase near 90 degrees.
constexpr QPoint figureRight{333, 200};
constexpr QPoint figureLeft{66, 200};

inline QPoint centre(QRect r)
{
    return r.center();
}

inline QImage part(const QImage& shot, QRect r)
{
    return shot.copy(r);
}

inline int count(const QImage& shot, QRect r, QRgb colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += shot.pixel(x, y) == colour;
    return n;
}

// The figure of the start values, or one near it, is on the square display, and the traces on the strip:
// red from its top, blue from the zero line.
inline bool figureDrawn(const QImage& shot)
{
    const QPoint square = squareInner.topLeft();
    return shot.pixel(square + figureRight) == green && shot.pixel(square + figureLeft) == green &&
           count(shot, squareInner, green) > 500;
}
inline bool tracesDrawn(const QImage& shot)
{
    const QPoint strip = stripInner.topLeft();
    return shot.pixel(strip + QPoint(0, 20)) == red && shot.pixel(strip + QPoint(0, 64)) == blue &&
           count(shot, stripInner, red) > 300 && count(shot, stripInner, blue) > 300;
}

inline bool hasCurveColour(const QImage& shot, QRect r)
{
    return count(shot, r, red) + count(shot, r, green) + count(shot, r, blue) > 0;
}

// A picture with no pure red, green or blue in it, whose every pixel tells where it lies.
inline QImage cellPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + x % 160, 40 + y % 160, 70 + (x / 160 + 3 * (y / 160)) * 20));
    return picture;
}

// What the square display shows of a picture: its top-left part, and black where it ends.
inline QImage squareView(const QImage& picture)
{
    QImage view(squareInner.size(), QImage::Format_RGB32);
    view.fill(black);
    for (int y = 0; y < std::min(view.height(), picture.height()); ++y)
        for (int x = 0; x < std::min(view.width(), picture.width()); ++x)
            view.setPixel(x, y, picture.pixel(x, y) | 0xff000000);
    return view;
}

inline int differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) | 0xff000000) != (b.pixel(x, y) | 0xff000000);
    return n;
}

inline bool writeCell(const QString& dir, const QImage& picture)
{
    return picture.save(QDir(dir).filePath(QStringLiteral("cell.bmp")), "BMP");
}

// Pixels of text: dark on the light faces of the controls.
inline int ink(const QImage& shot, QRect r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(shot.pixel(x, y)) < 100;
    return n;
}

// Where a control's text lies, whatever its face looks like (pressed, hovered, default).
inline QImage inkMask(const QImage& shot, QRect r)
{
    QImage mask(r.size(), QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            mask.setPixel(x, y, qGray(shot.pixel(r.topLeft() + QPoint(x, y))) < 100 ? black : 0xffffffff);
    return mask;
}

// The caption at a button's place is another than in the earlier shot; its frame, which shows the
// focus, is left out.
inline bool captionChanged(const QImage& shot, const QImage& earlier, QRect button)
{
    const QRect caption = button.adjusted(4, 4, -4, -4);
    return differences(inkMask(shot, caption), inkMask(earlier, caption)) > 20;
}

// The window has painted its last controls: the mode label's text and the start button's caption.
inline bool painted(const QImage& shot)
{
    return ink(shot, modeLabel) > 10 && ink(shot, startCloseButton) > 10;
}

// The window as it first shows, whole: its controls, the picture on the square display and the
// grid on the strip; a slow paint can bring any of them last.
inline bool firstViewPainted(const QImage& shot, const QImage& cell)
{
    return painted(shot) && differences(part(shot, squareInner), squareView(cell)) == 0 &&
           shot.pixel(stripInner.topLeft() + QPoint(40, 0)) == grid && ink(shot, xCaption(0)) > 20 &&
           ink(shot, xCaption(2)) > 20;
}

// One run of the program in a folder of its own that holds the given cell.bmp.
struct Session {
    QTemporaryDir dir; // outlives the program, which is ended first
    ProgramUnderX x;
    QImage cell;
    QImage first; // the window as it first showed

    bool launch(QSize cellSize = {420, 410}) { return launchIn(dir.path(), cellSize); }

    // As launch, with the program's current directory elsewhere; cell.bmp goes there.
    bool launchIn(const QString& workDir, QSize cellSize = {420, 410})
    {
        cell = cellPicture(cellSize);
        return writeCell(workDir, cell) && x.start(workDir) && x.waitForMainWindow() &&
               x.waitForShot([this](const QImage& s) { return firstViewPainted(s, cell); },
                             ProgramUnderX::defaultTimeoutMs, &first);
    }
    QString why() const { return x.diagnostics(); }

    // Ticks "  慢速画线" and waits until the box shows it; the shot then taken goes to *ticked.
    bool tickSlowDrawing(QImage* ticked)
    {
        x.click(centre(slowCheck));
        return x.waitForShot([this](const QImage& s) { return part(s, slowCheck) != part(first, slowCheck); },
                             ProgramUnderX::defaultTimeoutMs, ticked);
    }
};

// What every end-to-end test class starts from: a session of its own for each test function,
// ended when the function is done.
class SessionTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<Session> s_;

private slots:
    void init() { s_ = std::make_unique<Session>(); }
    void cleanup() { s_.reset(); }
};

} // namespace screen
