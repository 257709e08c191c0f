// Reading and writing picture files: BMP round trips, names used unchanged, and errors that name
// the file's full path and say what is wrong, without leaving or damaging files.

#include "support/TestMain.h"
#include "support/WriteLock.h"
#include "toolkit/Picture.h"
#include "toolkit/PictureFile.h"
#include "toolkit/FileSystemName.h"
#include "toolkit/RuntimeError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Make = std::function<bool(const QString&)>;

// Odd width, so every BMP row carries padding; no two neighbouring pixels alike.
QImage sample()
{
    // Seven pixels of three bytes take 21 bytes, padded to 24 in a 24-bit BMP row, so a reader or
    // writer that forgets the padding shifts each later row.
    QImage image(7, 5, QImage::Format_RGB32);
    // At this size the largest channel values are 222, 212 and 182, so the masks change nothing
    // here; they keep the channels in range if the picture grows.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 37 & 0xff, y * 53 & 0xff, (x * 11 + y * 29) & 0xff));
    return image;
}

// Encodes with Qt's own BMP writer rather than tk::savePicture, so test input does not depend on
// the code under test. The result is empty if the image cannot be encoded.
QByteArray bmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Creates the file or replaces its content. A short write counts as failure, so callers can wrap
// the call in QVERIFY as a setup step.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file both give an empty array, so a comparison means
// something only against content known not to be empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    // Hidden and System bring in dot files, pipes and broken links, so leftovers of those kinds
    // show up too. Sorting by name lets two listings be compared directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A BMP header of 24 bits a pixel whose size fields say width x height, with no pixels after it.
QByteArray bmpHeader(qint32 width, qint32 height)
{
    // 14 bytes of file header and 40 of info header. Fields not set below stay zero, among them
    // the compression field at 30, which means uncompressed.
    QByteArray bytes(54, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bytes.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Rounds a row up to a multiple of four bytes: width 7 gives 21 + 3 = 24. The sum is done in
    // 64 bits because 200000 x 200000 needs 120,000,000,000 bytes; the 32-bit size fields then
    // keep only the low half of that.
    const quint64 rowBytes = (quint64(width) * 3 + 3) / 4 * 4;
    put32(2, quint32(54 + rowBytes * quint64(height)));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, quint32(rowBytes * quint64(height)));
    return bytes;
}

// A whole BMP of the given size and depth whose pixels are all zero, as a sparse file.
bool writeBlankBmp(const QString& path, qint32 width, qint32 height, int bitsPerPixel)
{
    // Four bytes for each of the 2^bits palette colours: 1024 at 8 bits, 64 at 4 bits, and no
    // palette at 24.
    const int paletteBytes = bitsPerPixel <= 8 ? 4 << bitsPerPixel : 0;
    QByteArray head = bmpHeader(width, height);
    // The row length depends on the depth, rounded up to whole 32-bit words: 5000 pixels take 5000
    // bytes at 8 bits and 15000 at 24. bmpHeader assumes 24 bits, so pixel offset, depth and image
    // size are overwritten below.
    const quint64 rowBytes = (quint64(width) * bitsPerPixel + 31) / 32 * 4;
    qToLittleEndian<quint32>(quint32(54 + paletteBytes), head.data() + 10);
    qToLittleEndian<quint16>(quint16(bitsPerPixel), head.data() + 28);
    qToLittleEndian<quint32>(quint32(rowBytes * quint64(height)), head.data() + 34);
    head += QByteArray(paletteBytes, '\0');
    QFile file(path);
    // Growing the file by resize gives pixels that read as zero without writing them, so
    // 75,000,000 bytes of picture cost little time or disk space where the file system supports
    // holes.
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() &&
           file.resize(head.size() + qint64(rowBytes) * height);
}

// An 8-bit or 4-bit run-length BMP of 4 x 2 pixels, header and palette, then the given stream.
QByteArray runLengthBmp(int bitsPerPixel, const QByteArray& stream)
{
    // Works for the two depths that BMP run-length coding has: 64 bytes of palette at 4 bits, 1024
    // at 8. The stream is appended as given, so a caller can hand in a damaged one under a
    // consistent header.
    const int paletteBytes = 4 << bitsPerPixel;
    QByteArray bytes = bmpHeader(4, 2);
    qToLittleEndian<quint32>(quint32(54 + paletteBytes + stream.size()), bytes.data() + 2);
    qToLittleEndian<quint32>(quint32(54 + paletteBytes), bytes.data() + 10);
    qToLittleEndian<quint16>(quint16(bitsPerPixel), bytes.data() + 28);
    // The compression field: 1 is run-length 8, 2 is run-length 4. It must agree with the depth
    // set above.
    qToLittleEndian<quint32>(bitsPerPixel == 8 ? 1 : 2, bytes.data() + 30);
    qToLittleEndian<quint32>(quint32(stream.size()), bytes.data() + 34);
    // Entries are stored as blue, green, red and a reserved byte, so byte 4 is the blue of entry
    // 1; all other colours are black.
    QByteArray palette(paletteBytes, '\0');
    palette[4] = char(0xff);   // colour 1 blue
    return bytes + palette + stream;
}

