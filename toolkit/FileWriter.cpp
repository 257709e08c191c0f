#include "toolkit/FileWriter.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {
namespace {

int writeAll(int fd, const QByteArray& data)
{
    const char* next = data.constData();
    std::size_t left = std::size_t(data.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)   // a device that takes nothing more
            return EIO;
        next += n;
        left -= std::size_t(n);
    }
    return 0;
}

int closeChecked(int fd, int error)
{
    if (::close(fd) != 0 && error == 0)
        return errno;
    return error;
}

int writeInPlace(const std::string& target, const QByteArray& data)
{
    // Never blocks on a pipe with no reader; a device or a pipe keeps what it is.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return closeChecked(fd, writeAll(fd, data));
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file beside the target, under a short name of its own so that a long target name
// still leaves room for it; made with the usual permissions (the process's umask applies).
int createBeside(const std::string& folder, std::string* name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = folder + "/.quellor-" + QByteArray::number(QRandomGenerator::global()->generate(), 36).toStdString();
        const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

int FileWriter::write(const std::string& name, const QByteArray& data)
{
    std::string target = name;
    struct stat link {};
    if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // The file the link leads to is replaced, not the link; a link to nothing yet makes it.
        char* real = ::realpath(name.c_str(), nullptr);
        if (!real)
            return errno == ENOENT ? writeInPlace(name, data) : errno;
        target = real;
        std::free(real);
    }

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(old.st_mode))
        return writeInPlace(target, data);

    std::string companion;
    const int fd = createBeside(folderOf(target), &companion);
    if (fd < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM))
            return writeInPlace(target, data);
        return error;
    }
    if (exists)
        ::fchmod(fd, old.st_mode & 07777);
    int error = writeAll(fd, data);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    error = closeChecked(fd, error);
    bool renamed = false;
    if (error == 0) {
        renamed = ::rename(companion.c_str(), target.c_str()) == 0;
        if (!renamed)
            error = errno;
    }
    if (renamed)
        return 0;
    ::unlink(companion.c_str());
    // A sticky folder lets a new file be made but not put in place of another user's file, which
    // may still be writable where it stands.
    if (exists && (error == EACCES || error == EPERM))
        return writeInPlace(target, data);
    return error;
}

} // namespace tk
