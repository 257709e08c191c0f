/*
 * Turns a filter string and an index that counts from 1 into a request, gets an answer to it and
 * keeps the chosen name. showSave() builds the request with saveRequest() and hands it to the
 * chooser if one is set, otherwise to a modal Qt dialog, so both work from the same data. The
 * chooser is a single static hook shared by all CommonDialog objects.
 */
#include "toolkit/CommonDialog.h"

#include "toolkit/RuntimeError.h"

#include <QFileDialog>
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

std::optional<std::string> runDialog(QWidget* owner, const SaveDialogRequest& request)
{
    QFileDialog dialog(owner);
    // Qt's own dialog behaves alike on every desktop: it adds no extension to a typed name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString());
    QStringList filters;
    for (const std::string& f : request.nameFilters)
        filters << QString::fromStdString(f);
    dialog.setNameFilters(filters);
    if (request.selectedFilter >= 0 && request.selectedFilter < filters.size())
        dialog.selectNameFilter(filters.at(request.selectedFilter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace

CommonDialog::CommonDialog(QWidget* owner) : owner_(owner) {}

SaveDialogRequest CommonDialog::saveRequest() const
{
    SaveDialogRequest request;
    const QStringList fields = QString::fromStdString(filter_).split('|');
    // Fields are read in pairs: "A|*.a|B" splits into three and gives one filter, the unpaired
    // last field being dropped.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        request.nameFilters.push_back(nameFilter(fields.at(i), fields.at(i + 1)).toStdString());
    const int index = filterIndex_ - 1;
    // With three filters, index 2 selects position 1, while 0 or 4 falls back to position 0.
    request.selectedFilter = index >= 0 && index < int(request.nameFilters.size()) ? index : 0;
    return request;
}

void CommonDialog::showSave()
{
    const SaveDialogRequest request = saveRequest();
    const std::optional<std::string> chosen = chooser() ? chooser()(request) : runDialog(owner_, request);
    if (!chosen) {
        if (cancelError_)
            throw RuntimeError("Cancel was selected", RuntimeError::Kind::Cancelled);
        // A cancel without the error empties the name; when it throws, the earlier name stays.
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
