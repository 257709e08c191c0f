#include "toolkit/PictureFile.h"

#include "toolkit/RuntimeError.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QtEndian>

namespace tk {
namespace {

std::string describe(const QString& fileName, const QString& reason)
{
    return (QFileInfo(fileName).absoluteFilePath() + QStringLiteral(": ") + reason).toStdString();
}

// Qt's BMP reader stops at the end of the file and hands back the rows it got, the rest black;
// an uncompressed BMP whose pixels are cut off is refused instead.
bool cutOff(QFile& file)
{
    const QByteArray head = file.peek(54);
    if (head.size() < 54 || !head.startsWith("BM"))
        return false;
    const auto at32 = [&](int i) { return qFromLittleEndian<qint32>(head.constData() + i); };
    const auto at16 = [&](int i) { return qFromLittleEndian<quint16>(head.constData() + i); };
    if (at32(14) < 40 || (at32(30) != 0 && at32(30) != 3))   // old header, or run-length pixels
        return false;
    const qint64 rowBytes = (qint64(at32(18)) * at16(28) + 31) / 32 * 4;
    return file.size() < qint64(quint32(at32(10))) + rowBytes * qAbs(qint64(at32(22)));
}

RuntimeError loadError(const QString& fileName, const QString& reason)
{
    return RuntimeError("Cannot load the picture " + describe(fileName, reason));
}

} // namespace

Picture loadPicture(const std::string& fileName)
{
    const QString name = QString::fromStdString(fileName);
    const QFileInfo info(name);
    if (!info.exists())
        throw loadError(name, QStringLiteral("file not found"));
    if (info.isDir())
        throw loadError(name, QStringLiteral("a folder, not a picture that can be read"));

    if (info.size() == 0)
        throw loadError(name, QStringLiteral("the file is empty, not a picture that can be read"));

    // Opened here rather than by the reader, so a refused read says why instead of "not found".
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw loadError(name, QStringLiteral("the file cannot be read (") + file.errorString() + ')');

    if (cutOff(file))
        throw loadError(name, QStringLiteral("the file is cut off, not a picture that can be read"));

    // The reader keeps Qt's allocation limit, so a header that claims a huge picture is refused
    // instead of being allocated.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (!reader.read(&image))
        throw loadError(name, QStringLiteral("not a picture that can be read"));
    return Picture(image);
}

void savePicture(const Picture& picture, const std::string& fileName)
{
    const QString name = QString::fromStdString(fileName);
    if (name.isEmpty())
        throw RuntimeError("Cannot save the picture: no file name was given");

    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        throw RuntimeError("Cannot save the picture " + describe(name, file.errorString()));

    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture.image())) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        file.cancelWriting();
        throw RuntimeError("Cannot save the picture " + describe(name, why));
    }
    if (!file.commit())
        throw RuntimeError("Cannot save the picture " + describe(name, file.errorString()));
}

} // namespace tk
