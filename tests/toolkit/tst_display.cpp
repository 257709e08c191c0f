#include "support/ScreenGrab.h"
#include "support/TestMain.h"

#include "toolkit/Display.h"
#include "toolkit/DisplayWidget.h"
#include "toolkit/Form.h"
#include "toolkit/FormDescription.h"
#include "toolkit/Picture.h"
#include "toolkit/RuntimeError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr tk::Color backColour = tk::rgb(0, 0, 128);
// The same colour in Qt's notation, alpha first: 0x80 is 128. Both constants have to change
// together.
constexpr QRgb backPixel = 0xff000080;
// Smaller than either drawing area, so each display has pixels over the picture, such as (20, 10),
// and others over the back colour, such as (200, 100).
const QSize pictureSize(100, 60);

// Two displays of their own, apart from the program's window: "Kept" keeps its image and is as big
// as the square display, "Strip" does not and is as big as the strip display.
const tk::ControlDescription controls[] = {
    {.kind = tk::ControlKind::PictureBox, .name = "Kept", .left = 300, .top = 300, .width = 6000, .height = 6000,
     .backColor = backColour, .tabIndex = 0, .persistentImage = true},
    {.kind = tk::ControlKind::PictureBox, .name = "Strip", .left = 6600, .top = 300, .width = 6000, .height = 1935,
     .backColor = backColour, .tabIndex = 1, .persistentImage = false},
};

const tk::FormDescription description{
    .name = "Probe",
    .caption = "Probe",
    .backColor = tk::rgb(255, 192, 192),
    .font = {.family = "宋体", .points = 9},
    .width = 12900,
    .height = 6600,
    .controls = controls,
};

// Red 200 throughout, so no pixel of it matches a plotted colour or the back colour.
QImage pattern(QSize size)
{
    // Green and blue follow the position, wrapping at 256 (column 300 gets 300 - 256 = 44), so a
    // picture drawn shifted or scaled does not match.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(200, x % 256, y % 256));
    return image;
}

// What a display holds with nothing plotted: the back colour, the picture over it from the top left.
QImage background(QSize inner, const QImage& picture)
{
    QImage image(inner, QImage::Format_RGB32);
    image.fill(backPixel);
    // The smaller of the two sizes bounds each loop: a larger picture is cut off, and a smaller
    // one leaves back colour to its right and below.
    for (int y = 0; y < std::min(inner.height(), picture.height()); ++y)
        for (int x = 0; x < std::min(inner.width(), picture.width()); ++x)
            image.setPixel(x, y, picture.pixel(x, y));
    return image;
}

QRect innerRect(const tk::DisplayWidget* w)
{
    return {QPoint(tk::DisplayWidget::border, tk::DisplayWidget::border), w->innerSize()};
}

QImage innerScreen(const tk::DisplayWidget* w) { return screenOf(w, innerRect(w)); }

QRgb screenPixel(const tk::DisplayWidget* w, QPoint p)
{
    return screenOf(w, QRect(p + innerRect(w).topLeft(), QSize(1, 1))).pixel(0, 0);
}

QRgb imagePixel(const tk::Display& d, QPoint p) { return d.image().image().pixel(p); }

// Aims near the middle of the pixel, away from rounding at its edges: pixel 20 covers twips 300 to
// 315 and gets 307.
float twipsOf(int pixel) { return float(pixel * 15 + 7); }

void plotAt(tk::Display& d, QPoint pixel, tk::Color colour) { d.plot(twipsOf(pixel.x()), twipsOf(pixel.y()), colour); }

// Stays inside one handler: plots for the given time without returning to the event loop.
void plotFor(tk::Display& d, qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    // Runs along rows 110 to 119 and starts over, clear of the points that persistentImage checks,
    // the lower of which is in row 100; i = 800 gives (8, 112). Row 119 still fits the strip's 125
    // rows.
    for (int i = 0; !clock.hasExpired(ms); ++i)
        plotAt(d, QPoint(i % 396, 110 + i / 396 % 10), tk::rgb(255, 0, 255));
}

enum class Expect { Point, Background, Either };

} // namespace

Q_DECLARE_METATYPE(Expect)

class TestDisplay : public QObject {
    Q_OBJECT

    std::unique_ptr<tk::Form> form_;

