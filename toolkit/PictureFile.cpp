#include "toolkit/PictureFile.h"

#include "toolkit/RuntimeError.h"

#include <QFile>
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

    if (info.size() == 0)
        throw RuntimeError("Cannot load the picture " +
                           describe(name, QStringLiteral("the file is empty, not a picture that can be read")));

    // Opened here rather than by the reader, so a refused read says why instead of "not found".
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError("Cannot load the picture " +
                           describe(name, QStringLiteral("the file cannot be read (") + file.errorString() + ')'));

    // The reader keeps Qt's allocation limit, so a header that claims a huge picture is refused
    // instead of being allocated.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (!reader.read(&image))
        throw RuntimeError("Cannot load the picture " + describe(name, QStringLiteral("not a picture that can be read")));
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