// The old 12-byte header: 16-bit width and height, a palette of three-byte entries.
QByteArray oldHeaderBmp(quint16 width, quint16 height, int pixelBytes)
{
    // 14 bytes of file header and 12 of the old info header. At 24 bits no palette follows, so the
    // pixels start at 26. The caller chooses pixelBytes apart from width and height, which lets
    // the file hold less than it claims.
    QByteArray bytes(26, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    qToLittleEndian<quint32>(quint32(26 + pixelBytes), bytes.data() + 2);
    qToLittleEndian<quint32>(26, bytes.data() + 10);
    qToLittleEndian<quint32>(12, bytes.data() + 14);
    qToLittleEndian<quint16>(width, bytes.data() + 18);
    qToLittleEndian<quint16>(height, bytes.data() + 20);
    qToLittleEndian<quint16>(1, bytes.data() + 22);
    qToLittleEndian<quint16>(24, bytes.data() + 24);
    return bytes + QByteArray(pixelBytes, '\x40');
}

} // namespace

// Qt Test runs each private slot, once per row where a slot of the same name ending in _data
// supplies rows. The tests share no members, and each works in a temporary folder of its own. Some
// change state of the whole process (current folder, resource limits, a signal handler); they put
// it back before their checks, because a failing QVERIFY or QCOMPARE returns from the function at
// once.
class TestPictureFile : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsEveryPixel();
    void savesBmpUnderExactlyTheName_data();
    void savesBmpUnderExactlyTheName();
    void loadFailureNamesFileAndReason_data();
    void loadFailureNamesFileAndReason();
    void relativeNameIsReportedInFull();
    void pictureThatCannotBeMadeReadyIsRefused_data();
    void pictureThatCannotBeMadeReadyIsRefused();
    void namesInLegacyBytesLoadAndSave();
    void saveFailureNamesFileAndReason_data();
    void saveFailureNamesFileAndReason();
    void saveIntoReadOnlyFolderFails();
    void failedSaveLeavesExistingFileWhole_data();
    void failedSaveLeavesExistingFileWhole();
    void writableFileInLockedFolderIsWrittenInPlace();
    void saveThroughALinkKeepsTheLink();
};

void TestPictureFile::roundTripKeepsEveryPixel()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("figure.bmp"));
    const tk::Picture original(sample());

    tk::savePicture(original, path.toStdString());
    const tk::Picture loaded = tk::loadPicture(path.toStdString());

    QCOMPARE(loaded.width(), original.width());
    QCOMPARE(loaded.height(), original.height());
    // Goes through both tk calls, so it shows that they agree with each other;
    // savesBmpUnderExactlyTheName checks the written bytes with Qt's reader.
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            QCOMPARE(loaded.pixel(x, y), original.pixel(x, y));
}

void TestPictureFile::savesBmpUnderExactlyTheName_data()
{
    // The rows cover names that might tempt a writer to add or obey an extension. The last one is
    // 255 bytes long, the usual limit for one name on Linux, so a temporary name made by adding a
    // suffix to it would be refused.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");
    QTest::newRow("no extension") << "figure" << false;
    QTest::newRow("another extension") << "figure.png" << false;
    QTest::newRow("Chinese name") << "图形" << false;
    // The companion file written beside it has a short name of its own.
    QTest::newRow("the longest name the folder takes, replacing a file") << QString(255, QLatin1Char('f')) << true;
}

void TestPictureFile::savesBmpUnderExactlyTheName()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (existing)
        QVERIFY(writeFile(dir.filePath(name), "old"));

    tk::savePicture(tk::Picture(sample()), dir.filePath(name).toStdString());

    // One entry with exactly this name shows that no extension was added and that no companion
    // file stayed behind.
    QCOMPARE(entries(dir.path()), QStringList {name});
    const QByteArray bytes = readFile(dir.filePath(name));
    QVERIFY(bytes.startsWith("BM"));
    QImage back;
    // Naming the format keeps the file name out of the decision: "figure.png" must hold BMP data
    // as well. The conversion below matters because QImage's comparison also requires equal
    // formats.
    QVERIFY(back.loadFromData(bytes, "BMP"));
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), sample());
}

