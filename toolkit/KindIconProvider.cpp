/*
 * Answers icon queries from file metadata and names regular files' types by extension.
 */
#include "toolkit/KindIconProvider.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace tk {

QIcon KindIconProvider::icon(const QFileInfo& info) const
{
    // The root is a directory too, so it must be tested first.
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString KindIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);   // folders, links and the rest: by kind, no read
    // An unknown extension gives the default type, application/octet-stream.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

} // namespace tk
