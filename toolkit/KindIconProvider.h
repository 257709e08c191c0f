#pragma once

#include <QFileIconProvider>

namespace tk {

// Icons and type names for the file dialog, told from a file's kind and name alone. Qt's own
// provider reads a file's first bytes to guess its type, and a read of some files (under /proc,
// say) never returns, which would hang the dialog for good.
class KindIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace tk