void TestPictureFile::loadFailureNamesFileAndReason_data()
{
    // Each row carries a function that builds the bad file, since the temporary folder does not
    // exist yet when the rows are made. The test calls it with the final path.
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("reason");

    const QByteArray valid = bmpBytes(sample());
    const QString notAPicture = QStringLiteral("不是可以读取的图片");
    const QString cutOff = QStringLiteral("截断");
    const auto bytes = [](const QByteArray& content) { return Make([content](const QString& p) { return writeFile(p, content); }); };

    QTest::newRow("missing file") << Make([](const QString&) { return true; }) << "找不到文件";
    QTest::newRow("empty file") << bytes({}) << "文件是空的";
    // 30 bytes end inside the 54 bytes of headers, while half of the file in the next row ends
    // among the pixels. The first must be reported as no picture, the second as cut off.
    QTest::newRow("truncated BMP header") << bytes(valid.left(30)) << notAPicture;
    QTest::newRow("BMP cut off in its pixels") << bytes(valid.left(valid.size() / 2)) << cutOff;
    QTest::newRow("text file") << bytes("Lissajous figures\n") << notAPicture;
    QTest::newRow("folder named cell.bmp") << Make([](const QString& p) { return QDir().mkdir(p); }) << "文件夹";
    QTest::newRow("header claims 200000 x 200000 pixels, holds none") << bytes(bmpHeader(200000, 200000)) << cutOff;
    // 6,442,450,944 bytes a row times 2,147,483,647 rows is about 1.38e19, beyond the signed
    // 64-bit maximum of about 9.2e18. A size check that multiplies in qint64 would overflow here.
    QTest::newRow("header claims more pixels than a size can count")
        << bytes(bmpHeader(0x7fffffff, 0x7fffffff)) << cutOff;

    // An 8 x 8 picture needs 8 rows of 24 bytes, 192 in all; the file has 48, which is two rows.
    QTest::newRow("old 12-byte header, a quarter of its pixels") << bytes(oldHeaderBmp(8, 8, 8 * 8 * 3 / 4)) << cutOff;
    // 04 01 is a run of four pixels of colour 1 and 00 00 ends the row. Both rows are therefore
    // complete, and only the closing 00 01 is absent.
    QTest::newRow("run-length 8 without its end mark")
        << bytes(runLengthBmp(8, QByteArray::fromHex("0401" "0000" "0401"))) << cutOff;
    // 00 08 announces eight literal pixels, which take four bytes at 4 bits each, but only the
    // single byte 11 follows.
    QTest::newRow("run-length 4 whose pixels run past the file's end")
        << bytes(runLengthBmp(4, QByteArray::fromHex("0401" "0000" "000811"))) << cutOff;
    // Only the pixel offset at byte 10 changes; the rest stays valid, so the expected reason can
    // come from nothing else.
    QByteArray atZero = valid;
    qToLittleEndian<quint32>(0, atZero.data() + 10);
    QTest::newRow("pixels said to start at 0, inside the headers") << bytes(atZero) << "文件头之内";

    // A plain blocking open of a pipe without a writer waits forever, and /dev/zero in the next
    // row never ends. A loader that stops checking the file type would hang here rather than fail
    // with a wrong message.
    QTest::newRow("a pipe") << Make([](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; })
                            << "不是普通文件";
    QTest::newRow("a link to an endless device")
        << Make([](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); }) << "不是普通文件";
    // The two links point at each other, so resolving the path never reaches a file.
    QTest::newRow("a loop of links")
        << Make([](const QString& p) { return QFile::link(p + QStringLiteral(".b"), p) && QFile::link(p, p + QStringLiteral(".b")); })
        << "符号链接的层次太多";
    // The file holds all its pixels, so it cannot be refused as cut off. At four bytes a pixel the
    // picture takes 134,560,000 bytes, and the message must state the dimensions.
    QTest::newRow("a whole 24-bit picture above the reader's limit")
        << Make([](const QString& p) { return writeBlankBmp(p, 5800, 5800, 24); }) << "太大：5800 × 5800 像素";
}