    tk::Display& kept() const { return form_->display("Kept"); }
    tk::Display& strip() const { return form_->display("Strip"); }

private slots:
    void init()
    {
        form_ = std::make_unique<tk::Form>(description);
        const tk::Picture picture(pattern(pictureSize));
        kept().setPicture(picture);
        strip().setPicture(picture);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_->widget()));
        // Both displays must show their picture before a test starts: a first paint that came
        // later could wipe points drawn straight to the screen. The literals follow from the
        // description: 6000 twips / 15 = 400 pixels, less a 2-pixel border on each side, is 396;
        // 1935 / 15 = 129 gives 125.
        QTRY_COMPARE(innerScreen(kept().widget()), background({396, 396}, pattern(pictureSize)));
        QTRY_COMPARE(innerScreen(strip().widget()), background({396, 125}, pattern(pictureSize)));
    }

    void cleanup() { form_.reset(); }

    void persistentImage_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<Expect>("screenA");
        QTest::addColumn<Expect>("imageA");
        QTest::addColumn<Expect>("screenB");
        QTest::addColumn<Expect>("imageB");
        QTest::addColumn<bool>("screenIsImage");

        constexpr auto P = Expect::Point, G = Expect::Background, E = Expect::Either;
        auto steps = [](const char* s) { return QString::fromLatin1(s).split(' '); };

        QTest::newRow("on: a point goes into the image, not yet to the screen")
            << true << steps("plotA plotB") << G << P << G << P << false;
        QTest::newRow("on: the point shows once the event ends")
            << true << steps("plotA plotB event") << P << P << P << P << true;
        QTest::newRow("on: a refresh shows it before returning")
            << true << steps("plotA plotB refresh") << P << P << P << P << true;
        QTest::newRow("on: clear resets the image at once")
            << true << steps("plotA plotB event clear") << E << G << E << G << false;
        QTest::newRow("on: the cleared image shows after the event")
            << true << steps("plotA plotB event clear event") << G << G << G << G << true;
        QTest::newRow("on: a refresh after clear shows the background")
            << true << steps("plotA plotB refresh clear refresh") << G << G << G << G << true;

        QTest::newRow("off: a point shows while the handler is still busy, and is not kept")
            << false << steps("plotA plotB work") << P << G << P << G << false;
        QTest::newRow("off: the point shows after the event, and is not kept")
            << false << steps("plotA plotB event") << P << G << P << G << false;
        QTest::newRow("off: a refresh erases shown points")
            << false << steps("plotA plotB event refresh") << G << G << G << G << true;
        QTest::newRow("off: a refresh before the event ends erases them for good")
            << false << steps("plotA plotB refresh event") << G << G << G << G << true;
        QTest::newRow("off: a second refresh erases what came after the first")
            << false << steps("plotA event refresh event plotB event refresh") << G << G << G << G << true;
        QTest::newRow("off: a refresh erases the points a new size kept")
            << false << steps("plotA plotB event grow event refresh") << G << G << G << G << true;
        QTest::newRow("off: clear erases shown points")
            << false << steps("plotA plotB event clear event") << G << G << G << G << true;

        QTest::newRow("switching off keeps what is shown")
            << true << steps("plotA plotB event off event") << P << E << P << E << false;
        QTest::newRow("switching off keeps what is shown when the window repaints")
            << true << steps("plotA plotB event off repaint event") << P << E << P << E << false;
        QTest::newRow("switching off, a refresh shows only the background")
            << true << steps("plotA plotB event off refresh") << G << E << G << E << false;
        QTest::newRow("switching on, a refresh shows the image and drops the unkept point")
            << true << steps("plotA event off plotB event on refresh") << E << E << G << G << true;
        QTest::newRow("starting off, switching on and refreshing shows the image")
            << false << steps("plotA plotB event on refresh") << G << G << G << G << true;
    }

    // A over the back colour, B over the picture; "work" keeps the handler busy plotting elsewhere;
    // "repaint" is the window's own, as when it is uncovered; "grow" widens the display.
    void persistentImage()
    {
        QFETCH(bool, on);
        QFETCH(QStringList, steps);
        QFETCH(Expect, screenA);
        QFETCH(Expect, imageA);
        QFETCH(Expect, screenB);
        QFETCH(Expect, imageB);
        QFETCH(bool, screenIsImage);

        tk::Display& d = on ? kept() : strip();
        QCOMPARE(d.persistentImage(), on);
        const QPoint a(200, 100), b(20, 10);
        constexpr QRgb aPixel = 0xff00ff00, bPixel = 0xffffffff;

        for (const QString& step : steps) {
            if (step == "plotA")
                plotAt(d, a, tk::rgb(0, 255, 0));
            else if (step == "plotB")
                plotAt(d, b, tk::rgb(255, 255, 255));
            else if (step == "work")
                plotFor(d, 100);
            else if (step == "event")
                QCoreApplication::processEvents();
            else if (step == "repaint")
                d.widget()->update();
            else if (step == "refresh")
                d.refresh();
            else if (step == "clear")
                d.clear();
            else if (step == "grow")
                d.setWidth(d.width() + 150);
            else if (step == "on")
                d.setPersistentImage(true);
            else if (step == "off")
                d.setPersistentImage(false);
            else
                QFAIL(qPrintable("unknown step " + step));
        }

        const QImage empty = background(d.widget()->innerSize(), pattern(pictureSize));
        auto want = [&](Expect expect, QRgb point, QPoint p) -> std::optional<QRgb> {
            if (expect == Expect::Either)
                return std::nullopt;
            return expect == Expect::Point ? point : empty.pixel(p);
        };
        // After a handler's end the screen may take a moment; within a handler it must be there now.
        const bool afterEvent = steps.last() == "event";
        if (const auto w = want(screenA, aPixel, a)) {
            if (afterEvent)
                QTRY_COMPARE(screenPixel(d.widget(), a), *w);
            QCOMPARE(screenPixel(d.widget(), a), *w);
        }
        if (const auto w = want(screenB, bPixel, b)) {
            if (afterEvent)
                QTRY_COMPARE(screenPixel(d.widget(), b), *w);
            QCOMPARE(screenPixel(d.widget(), b), *w);
        }
        if (const auto w = want(imageA, aPixel, a))
            QCOMPARE(imagePixel(d, a), *w);
        if (const auto w = want(imageB, bPixel, b))
            QCOMPARE(imagePixel(d, b), *w);
        if (screenIsImage) {
            if (afterEvent)
                QTRY_COMPARE(innerScreen(d.widget()), d.image().image());
            else
                QCOMPARE(innerScreen(d.widget()), d.image().image());
        }
    }

    void flushDuringLongHandler_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("shownBeforeEnd");
        QTest::newRow("off: earlier points reach the screen") << false << true;
        QTest::newRow("on: they wait for the handler's end") << true << false;
    }

    // One handler that plots for a while without returning to the event loop.
    void flushDuringLongHandler()
    {
        QFETCH(bool, on);
        QFETCH(bool, shownBeforeEnd);

        tk::Display& d = kept();
        d.setPersistentImage(on);
        // Both lie over the back colour, right of the 100-pixel picture, so backPixel is what the
        // screen shows until they arrive.
        const QPoint first(150, 80), early(300, 90);
        QElapsedTimer clock;
        clock.start();
        plotAt(d, first, tk::rgb(0, 255, 0));
        bool earlyPlotted = false;
        for (int i = 0; !clock.hasExpired(100); ++i) {
            // The second point comes about 30 ms into the handler, so the test shows that points
            // reach the screen repeatedly, not just once at the start. About 70 ms remain to bring
            // it there.
            if (!earlyPlotted && clock.elapsed() >= 30) {
                plotAt(d, early, tk::rgb(0, 255, 0));
                earlyPlotted = true;
            }
            plotAt(d, QPoint(i % 396, 110 + i / 396 % 10), tk::rgb(255, 0, 255));
        }
        QVERIFY(earlyPlotted);

        const QRgb expected = shownBeforeEnd ? 0xff00ff00 : backPixel;
        // Compared without waiting, since a wait would run the event loop, which counts as the
        // handler's end.
        QCOMPARE(screenPixel(d.widget(), first), expected);
        QCOMPARE(screenPixel(d.widget(), early), expected);

        QTRY_COMPARE(screenPixel(d.widget(), first), 0xff00ff00);
        QTRY_COMPARE(screenPixel(d.widget(), early), 0xff00ff00);
    }

    void plotAtEdges_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<QPoint>("pixel");   // (-1, -1): clipped

        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        const QPoint none(-1, -1);
        QTest::newRow("origin") << "Kept" << 0.0f << 0.0f << QPoint(0, 0);
        QTest::newRow("minus zero is the origin") << "Kept" << -0.0f << -0.0f << QPoint(0, 0);
        // Twips are divided by 15 and rounded down: 14.99 stays in pixel 0, 15 begins pixel 1,
        // 5939.99 is in 395, the last one, and 5940 / 15 = 396 is outside.
        QTest::newRow("just short of one pixel") << "Kept" << 14.99f << 14.99f << QPoint(0, 0);
        QTest::newRow("a whole pixel in") << "Kept" << 15.0f << 30.0f << QPoint(1, 2);
        QTest::newRow("last pixel") << "Kept" << 5939.99f << 5939.99f << QPoint(395, 395);
        QTest::newRow("right edge clipped") << "Kept" << 5940.0f << 100.0f << none;
        QTest::newRow("bottom edge clipped") << "Kept" << 100.0f << 5940.0f << none;
        // Cutting off the fraction would turn -0.01 / 15 into pixel 0, and the point would appear
        // on the left edge; it has to count as negative.
        QTest::newRow("just left of the area") << "Kept" << -0.01f << 100.0f << none;
        QTest::newRow("above the area") << "Kept" << 100.0f << -15.0f << none;
        QTest::newRow("huge") << "Kept" << 1e30f << 1e30f << none;
        QTest::newRow("huge negative") << "Kept" << -1e30f << 100.0f << none;
        // 4.0e10 / 15 is about 2.7e9, more than a 32-bit int holds, so the range must be checked
        // before the conversion. The NaN rows need care of their own: ordered comparisons with NaN
        // are false, so a test for being outside would let it through.
        QTest::newRow("beyond a 32-bit pixel count") << "Kept" << 100.0f << 4.0e10f << none;
        QTest::newRow("infinite") << "Kept" << inf << -inf << none;
        QTest::newRow("x NaN") << "Kept" << nan << 100.0f << none;
        QTest::newRow("y NaN") << "Kept" << 100.0f << nan << none;
        QTest::newRow("strip: last row") << "Strip" << 5939.99f << 1874.99f << QPoint(395, 124);
        QTest::newRow("strip: bottom edge clipped") << "Strip" << 0.0f << 1875.0f << none;
        QTest::newRow("strip: a time step past the width") << "Strip" << 7200.0f << 900.0f << none;
    }

    void plotAtEdges()
    {
        QFETCH(QString, display);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(QPoint, pixel);

        tk::Display& d = form_->display(display.toStdString());
        d.setPersistentImage(true);
        const QImage before = d.image().image();
        d.plot(x, y, tk::rgb(0, 255, 0));

        const QImage after = d.image().image();
        QCOMPARE(after.size(), before.size());
        // Collects every changed pixel, so a clipped point that wraps to another row, or one drawn
        // larger than a pixel, fails too.
        QList<QPoint> changed;
        for (int py = 0; py < after.height(); ++py)
            for (int px = 0; px < after.width(); ++px)
                if (after.pixel(px, py) != before.pixel(px, py))
                    changed.append(QPoint(px, py));
        if (pixel == QPoint(-1, -1)) {
            QCOMPARE(changed, QList<QPoint>());
        } else {
            QCOMPARE(changed, QList<QPoint>{pixel});
            QCOMPARE(after.pixel(pixel), 0xff00ff00);
        }
        d.refresh();
        QCOMPARE(innerScreen(d.widget()), after);
    }

    void picture_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("inner");

        QTest::newRow("larger than the area: clipped") << "Kept" << QSize(500, 450) << QSize(396, 396);
        QTest::newRow("the area's size") << "Kept" << QSize(396, 396) << QSize(396, 396);
        QTest::newRow("smaller: the back colour shows around it") << "Kept" << QSize(100, 60) << QSize(396, 396);
        QTest::newRow("one pixel") << "Kept" << QSize(1, 1) << QSize(396, 396);
        QTest::newRow("wider than tall, on the strip") << "Strip" << QSize(500, 450) << QSize(396, 125);
        // Cut and padded at once: rows 125 to 199 of the picture fall away, and columns 40 to 395
        // show the back colour.
        QTest::newRow("narrow, on the strip") << "Strip" << QSize(40, 200) << QSize(396, 125);
    }

    void picture()
    {
        QFETCH(QString, display);
        QFETCH(QSize, size);
        QFETCH(QSize, inner);

        tk::Display& d = form_->display(display.toStdString());
        d.setPersistentImage(true);
        d.setPicture(tk::Picture(pattern(size)));

        const QImage expected = background(inner, pattern(size));
        QCOMPARE(d.image().image().size(), inner);
        QCOMPARE(d.image().image(), expected);
        QTRY_COMPARE(innerScreen(d.widget()), expected);
    }

    void pictureReadWhenFirstNeeded_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("reads");
        QTest::newRow("another picture in its place first: never read") << "replace" << 0;
        QTest::newRow("painted: read once") << "event" << 1;
        QTest::newRow("plotted on before its paint: read first, the point over it") << "plot" << 1;
    }

    void pictureReadWhenFirstNeeded()
    {
        QFETCH(QString, then);
        QFETCH(int, reads);

        tk::Display& d = kept();
        d.setPersistentImage(true);
        int read = 0;
        d.widget()->setPicture([&read] {
            ++read;
            return pattern(QSize(50, 40));
        });
        QCOMPARE(read, 0);
        const QImage replacement = pattern(QSize(30, 20)).mirrored();
        QImage expected = background({396, 396}, pattern(QSize(50, 40)));
        if (then == "replace") {
            d.setPicture(tk::Picture(replacement));
            expected = background({396, 396}, replacement);
        } else if (then == "plot") {
            plotAt(d, QPoint(10, 10), tk::rgb(0, 255, 0));
            expected.setPixel(10, 10, 0xff00ff00);
        }
        QCoreApplication::processEvents();
        QCOMPARE(d.image().image(), expected);
        QTRY_COMPARE(innerScreen(d.widget()), expected);
        QCOMPARE(read, reads);
    }

    void drawMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("copy pen") << 13 << true;
        QTest::newRow("blackness") << 1 << false;
        QTest::newRow("xor pen") << 7 << false;
        QTest::newRow("not copy pen") << 4 << false;
        QTest::newRow("whiteness") << 16 << false;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("negative") << -13 << false;
    }

    void drawMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, accepted);

        tk::Display& d = kept();
        QCOMPARE(d.drawMode(), 13);
        if (accepted)
            d.setDrawMode(mode);
        else
            QVERIFY_THROWS_EXCEPTION(tk::RuntimeError, d.setDrawMode(mode));
        // A rejected mode must leave the old one in force, so the points below are drawn the same
        // way in every row.
        QCOMPARE(d.drawMode(), 13);

        // Copy pen: the pixel takes the point's colour, over the picture as over the back colour.
        plotAt(d, QPoint(5, 5), tk::rgb(10, 20, 30));
        plotAt(d, QPoint(200, 200), tk::rgb(10, 20, 30));
        QCOMPARE(imagePixel(d, QPoint(5, 5)), qRgb(10, 20, 30));
        QCOMPARE(imagePixel(d, QPoint(200, 200)), qRgb(10, 20, 30));
    }

    void outerSize()
    {
        tk::Display& d = kept();
        QCOMPARE(d.left(), 300.0f);
        QCOMPARE(d.top(), 300.0f);
        QCOMPARE(d.width(), 6000.0f);
        QCOMPARE(d.height(), 6000.0f);

        // None of these is a whole number of pixels, 4567.5 / 15 being 304.5 for one, yet each
        // must read back exactly: the display has to keep the twips, not derive them from the
        // widget's whole-pixel geometry.
        d.setWidth(4567.5f);
        d.setHeight(1234.25f);
        d.setTop(301.75f);
        d.setLeft(299.5f);
        QCOMPARE(d.width(), 4567.5f);
        QCOMPARE(d.height(), 1234.25f);
        QCOMPARE(d.top(), 301.75f);
        QCOMPARE(d.left(), 299.5f);

        // Back at the old values, the widget and its image must have exactly the first geometry
        // again: 300 / 15 = 20, 6000 / 15 = 400, and 396 inside the border. Rounding on the way
        // must leave no trace.
        d.setTop(300.0f);
        d.setLeft(300.0f);
        d.setHeight(6000.0f);
        d.setWidth(6000.0f);
        QCOMPARE(d.left(), 300.0f);
        QCOMPARE(d.top(), 300.0f);
        QCOMPARE(d.width(), 6000.0f);
        QCOMPARE(d.height(), 6000.0f);
        QCOMPARE(d.widget()->geometry(), QRect(20, 20, 400, 400));
        QCOMPARE(d.image().image().size(), QSize(396, 396));
    }
};

QUELLOR_TEST_MAIN(TestDisplay)
#include "tst_display.moc"
