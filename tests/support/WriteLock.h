#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a file or folder refuse writes, new entries included, even to root: immutable where
// this process may set that, else without write permission, which binds everyone but root.
namespace writeLock {

inline bool setImmutable(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done && bool(flags & FS_IMMUTABLE_FL) != on) {
        flags ^= FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// False when the lock does not hold for this process.
inline bool lock(const QString& path)
{
    if (!setImmutable(path, true))
        QFile::setPermissions(path, QFile::permissions(path) & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup |
                                                                  QFile::WriteOther));
    return ::access(QFile::encodeName(path).constData(), W_OK) != 0;
}

inline void unlock(const QString& path)
{
    setImmutable(path, false);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
}

} // namespace writeLock