void TestPictureFile::loadFailureNamesFileAndReason()
{
    QFETCH(Make, make);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cell.bmp"));
    QVERIFY(make(path));

    try {
        const tk::Picture picture = tk::loadPicture(path.toStdString());
        QFAIL(qPrintable(QStringLiteral("loaded a %1 x %2 picture").arg(picture.width()).arg(picture.height())));
    } catch (const tk::RuntimeError& error) {
        const QString message = QString::fromStdString(error.what());
        // The full-width colon right after the absolute path shows that the path is given to its
        // end and that the reason follows it.
        QVERIFY2(message.contains(QFileInfo(path).absoluteFilePath() + QStringLiteral("：")), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(!error.cancelled());
    }
}

void TestPictureFile::relativeNameIsReportedInFull()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QString message;
    try {
        tk::loadPicture("cell.bmp");
    } catch (const tk::RuntimeError& error) {
        message = QString::fromStdString(error.what());
    }
    // Restored before the checks, which may return early, and before the temporary folder that is
    // now current gets deleted. If nothing was thrown, the message is still empty and both checks
    // fail.
    QDir::setCurrent(before);
    QVERIFY2(message.contains(QDir(dir.path()).absoluteFilePath(QStringLiteral("cell.bmp"))), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("找不到文件")), qPrintable(message));
}

void TestPictureFile::pictureThatCannotBeMadeReadyIsRefused_data()
{
    QTest::addColumn<int>("bitsPerPixel");
    // Read at 25 MB, made four times larger for the displays.
    QTest::newRow("memory to read it, not to convert it") << 8;
    // A 24-bit file is decoded at four bytes a pixel: 5000 x 5000 x 4 = 100,000,000 bytes, more
    // than the 62,914,560 the test leaves free. The 8-bit row needs 25,000,000 to read and meets
    // the limit only at the conversion.
    QTest::newRow("no memory to read it") << 24;
}

// With memory for a 60 MB picture to spare, a 5000 x 5000 one fails with a reason rather than
// as a null picture or as "not a picture".
void TestPictureFile::pictureThatCannotBeMadeReadyIsRefused()
{
    QFETCH(int, bitsPerPixel);
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves address space of its own");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cell.bmp"));
    QVERIFY(writeBlankBmp(path, 5000, 5000, bitsPerPixel));

    QFile status(QStringLiteral("/proc/self/status"));
    QVERIFY(status.open(QIODevice::ReadOnly));
    qint64 usedKiB = 0;
    // The line reads "VmSize:", blanks, a number and "kB". Dropping the seven characters of the
    // label and trimming leaves the number as the first word.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            usedKiB = line.mid(7).trimmed().split(' ').front().toLongLong();
    // Zero means the line was not found; the limit below would then lie under what the process
    // already uses.
    QVERIFY(usedKiB > 0);
    rlimit previous {};
    QCOMPARE(getrlimit(RLIMIT_AS, &previous), 0);
    rlimit tight = previous;
    // The limit counts address space, not memory in use, hence VmSize as the base. Only the soft
    // limit is lowered, so the process may raise it again without privileges.
    tight.rlim_cur = rlim_t(usedKiB * 1024 + 60 * 1024 * 1024);
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
    QString message;
    try {
        tk::loadPicture(path.toStdString());
    } catch (const tk::RuntimeError& error) {
        message = QString::fromStdString(error.what());
    }
    // Lifted before the checks, because building their messages needs memory and an early return
    // would leave later tests under the limit.
    setrlimit(RLIMIT_AS, &previous);
    QVERIFY2(message.contains(QStringLiteral("内存不足")), qPrintable(message));
    QVERIFY2(message.contains(path), qPrintable(message));
}

