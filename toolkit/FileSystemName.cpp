#include "toolkit/FileSystemName.h"

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <cstdlib>
#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>

namespace tk {
namespace {

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.empty() ? "." : path.c_str(), &st) == 0;
}

// The entry of the folder whose name Qt shows as part, when the part's own encoding is not on disk.
// None when two entries look alike to Qt (bytes that spell nothing all show as U+FFFD): taking
// either could put a figure in place of the other file.
std::string entryShownAs(const std::string& folder, const QString& part)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    bool twice = false;
    while (const dirent* entry = ::readdir(dir))
        if (QFile::decodeName(entry->d_name) == part) {
            twice = !found.empty();
            if (twice)
                break;
            found = entry->d_name;
        }
    ::closedir(dir);
    return twice ? std::string() : found;
}

} // namespace

std::string FileSystemName::fromQt(const QString& path)
{
    std::string bytes = path.startsWith('/') ? "/" : "";
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::string folder = bytes;
        std::string part = QFile::encodeName(parts.at(i)).toStdString();
        if (!exists(folder + part)) {
            const std::string onDisk = entryShownAs(folder, parts.at(i));
            if (!onDisk.empty())
                part = onDisk;
        }
        bytes += part;
        if (i + 1 < parts.size())
            bytes += '/';
    }
    return bytes;
}

std::string FileSystemName::currentFolder()
{
    char* folder = ::getcwd(nullptr, 0);
    if (!folder)
        return {};
    std::string bytes = folder;
    std::free(folder);
    return bytes;
}

QString FileSystemName::forDisplay(const std::string& name)
{
    QString shown;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = uchar(name[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        if (length > 0 && i + length <= name.size()) {
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString text = decoder.decode(QByteArrayView(name.data() + i, qsizetype(length)));
            if (!decoder.hasError()) {
                shown += text;
                i += length;
                continue;
            }
        }
        shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++i;
    }
    return shown;
}

} // namespace tk
