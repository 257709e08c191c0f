#include "toolkit/PictureFile.h"

#include "toolkit/BmpCheck.h"
#include "toolkit/FileSystemName.h"
#include "toolkit/FileWriter.h"
#include "toolkit/RuntimeError.h"
#include "toolkit/SystemReason.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {
namespace {

const char* const notAPicture = "不是可以读取的图片";

std::string fullPath(const std::string& fileName)
{
    if (fileName.empty() || fileName.front() == '/')
        return fileName;
    const std::string folder = FileSystemName::currentFolder();
    return folder.empty() ? fileName : folder + '/' + fileName;
}

RuntimeError loadError(const std::string& fileName, const std::string& reason)
{
    return RuntimeError("无法读取图片 " + FileSystemName::forDisplay(fullPath(fileName)).toStdString() + "：" + reason);
}

RuntimeError saveError(const std::string& fileName, const std::string& reason)
{
    return RuntimeError("无法保存图片 " + FileSystemName::forDisplay(fullPath(fileName)).toStdString() + "：" + reason);
}

std::string pixelSize(QSize size)
{
    return std::to_string(size.width()) + " × " + std::to_string(size.height()) + " 像素";
}

// Whether the picture would pass the reader's limit on the memory of one image, which keeps a
// header that claims a huge picture from being allocated.
bool withinReaderLimit(const QImageReader& reader)
{
    const QSize size = reader.size();
    const int limitMiB = QImageReader::allocationLimit();
    if (!size.isValid() || limitMiB <= 0)
        return true;
    const int depth = std::max(1, int(QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel()));
    const qint64 bytes = (qint64(size.width()) * depth + 31) / 32 * 4 * size.height();
    return bytes <= qint64(limitMiB) * 1024 * 1024;
}

} // namespace

Picture loadPicture(const std::string& fileName)
{
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0)
        throw loadError(fileName, SystemReason::text(errno));
    if (S_ISDIR(st.st_mode))
        throw loadError(fileName, "这是一个文件夹，不是图片");
    // Checked before opening: a pipe would wait for a writer, a device read for ever.
    if (!S_ISREG(st.st_mode))
        throw loadError(fileName, "这不是普通文件（是设备、管道或套接字），不能当作图片读取");
    if (st.st_size == 0)
        throw loadError(fileName, std::string("文件是空的，") + notAPicture);

    // Opened without waiting, in case the name was switched to a pipe since the check.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw loadError(fileName, SystemReason::text(errno));
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw loadError(fileName, "这不是普通文件，不能当作图片读取");
    }

    if (const std::optional<std::string> problem = BmpCheck::problem(file))
        throw loadError(fileName, *problem);

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (reader.canRead() && !withinReaderLimit(reader))
        throw loadError(fileName, "图片太大：" + pixelSize(reader.size()) + "，超出了本程序能读取的大小");
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    QImage image;
    if (!reader.read(&image)) {
        // The reader says the same of a picture it had no memory for; a picture of that size
        // that cannot be made either tells which.
        if (size.isValid() && format != QImage::Format_Invalid && QImage(size, format).isNull())
            throw loadError(fileName, "内存不足，无法读取这张 " + pixelSize(size) + " 的图片");
        throw loadError(fileName, notAPicture);
    }
    // The displays take the picture in their own pixel format; a picture that cannot be
    // converted, for want of memory, cannot be shown.
    Picture picture(image);
    if (picture.isNull())
        throw loadError(fileName, "内存不足，无法准备这张 " + pixelSize(image.size()) + " 的图片");
    return picture;
}

void savePicture(const Picture& picture, const std::string& fileName)
{
    if (fileName.empty())
        throw RuntimeError("无法保存图片：没有给出文件名");

    // The whole file is made in memory first, so that what reaches the disk is complete.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture.image()))
        throw saveError(fileName, "图片无法写成 BMP 格式（" + writer.errorString().toStdString() + "）");
    if (const int error = FileWriter::write(fileName, bytes))
        throw saveError(fileName, SystemReason::text(error));
}

} // namespace tk
