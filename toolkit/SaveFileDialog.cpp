#include "toolkit/SaveFileDialog.h"

#include "toolkit/FileSystemName.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {
namespace {

// Qt's dialog reads and writes its state through QSettings (the organisation "QtProject") and
// cannot be told not to. Sent below a path that is no folder, nothing is read and no file or
// folder can be made.
void keepNoSettings()
{
    static const bool done = [] {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
        return true;
    }();
    (void)done;
}

QPushButton* saveButton(const QFileDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
}

} // namespace

SaveFileDialog::SaveFileDialog(QWidget* owner, const std::vector<FileType>& types, int selected)
    // The settings are sent away before Qt's constructor reads them.
    : QFileDialog((keepNoSettings(), owner), QString(), QDir::currentPath())
{
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(&icons_);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDefaultSuffix(QString());

    QStringList filters;
    for (const FileType& t : types)
        filters << t.filter;
    setNameFilters(filters);
    if (auto* combo = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < combo->count() && i < int(types.size()); ++i)
            combo->setItemText(i, types[std::size_t(i)].shown);
    if (selected >= 0 && selected < int(types.size()))
        selectNameFilter(types[std::size_t(selected)].shown);   // found by the text shown

    // Qt updates the button on each change of the name, before this does, and at other times.
    if (QPushButton* save = saveButton(*this)) {
        save->installEventFilter(this);
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            connect(name, &QLineEdit::textChanged, this, [this, save] {
                if (nameTooLong())
                    save->setEnabled(true);
            });
    }
    openedIn_ = directory().absolutePath();
}

std::string SaveFileDialog::chosenName() const
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return {};
    // A current folder whose name Qt cannot spell is not the folder Qt shows, though the
    // dialog opened there: a name typed relative to it, the folder unchanged, belongs in it.
    const std::string current = FileSystemName::currentFolder();
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name && !QDir::isAbsolutePath(name->text()) && directory().absolutePath() == openedIn_ &&
        QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(current))).toStdString() != current)
        return current + '/' + QFile::encodeName(name->text()).toStdString();
    return FileSystemName::fromQt(files.constFirst());
}

// The last part of the typed name holds more bytes than a name in its folder may.
bool SaveFileDialog::nameTooLong() const
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return false;
    const QFileInfo info(files.constFirst());
    const long limit = ::pathconf(FileSystemName::fromQt(info.path()).c_str(), _PC_NAME_MAX);
    return QFile::encodeName(info.fileName()).size() > (limit > 0 ? limit : NAME_MAX);
}

// Qt's accept keeps the dialog open, without a word, on a name longer than the folder allows.
// Qt asks before it replaces a file that it sees; a file whose name or folder it cannot spell it
// does not see, so the question is asked here, in Qt's own words.
void SaveFileDialog::accept()
{
    if (nameTooLong()) {
        QDialog::accept();
        return;
    }
    const QStringList files = selectedFiles();
    const std::string chosen = chosenName();
    struct stat target {};
    if (!files.isEmpty() && !QFileInfo::exists(files.constFirst()) && !chosen.empty() &&
        ::stat(chosen.c_str(), &target) == 0 && !S_ISDIR(target.st_mode)) {
        const std::string::size_type slash = chosen.rfind('/');
        const QString name = FileSystemName::forDisplay(slash == std::string::npos ? chosen : chosen.substr(slash + 1));
        const auto answer = QMessageBox::warning(this, windowTitle(),
                                                 tr("%1 already exists.\nDo you want to replace it?").arg(name),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    QFileDialog::accept();
}

// Qt greys the Save button for such a name; it stays usable, so the name can come back.
bool SaveFileDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Qt's dialog filters events of its own views through here as well.
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && button == saveButton(*this) && !button->isEnabled() && nameTooLong())
            button->setEnabled(true);
    }
    return QFileDialog::eventFilter(watched, event);
}

} // namespace tk
