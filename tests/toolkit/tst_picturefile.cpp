// Reading and writing picture files: BMP round trips, names used unchanged, and errors that name
// the file's full path and say what is wrong, without leaving or damaging files.

#include "support/TestMain.h"
#include "toolkit/Picture.h"
#include "toolkit/PictureFile.h"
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

#include <functional>
#include <string>

namespace {

// Odd width, so every BMP row carries padding; no two neighbouring pixels alike.
QImage sample()
{
    // At 24 bits a pixel, 7 pixels take 21 bytes and each row is padded to 24.
    QImage image(7, 5, QImage::Format_RGB32);
    // The factors stay below 256 at this size (6 * 37 = 222, 4 * 53 = 212, 66 + 116 = 182), so no
    // channel wraps and red alone gives x, green alone gives y.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 37 & 0xff, y * 53 & 0xff, (x * 11 + y * 29) & 0xff));
    return image;
}

// Encodes through a buffer in memory, so the expected bytes do not depend on the toolkit's own
// writer. A null image yields an empty array.
QByteArray bmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// True only if every byte was accepted. An empty array still creates the file and counts as
// success, which the "empty file" row relies on.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a comparison with this result means something
// only when the expected bytes are not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and system entries are listed too, so a leftover helper file cannot go unnoticed, and
// sorting by name lets two listings be compared directly.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A BMP header of 24 bits a pixel whose size fields say width x height, with no pixels after it.
QByteArray bmpHeader(qint32 width, qint32 height)
{
    // 54 bytes are the 14-byte file header and the 40-byte info header. Fields not set below stay
    // zero.
    QByteArray bytes(54, '\0');
    // Both helpers write little-endian on any host and check no bounds: the offset and the value's
    // size must stay within the 54 bytes.
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bytes.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Rounds a row up to a multiple of four: width 7 gives (21 + 3) / 4 * 4 = 24. The sum is made
    // in 64 bits, but the two byte-count fields keep only its low 32: 200000 x 200000 needs
    // 120000000000 bytes and wraps, so only width and height carry the full claim.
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

// Whether this process is kept out of a folder without write permission (not so for root).
bool permissionsEnforced(const QString& readOnlyFolder)
{
    // Tries the real thing, creating a file, instead of reading permission bits. Call it after the
    // folder has been locked.
    QFile probe(readOnlyFolder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    // The probe must go again, or it would appear in later listings of the folder.
    probe.close();
    probe.remove();
    return false;
}

// The execute bits stay set because without them nothing inside the folder could be opened, and
// reading the old file back would fail for the wrong reason.
const QFile::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser;
const QFile::Permissions writableFolder = readOnlyFolder | QFile::WriteOwner | QFile::WriteUser;

} // namespace

// Qt Test runs a function once for each row of its _data partner. Every test takes its own
// QTemporaryDir, so no row sees another's files.
class TestPictureFile : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsEveryPixel();
    void savesBmpUnderExactlyTheName_data();
    void savesBmpUnderExactlyTheName();
    void loadFailureNamesFileAndReason_data();
    void loadFailureNamesFileAndReason();
    void relativeNameIsReportedInFull();
    void saveFailureNamesFileAndReason_data();
    void saveFailureNamesFileAndReason();
    void saveIntoReadOnlyFolderFails();
    void failedSaveLeavesExistingFileWhole_data();
    void failedSaveLeavesExistingFileWhole();
};

void TestPictureFile::roundTripKeepsEveryPixel()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("figure.bmp"));
    const tk::Picture original(sample());

    tk::savePicture(original, path.toStdString());
    const tk::Picture loaded = tk::loadPicture(path.toStdString());

    // The sizes are compared first, since a mismatch ends the test before the loop can read
    // outside the loaded picture.
    QCOMPARE(loaded.width(), original.width());
    QCOMPARE(loaded.height(), original.height());
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            QCOMPARE(loaded.pixel(x, y), original.pixel(x, y));
}

void TestPictureFile::savesBmpUnderExactlyTheName_data()
{
    QTest::addColumn<QString>("name");
    // The suffix must neither be added nor choose the format: "figure.png" still has to hold BMP
    // data.
    QTest::newRow("no extension") << "figure";
    QTest::newRow("another extension") << "figure.png";
    QTest::newRow("Chinese name") << "图形";
}

