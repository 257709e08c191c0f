#include "toolkit/PictureFile.h"

#include "toolkit/RuntimeError.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace tk {
namespace {

std::string describe(const QString& fileName, const QString& reason)
{
    return (QFileInfo(fileName).absoluteFilePath() + QStringLiteral(": ") + reason).toStdString();
}

} // namespace

Picture loadPicture(const std::string& fileName)
{
    const QString name = QString::fromStdString(fileName);
    const QFileInfo info(name);
    if (!info.exists())
        throw RuntimeError("Cannot load the picture " + describe(name, QStringLiteral("file not found")));
    if (info.isDir())
        throw RuntimeError("Cannot load the picture " +
                           describe(name, QStringLiteral("a folder, not a picture that can be read")));

    // The reader keeps Qt's allocation limit, so a header that claims a huge picture is refused
    // instead of being allocated.
    QImageReader reader(name);
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (!reader.read(&image)) {
        const QString why = reader.error() == QImageReader::FileNotFoundError
                                ? QStringLiteral("file not found")
                            : reader.error() == QImageReader::DeviceError
                                ? QStringLiteral("the file cannot be read (") + reader.errorString() + ')'
                                : QStringLiteral("not a picture that can be read");
        throw RuntimeError("Cannot load the picture " + describe(name, why));
    }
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