// A folder named on a legacy GBK system: "测试" in GBK is no UTF-8, and Qt's strings cannot hold it.
void TestPictureFile::namesInLegacyBytesLoadAndSave()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name stays a std::string of raw bytes all the way, and the folder is made with ::mkdir,
    // because a detour through QString would lose these four bytes.
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/\xb2\xe2\xca\xd4";
    QVERIFY(::mkdir(folder.c_str(), 0700) == 0);
    const std::string name = folder + "/cell.bmp";
    // QTemporaryDir cannot name the folder to remove it.
    const auto removeFolder = qScopeGuard([&] {
        ::unlink(name.c_str());
        ::rmdir(folder.c_str());
    });

    tk::savePicture(tk::Picture(sample()), name);
    QCOMPARE(tk::loadPicture(name).image(), sample());

    // The dialog hands back Qt's text for the path; the bytes behind it are found on disk, the
    // new file's name is encoded.
    QCOMPARE(tk::FileSystemName::fromQt(QFile::decodeName(QByteArray::fromStdString(folder + "/new figure"))),
             folder + "/new figure");
    // decodeName has already lost the folder's bytes, so encoding the text again cannot restore
    // them; the entry on disk has to be matched. Here the whole path exists, while in the check
    // above only the folder does.
    QCOMPARE(tk::FileSystemName::fromQt(QFile::decodeName(QByteArray::fromStdString(name))), name);

    try {
        tk::loadPicture(folder + "/missing.bmp");
        QFAIL("loaded a missing file");
    } catch (const tk::RuntimeError& error) {
        const QString message = QString::fromStdString(error.what());
        // Bytes that are not UTF-8 appear in the message as \x and two upper-case hex digits, so
        // the path can still be read in full.
        QVERIFY2(message.contains(dir.path() + QStringLiteral("/\\xB2\\xE2\\xCA\\xD4/missing.bmp：")), qPrintable(message));
    }
}

void TestPictureFile::saveFailureNamesFileAndReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("reason");
    const Make nothing = [](const QString&) { return true; };
    QTest::newRow("missing folder") << "no such folder/figure.bmp" << nothing << "找不到文件或文件夹";
    // saveFailureNamesFileAndReason creates the folder "taken" for every row, so this one needs no
    // setup of its own.
    QTest::newRow("a folder of that name") << "taken" << nothing << "文件夹";
    QTest::newRow("empty name") << "" << nothing << "没有给出文件名";
    QTest::newRow("a name longer than the folder takes") << QString(256, QLatin1Char('f')) << nothing << "文件名太长";
    // 100 characters, but three bytes each in UTF-8 make 300, so the limit of 255 has to be
    // understood in bytes, not characters.
    QTest::newRow("a Chinese name of more bytes than the folder takes") << QString(100, QChar(0x56fe)) << nothing << "文件名太长";
    // A device is written to, not replaced; this one is always full.
    QTest::newRow("a link to a full device")
        << "full.bmp" << Make([](const QString& p) { return QFile::link(QStringLiteral("/dev/full"), p); }) << "磁盘空间不足";
    QTest::newRow("a loop of links")
        << "loop.bmp"
        << Make([](const QString& p) { return QFile::link(p + QStringLiteral(".b"), p) && QFile::link(p, p + QStringLiteral(".b")); })
        << "符号链接的层次太多";
    // A blocking open for writing would wait for a reader that never comes, so the save has to
    // fail instead of hanging.
    QTest::newRow("a pipe that no one reads")
        << "pipe" << Make([](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; })
        << "无人读取";
}

void TestPictureFile::saveFailureNamesFileAndReason()
{
    QFETCH(QString, name);
    QFETCH(Make, make);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    // An empty name must reach savePicture as an empty string, not as a path to the temporary
    // folder.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    QVERIFY(make(path));
    // Taken after make, so links and pipes built by the row belong to the expected listing.
    const QStringList before = entries(dir.path());

    try {
        tk::savePicture(tk::Picture(sample()), path.toStdString());
        QFAIL("the save succeeded");
    } catch (const tk::RuntimeError& error) {
        const QString message = QString::fromStdString(error.what());
        if (!path.isEmpty()) {
            // "<full path>：<why>", with something said after the name.
            const QString named = QFileInfo(path).absoluteFilePath() + QStringLiteral("：");
            QVERIFY2(message.contains(named), qPrintable(message));
            QVERIFY2(message.size() > message.indexOf(named) + named.size(), qPrintable(message));
        }
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
    QCOMPARE(entries(dir.path()), before);
    // Saving to the name of a folder must not place a file inside it either.
    QVERIFY(entries(dir.filePath(QStringLiteral("taken"))).isEmpty());
    // The link in the "full device" row leads here; the device must still be a character device,
    // not a regular file put in its place.
    struct stat device {};
    QVERIFY(::stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode));
}

void TestPictureFile::saveIntoReadOnlyFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    // Declared after dir and so destroyed before it: the folder is unlocked by the time
    // QTemporaryDir removes it, also when the test skips or fails.
    const auto unlock = qScopeGuard([&] { writeLock::unlock(folder); });
    if (!writeLock::lock(folder))
        QSKIP("this process cannot make a folder refuse new files");
    const QString path = folder + QStringLiteral("/figure.bmp");

    try {
        tk::savePicture(tk::Picture(sample()), path.toStdString());
        QFAIL("the save succeeded");
    } catch (const tk::RuntimeError& error) {
        const QString message = QString::fromStdString(error.what());
        QVERIFY2(message.contains(path + QStringLiteral("：")), qPrintable(message));
        // Either wording will do, as a refusal may be reported as lacking access or as an
        // operation not permitted.
        QVERIFY2(message.contains(QStringLiteral("没有访问权限")) || message.contains(QStringLiteral("不允许")), qPrintable(message));
    }
    QVERIFY(entries(folder).isEmpty());
}