void TestPictureFile::savesBmpUnderExactlyTheName()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    tk::savePicture(tk::Picture(sample()), dir.filePath(name).toStdString());

    // Comparing the whole listing catches an altered name as well as a second file left beside the
    // picture.
    QCOMPARE(entries(dir.path()), QStringList {name});
    const QByteArray bytes = readFile(dir.filePath(name));
    QVERIFY(bytes.startsWith("BM"));
    QImage back;
    QVERIFY(back.loadFromData(bytes, "BMP"));
    // The decoder may pick another pixel format, and images of different formats do not compare
    // equal, hence the conversion.
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), sample());
}

void TestPictureFile::loadFailureNamesFileAndReason_data()
{
    QTest::addColumn<QString>("name");
    // "make" receives the path, puts the unreadable thing there and returns whether that worked.
    // The lambdas are wrapped explicitly because a row's values must have exactly the column's
    // type.
    QTest::addColumn<std::function<bool(const QString&)>>("make");
    QTest::addColumn<QString>("reason");

    // Captured by value below, because the rows run only after this function has returned.
    const QByteArray valid = bmpBytes(sample());
    QTest::newRow("missing file") << "cell.bmp" << std::function<bool(const QString&)>([](const QString&) { return true; })
                                  << "file not found";
    QTest::newRow("empty file") << "cell.bmp"
                                << std::function<bool(const QString&)>([](const QString& p) { return writeFile(p, {}); })
                                << "not a picture that can be read";
    QTest::newRow("truncated BMP header")
        << "cell.bmp" << std::function<bool(const QString&)>([valid](const QString& p) { return writeFile(p, valid.left(30)); })
        << "not a picture that can be read";
    // At 24 bits a pixel the file has 54 + 5 * 24 = 174 bytes. Half is 87: a whole header, then
    // one full row and 9 bytes of the next.
    QTest::newRow("BMP cut off in its pixels")
        << "cell.bmp"
        << std::function<bool(const QString&)>([valid](const QString& p) { return writeFile(p, valid.left(valid.size() / 2)); })
        << "not a picture that can be read";
    QTest::newRow("text file")
        << "cell.bmp"
        << std::function<bool(const QString&)>([](const QString& p) { return writeFile(p, "Lissajous figures\n"); })
        << "not a picture that can be read";
    // Something does exist at this path, so the expected reason differs from that of a missing
    // file.
    QTest::newRow("folder named cell.bmp")
        << "cell.bmp" << std::function<bool(const QString&)>([](const QString& p) { return QDir().mkdir(p); })
        << "not a picture that can be read";
    QTest::newRow("header claims 200000 x 200000 pixels")
        << "cell.bmp"
        << std::function<bool(const QString&)>([](const QString& p) { return writeFile(p, bmpHeader(200000, 200000)); })
        << "not a picture that can be read";
}

void TestPictureFile::loadFailureNamesFileAndReason()
{
    QFETCH(QString, name);
    QFETCH(std::function<bool(const QString&)>, make);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    // Checked apart from the load, so that a failed preparation is not taken for a load error.
    QVERIFY(make(path));

    try {
        const tk::Picture picture = tk::loadPicture(path.toStdString());
        QFAIL(qPrintable(QStringLiteral("loaded a %1 x %2 picture").arg(picture.width()).arg(picture.height())));
    } catch (const tk::RuntimeError& error) {
        const QString message = QString::fromStdString(error.what());
        QVERIFY2(message.contains(QFileInfo(path).absoluteFilePath()), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(!error.cancelled());
    }
}

void TestPictureFile::relativeNameIsReportedInFull()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The current folder belongs to the whole process, so it is put back before any check that
    // could leave the function early. If nothing is thrown, the message stays empty and the checks
    // below fail.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QString message;
    try {
        tk::loadPicture("cell.bmp");
    } catch (const tk::RuntimeError& error) {
        message = QString::fromStdString(error.what());
    }
    QDir::setCurrent(before);
    QVERIFY2(message.contains(QDir(dir.path()).absoluteFilePath(QStringLiteral("cell.bmp"))), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("file not found")), qPrintable(message));
}

