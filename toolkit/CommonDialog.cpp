#include "toolkit/CommonDialog.h"

#include "toolkit/RuntimeError.h"
#include "toolkit/SaveFileDialog.h"

#include <QStringList>

namespace tk {
namespace {

CommonDialog::Chooser& chooser()
{
    static CommonDialog::Chooser hook;
    return hook;
}

// "位图文件(*.bmp)" with "*.bmp" stays as it is; "Pictures" with "*.bmp;*.dib" becomes
// "Pictures (*.bmp *.dib)", the form in which Qt reads the patterns from a filter.
QString nameFilter(const QString& description, QString pattern)
{
    // Semicolons become spaces before the comparison, so a description counts as complete only if
    // it ends with the space-separated list in parentheses.
    pattern.replace(';', ' ');
    if (description.endsWith('(' + pattern + ')'))
        return description;
    return description + QStringLiteral(" (") + pattern + ')';
}

// The patterns as Qt matches them. On the desktop that filter texts are written for, "*.*"
// matches every name, with a dot or without; Qt's "*.*" wants a dot.
QString qtPatterns(const QString& pattern)
{
    QStringList patterns = pattern.split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns)
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
    return patterns.join(' ');
}

std::optional<std::string> runDialog(QWidget* owner, const SaveDialogRequest& request)
{
    std::vector<SaveFileDialog::FileType> types;
    for (std::size_t i = 0; i < request.nameFilters.size(); ++i)
        types.push_back({QString::fromStdString(request.nameFilters[i]),
                         QString::fromStdString(request.nameFilters[i]) + QStringLiteral(" (") +
                             qtPatterns(QString::fromStdString(request.patterns[i])) + ')'});
    SaveFileDialog dialog(owner, types, request.selectedFilter);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    std::string name = dialog.chosenName();
    if (name.empty())
        return std::nullopt;
    return name;
}

} // namespace

CommonDialog::CommonDialog(QWidget* owner) : owner_(owner) {}

SaveDialogRequest CommonDialog::saveRequest() const
{
    SaveDialogRequest request;
    const QStringList fields = QString::fromStdString(filter_).split('|');
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        request.nameFilters.push_back(nameFilter(fields.at(i), fields.at(i + 1)).toStdString());
        request.patterns.push_back(fields.at(i + 1).toStdString());
    }
    const int index = filterIndex_ - 1;
    request.selectedFilter = index >= 0 && index < int(request.nameFilters.size()) ? index : 0;
    return request;
}

void CommonDialog::showSave()
{
    const SaveDialogRequest request = saveRequest();
    const std::optional<std::string> chosen = chooser() ? chooser()(request) : runDialog(owner_, request);
    if (!chosen) {
        if (cancelError_)
            throw RuntimeError("已取消", RuntimeError::Kind::Cancelled);
        fileName_.clear();
        return;
    }
    fileName_ = *chosen;
}

void CommonDialog::setChooser(Chooser hook)
{
    chooser() = std::move(hook);
}

} // namespace tk
