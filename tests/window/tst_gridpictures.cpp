// The two built-in grid pictures, pixel by pixel and byte by byte, and the strip display showing its grid.

#include "PelornFixture.h"
#include "support/TestMain.h"
#include "toolkit/Form.h"
#include "window/Pelorn.h"

#include <QFile>
#include <QtEndian>

#include <functional>
#include <memory>

using PixelRule = std::function<QRgb(int x, int y)>;
// Lets Qt's meta type system, through which a test table stores and fetches its values, carry the
// function, so that a row can bring its own drawing rule.
Q_DECLARE_METATYPE(PixelRule)

namespace {

constexpr QRgb lightGrey = 0xffdfdfdf;
// Serve as columns and rows alike. The gaps are 66, 67, 67 and 66 pixels, so no single step would
// reproduce the positions.
constexpr int squareLines[] {68, 134, 201, 268, 334};

bool onSquareLine(int v) { return std::find(std::begin(squareLines), std::end(squareLines), v) != std::end(squareLines); }

// Five vertical and five horizontal lines from 1 to 396, black where they cross, and a light
// grey last row and column.
QRgb squareGridPixel(int x, int y)
{
    // The lines stop at 396, so without this case a point such as (397, 68) would fall through to
    // black.
    if (x == 397 || y == 397)
        return lightGrey;
    const bool vertical = onSquareLine(x) && y >= 1 && y <= 396;
    const bool horizontal = onSquareLine(y) && x >= 1 && x <= 396;
    // (68, 134) lies on two lines and is black, (68, 100) lies on one and takes the grid colour.
    if (vertical && horizontal)
        return fixture::black;
    return vertical || horizontal ? fixture::gridColour : fixture::black;
}

// These three read a field at any offset, aligned or not, whatever the machine's byte order. They
// check no bounds, so fileBytes compares the size before its first header read.
quint16 word(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 dword(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
qint32 sdword(const QByteArray& b, int at) { return qFromLittleEndian<qint32>(b.constData() + at); }

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots and feeds a test from the slot of the same name ending in _data.
// The shared table is no slot, so it is not run as a test itself.
class tst_GridPictures : public QObject {
    Q_OBJECT

private slots:
    void pixels_data() { pictureTable(); }
    void pixels();
    void fileBytes_data() { pictureTable(); }
    void fileBytes();
    void stripDisplayShowsItsGrid();

private:
    static void pictureTable();
};

void tst_GridPictures::pictureTable()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<PixelRule>("rule");
    QTest::newRow("strip grid") << "strip-grid.bmp" << 396 << 124 << 147366 << PixelRule(fixture::stripGridPixel);
    QTest::newRow("square grid") << "square-grid.bmp" << 398 << 398 << 476062 << PixelRule(squareGridPixel);
}

void tst_GridPictures::pixels()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(PixelRule, rule);

    QImage expected(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            expected.setPixel(x, y, rule(x, y));

    const QImage built(":/pictures/" + name);
    QVERIFY2(!built.isNull(), "the built-in picture is missing");
    COMPARE_IMAGES(built.convertToFormat(QImage::Format_RGB32), expected);

    const QImage onDisk(QStringLiteral(QUELLOR_RESOURCES_DIR "/") + name);
    QVERIFY(!onDisk.isNull());
    COMPARE_IMAGES(onDisk.convertToFormat(QImage::Format_RGB32), expected);
}

void tst_GridPictures::fileBytes()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, fileSize);
    QFETCH(PixelRule, rule);

    const QByteArray bytes = contents(QStringLiteral(QUELLOR_RESOURCES_DIR "/") + name);
    QCOMPARE(contents(":/pictures/" + name), bytes);
    // Two unreadable files would have compared equal above, both being empty; the size rules that
    // out.
    QCOMPARE(bytes.size(), qsizetype(fileSize));

    // The integer division rounds up to a multiple of four: 398 * 3 = 1194 becomes 1196, while 396
    // * 3 = 1188 stays as it is.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(dword(bytes, 2), quint32(fileSize));
    QCOMPARE(dword(bytes, 6), 0u);
    QCOMPARE(dword(bytes, 10), 54u);            // pixel data right after the two headers
    QCOMPARE(dword(bytes, 14), 40u);            // information header
    QCOMPARE(sdword(bytes, 18), width);
    QCOMPARE(sdword(bytes, 22), height);        // positive: rows bottom-up
    QCOMPARE(word(bytes, 26), quint16(1));
    QCOMPARE(word(bytes, 28), quint16(24));
    QCOMPARE(dword(bytes, 30), 0u);             // no compression
    QCOMPARE(dword(bytes, 34), quint32(rowBytes * height));
    QCOMPARE(sdword(bytes, 38), 3780);
    QCOMPARE(sdword(bytes, 42), 3780);
    QCOMPARE(dword(bytes, 46), 0u);             // no colour table
    QCOMPARE(dword(bytes, 50), 0u);
    QCOMPARE(54 + rowBytes * height, fileSize);

    // Bottom-up rows of blue, green, red, each filled with zero bytes to a multiple of four.
    for (int y = 0; y < height; ++y) {
        // Picture row 0 is stored last: with a height of 124 it starts 123 rows after the headers.
        const char* row = bytes.constData() + 54 + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const QRgb e = rule(x, y);
            // Plain char may be signed, and a byte such as 0xdf would then be negative and never
            // equal qBlue's 0 to 255.
            const auto* p = reinterpret_cast<const uchar*>(row + 3 * x);
            if (p[0] != qBlue(e) || p[1] != qGreen(e) || p[2] != qRed(e))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3,%4,%5 (r,g,b)").arg(x).arg(y).arg(p[2]).arg(p[1]).arg(p[0])));
        }
        // Only the square grid has such bytes, two in a row (1194 and 1195); for the strip grid
        // the loop does not run.
        for (int fill = width * 3; fill < rowBytes; ++fill)
            QCOMPARE(row[fill], '\0');
    }
}

void tst_GridPictures::stripDisplayShowsItsGrid()
{
    OPEN_WINDOW(w);

    const tk::Display& strip = w.strip();
    QCOMPARE(strip.widget()->innerSize(), QSize(396, 125));
    // The grid, and in the inner area's bottom row (y = 124), below the picture, black.
    QTRY_COMPARE(fixture::firstDifference(fixture::innerScreen(strip), fixture::stripBackground()), QString());
}

QUELLOR_TEST_MAIN(tst_GridPictures)
#include "tst_gridpictures.moc"