void TestPictureFile::saveFailureNamesFileAndReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "no such folder/figure.bmp" << "No such file or directory";
    // The test itself creates the folder "taken" for every row.
    QTest::newRow("a folder of that name") << "taken" << "directory";
    QTest::newRow("empty name") << "" << "no file name";
}

void TestPictureFile::saveFailureNamesFileAndReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    const QStringList before = entries(dir.path());
    // filePath("") would return the temporary folder's own path, so the empty name has to be
    // passed on as an empty path.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);

    try {
        tk::savePicture(tk::Picture(sample()), path.toStdString());
        QFAIL("the save succeeded");
    } catch (const tk::RuntimeError& error) {
        const QString message = QString::fromStdString(error.what());
        if (!path.isEmpty()) {
            // "<full path>: <why>", with something said after the name.
            const QString named = QFileInfo(path).absoluteFilePath() + QStringLiteral(": ");
            QVERIFY2(message.contains(named), qPrintable(message));
            // A message that ends right after the colon and space has exactly this size and fails.
            QVERIFY2(message.size() > message.indexOf(named) + named.size(), qPrintable(message));
        }
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
    QCOMPARE(entries(dir.path()), before);
    // A helper file written inside "taken" would not show in the listing of the folder above it.
    QVERIFY(entries(dir.filePath(QStringLiteral("taken"))).isEmpty());
}

void TestPictureFile::saveIntoReadOnlyFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QFile::setPermissions(folder, readOnlyFolder));
    // Declared after dir and so run before dir's destructor, which needs write permission to empty
    // the folder. It also runs when a failed check or the skip returns early.
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(folder, writableFolder); });
    if (!permissionsEnforced(folder))
        QSKIP("folder permissions are not enforced for this user");
    const QString path = folder + QStringLiteral("/figure.bmp");

    try {
        tk::savePicture(tk::Picture(sample()), path.toStdString());
        QFAIL("the save succeeded");
    } catch (const tk::RuntimeError& error) {
        const QString message = QString::fromStdString(error.what());
        QVERIFY2(message.contains(path + QStringLiteral(": ")), qPrintable(message));
    }
    // The folder is still locked here, but its read permission allows the listing.
    QVERIFY(entries(folder).isEmpty());
}

void TestPictureFile::failedSaveLeavesExistingFileWhole_data()
{
    // Where a name may have 255 bytes, the 250 letters of the first row fit but leave only 5 for
    // anything added.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lockFolder");
    QTest::addColumn<bool>("nullPicture");
    // The save writes beside the target first; a name that leaves no room for that companion's
    // longer name fails there, even where permissions are not enforced.
    QTest::newRow("no room for the companion file's name") << QString(250, QLatin1Char('f')) << false << false;
    QTest::newRow("a picture that cannot be written") << "figure.bmp" << false << true;
    QTest::newRow("the folder turned read-only") << "figure.bmp" << true << false;
}

void TestPictureFile::failedSaveLeavesExistingFileWhole()
{
    QFETCH(QString, name);
    QFETCH(bool, lockFolder);
    QFETCH(bool, nullPicture);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    // The old content comes from a resource, not from sample(). It must not be empty, because
    // readFile() also returns nothing for a file that has vanished.
    const QByteArray old = bmpBytes(QImage(QStringLiteral(":/pictures/strip-grid.bmp")));
    QVERIFY(!old.isEmpty());
    QVERIFY(writeFile(path, old));
    // Locking comes after the old file is written, as it could not be created in a locked folder.
    if (lockFolder)
        QVERIFY(QFile::setPermissions(dir.path(), readOnlyFolder));
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(dir.path(), writableFolder); });
    if (lockFolder && !permissionsEnforced(dir.path()))
        QSKIP("folder permissions are not enforced for this user");

    QVERIFY_THROWS_EXCEPTION(tk::RuntimeError,
                             tk::savePicture(nullPicture ? tk::Picture() : tk::Picture(sample()), path.toStdString()));

    // Byte for byte, so even a rewrite of the same picture in another encoding would be noticed.
    QCOMPARE(readFile(path), old);
    QCOMPARE(entries(dir.path()), QStringList {name});
}

QUELLOR_TEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