void TestPictureFile::failedSaveLeavesExistingFileWhole_data()
{
    QTest::addColumn<bool>("fileSizeLimit");
    QTest::addColumn<bool>("nullPicture");
    // Fails part of the way through the data, which an in-place write would not survive.
    QTest::newRow("file size limit reached while writing") << true << false;
    QTest::newRow("a picture that cannot be written") << false << true;
}

void TestPictureFile::failedSaveLeavesExistingFileWhole()
{
    QFETCH(bool, fileSizeLimit);
    QFETCH(bool, nullPicture);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("figure.bmp");
    const QString path = dir.filePath(name);
    const QByteArray old = bmpBytes(QImage(QStringLiteral(":/pictures/strip-grid.bmp")));
    // An empty array would mean that the built-in picture did not load, and the comparison at the
    // end would then prove nothing.
    QVERIFY(!old.isEmpty());
    QVERIFY(writeFile(path, old));
    // Only the size matters: 800 x 600 at 24 bits is 1,440,000 bytes of pixels, far beyond the
    // limit of 65,536 set below.
    const QImage big(800, 600, QImage::Format_RGB32);

    rlimit previous {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process when a write crosses the limit. Ignored, it lets the
    // write fail with EFBIG, which the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (fileSizeLimit) {
        rlimit small = previous;
        small.rlim_cur = 64 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    QString message;
    try {
        tk::savePicture(nullPicture ? tk::Picture() : tk::Picture(big), path.toStdString());
    } catch (const tk::RuntimeError& error) {
        message = QString::fromStdString(error.what());
    }
    // The limit goes first, so no write can meet it once the default handler is back. Both precede
    // the checks, which may return early.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY2(message.contains(path + QStringLiteral("：")), qPrintable(message));
    if (fileSizeLimit)
        QVERIFY2(message.contains(QStringLiteral("文件太大")), qPrintable(message));
    // The old bytes must be unchanged, and the listing below shows that no half-written companion
    // remains.
    QCOMPARE(readFile(path), old);
    QCOMPARE(entries(dir.path()), QStringList {name});
}

// The folder takes no new file, so none can be made beside the target; the file itself can
// still be written, and is.
void TestPictureFile::writableFileInLockedFolderIsWrittenInPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/figure.bmp");
    // Has to happen before the lock, since the file could not be created afterwards.
    QVERIFY(writeFile(path, "old"));
    const auto unlock = qScopeGuard([&] { writeLock::unlock(folder); });
    if (!writeLock::lock(folder))
        QSKIP("this process cannot make a folder refuse new files");

    tk::savePicture(tk::Picture(sample()), path.toStdString());

    QImage back;
    QVERIFY(back.loadFromData(readFile(path), "BMP"));
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), sample());
    QCOMPARE(entries(folder), QStringList {QStringLiteral("figure.bmp")});
}

void TestPictureFile::saveThroughALinkKeepsTheLink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pictures")));
    const QString target = dir.filePath(QStringLiteral("pictures/real.bmp"));
    QVERIFY(writeFile(target, "old"));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = dir.filePath(QStringLiteral("link.bmp"));
    // The target is relative to the link's own folder. A save that resolved it against the current
    // folder would miss the file.
    QVERIFY(QFile::link(QStringLiteral("pictures/real.bmp"), link));

    tk::savePicture(tk::Picture(sample()), link.toStdString());

    // Still a link to the same file: replacing the name given would have put a regular file here
    // and left the old content in the target.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QImage back;
    QVERIFY(back.loadFromData(readFile(target), "BMP"));
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), sample());
    // Qt also reports the current user's rights in the User flags; masking them leaves owner,
    // group and others. The target must keep mode 0640, even if the save puts a new file in its
    // place.
    QCOMPARE(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(entries(dir.filePath(QStringLiteral("pictures"))), QStringList {QStringLiteral("real.bmp")});
}

// The moc file below is included because the Q_OBJECT class is defined in this source file; it has
// to come after the class definition, which it refers to.
QUELLOR_TEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
