// The save dialog control: how its filter text and index become the dialog's file types, what a
// cancel does with and without the cancel error, and Qt's own dialog as the control opens it.

#include "support/TestMain.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/RuntimeError.h"

#include <QBuffer>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
// Descriptions and patterns alternate, parted by "|", so this text holds two file types. The
// control counts them from 1 (index 2 is all files), while the request's selectedFilter and the
// dialog's list count from 0.
const std::string bitmapFilter = "位图文件(*.bmp)|*.bmp|All Files(*.*)|*.*";

// What the real dialog showed when it opened.
struct Seen {
    bool opened = false;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString defaultSuffix;
    // Starts as the value realDialog() rejects, so a dialog that was never looked at cannot pass
    // as Qt's own.
    bool native = true;
    bool saving = false;
    QString title;
};

using Step = std::function<bool(QFileDialog&)>;

// Shows the control's real dialog and drives it as a user would: at every tick the next step
// runs until it holds. Returns whether every step held before the dialog closed; a dialog
// still open after ten seconds is cancelled.
bool driveDialog(tk::CommonDialog& control, const std::vector<Step>& steps, bool* cancelled = nullptr)
{
    // Index of the step to run. It moves on only when a step returns true, so a step that is not
    // yet met runs again at the next tick and must bear being repeated.
    std::size_t next = 0;
    const QDeadlineTimer deadline(10000);
    QTimer poll;
    poll.setInterval(10);
    // The ticks arrive while showSave() is still waiting for the dialog. The lambda refers to
    // locals of this function; poll is one of them, so no tick can come after they are gone.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // With another modal widget on top, such as a question box, the cast gives null and the
        // tick passes without using up a step.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Past the deadline no further step runs, so next stays short of the end if steps were
        // left and the caller gets false.
        if (deadline.hasExpired())
            dialog->reject();
        else if (next < steps.size() && steps[next](*dialog))
            ++next;
    });
    poll.start();
    try {
        control.showSave();
    } catch (const tk::RuntimeError& error) {
        // Written only when showSave() throws, so the caller must set the flag to false
        // beforehand.
        if (cancelled)
            *cancelled = error.cancelled();
    }
    // With two steps, the second being cancel(), next goes 0, 1, 2 and the result is true. If the
    // dialog closes during the first step and no tick follows, next ends at 1 and the result is
    // false.
    return next == steps.size();
}

// The names the dialog lists in its folder, sorted.
QStringList listed(QFileDialog& dialog)
{
    // Found by the object name Qt gives the list in its own dialog. Without such a child the
    // result is an empty list. The folder is loaded in the background, so an early call can see
    // only some of the names; callers compare inside a step, which is repeated until the list
    // fits.
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    for (int row = 0; view && row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    // Sorted by character code, so the expected lists must be written in that order too: "noext"
    // before "notes.txt".
    names.sort();
    return names;
}

// The object name belongs to Qt's widget dialog; a native dialog would have no such child to
// drive.
QComboBox* fileTypes(QFileDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

QLineEdit* nameField(QFileDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Chooses a file type from the list, as a click on it does.
void chooseFileType(QFileDialog& dialog, int index)
{
    // Setting the index from code does not emit activated or textActivated, which Qt keeps for a
    // choice by the user. Both are emitted by hand so that the dialog reacts as it would to a
    // click.
    QComboBox* combo = fileTypes(dialog);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
}

// Meant as the last step: it returns true as it closes the dialog, so that driveDialog() counts
// the run as complete.
Step cancel()
{
    return [](QFileDialog& d) {
        d.reject();
        return true;
    };
}

// Creates the file or empties an existing one. With no content the write returns 0, which equals
// the size, so an empty file counts as success.
bool touch(const QString& path, const QByteArray& content = {})
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Runs in the folder for the rest of the scope.
struct InFolder {
    // Given a null buffer, getcwd allocates one that the destructor must free. The old folder is
    // noted before the change. The new one is taken as bytes, so a name that is not UTF-8 works as
    // well; the caller must check ok.
    explicit InFolder(const QByteArray& folder) : before(::getcwd(nullptr, 0)) { ok = ::chdir(folder.constData()) == 0; }
    ~InFolder()
    {
        if (before) {
            // A destructor has no way to report a failure, so the result is named only to keep the
            // compiler quiet about an ignored return value.
            [[maybe_unused]] const int back = ::chdir(before);
            std::free(before);
        }
    }
    // Null when the old folder could not be read; the destructor then stays where it is.
    char* before;
    bool ok = false;
};

// "测试" in GBK bytes, in a temporary folder: no UTF-8, so Qt's text for the folder is not its name
// on disk, and Qt could not remove it either: it goes, with a file "figure" in it, by its bytes.
struct LegacyFolder {
    // The byte b2 cannot begin a UTF-8 character, so the name is invalid as UTF-8 from its first
    // byte. The path is built from bytes throughout and never passes through a QString.
    LegacyFolder() : path(QFile::encodeName(dir.path()) + "/\xb2\xe2\xca\xd4")
    {
        ok = dir.isValid() && ::mkdir(path.constData(), 0700) == 0;
    }
    // The file goes first because rmdir takes only an empty folder; if there is no file, the
    // unlink just fails. The temporary folder around it is removed afterwards, when dir is
    // destroyed.
    ~LegacyFolder()
    {
        ::unlink((path + "/figure").constData());
        ::rmdir(path.constData());
    }
    // Must stay declared before path: members are initialised in the order of declaration, and
    // path is built from this folder's name.
    QTemporaryDir dir;
    QByteArray path;
    bool ok = false;
};

} // namespace

// The tests come in two kinds. Some set a chooser, a function that answers in place of the dialog,
// and so check the control alone. The others set none, so that showSave() opens Qt's dialog, which
// a timer then answers.
class TestCommonDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, and after each data row of one.
    void cleanup();

    void filterBecomesNameFilters_data();
    void filterBecomesNameFilters();
    void chooserIsAskedWithTheRequest();
    void cancelWithCancelErrorThrows();
    void cancelWithoutCancelErrorClearsName();
    void confirmedNameIsUnchanged_data();
    void confirmedNameIsUnchanged();
    void realDialog_data();
    void realDialog();
    void allFilesListsNamesWithoutADot();
    void opensInTheCurrentFolderEveryTime();
    void typesAreToldByNameNotContent();
    void nameTooLongComesBack_data();
    void nameTooLongComesBack();
    void bareNameInALegacyNamedFolder();
    void replacingAFileQtCannotSpellIsAsked_data();
    void replacingAFileQtCannotSpellIsAsked();
};

void TestCommonDialog::cleanup()
{
    // The chooser is static and outlives the control. Left in place, it would keep references to
    // locals of a finished test and would answer for the tests that need the real dialog.
    tk::CommonDialog::setChooser({});
}

void TestCommonDialog::filterBecomesNameFilters_data()
{
    QTest::addColumn<std::string>("filter");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<Names>("nameFilters");
    QTest::addColumn<int>("selected");

    const Names bitmapAndAll {"位图文件(*.bmp)", "All Files(*.*)"};
    // The index counts from 1 and the selection from 0, so index 2 in the next row gives selection
    // 1.
    QTest::newRow("index 1 selects the bitmap files") << bitmapFilter << 1 << bitmapAndAll << 0;
    QTest::newRow("index 2 selects all files") << bitmapFilter << 2 << bitmapAndAll << 1;
    // With two file types only 1 and 2 are valid. 0, 3 and -1 lie outside and all fall back to
    // selection 0.
    QTest::newRow("index 0 selects the first") << bitmapFilter << 0 << bitmapAndAll << 0;
    QTest::newRow("index past the end selects the first") << bitmapFilter << 3 << bitmapAndAll << 0;
    QTest::newRow("negative index selects the first") << bitmapFilter << -1 << bitmapAndAll << 0;
    // Qt reads the patterns from the brackets of a name filter, parted by blanks, so "*.bmp;*.dib"
    // becomes "(*.bmp *.dib)". The bitmap descriptions above already name their pattern and are
    // passed on unchanged.
    QTest::newRow("description without its pattern gets it added")
        << std::string("Pictures|*.bmp;*.dib|Text|*.txt") << 2 << Names {"Pictures (*.bmp *.dib)", "Text (*.txt)"} << 1;
    // Splitting at "|" gives three parts, and the third has no partner.
    QTest::newRow("a description with no pattern is left out")
        << std::string("Pictures|*.bmp|Loose") << 1 << Names {"Pictures (*.bmp)"} << 0;
    // The selection is 0 here although there is no entry it could point to.
    QTest::newRow("no filter, no file types") << std::string() << 1 << Names {} << 0;
}

void TestCommonDialog::filterBecomesNameFilters()
{
    QFETCH(std::string, filter);
    QFETCH(int, filterIndex);
    QFETCH(Names, nameFilters);
    QFETCH(int, selected);

    tk::CommonDialog dialog(nullptr);
    dialog.setFilter(filter);
    // The setter takes a 16-bit index while the data column is an int; the rows' values all fit.
    dialog.setFilterIndex(std::int16_t(filterIndex));
    // The request can be had without showing anything, so this test needs neither a chooser nor a
    // dialog.
    const tk::SaveDialogRequest request = dialog.saveRequest();
    QCOMPARE(request.nameFilters, nameFilters);
    QCOMPARE(request.selectedFilter, selected);
}

void TestCommonDialog::chooserIsAskedWithTheRequest()
{
    std::vector<tk::SaveDialogRequest> asked;
    tk::CommonDialog::setChooser([&](const tk::SaveDialogRequest& r) -> std::optional<std::string> {
        asked.push_back(r);
        return "/tmp/figure";
    });
    tk::CommonDialog dialog(nullptr);
    dialog.setCancelError(true);
    dialog.setFilter(bitmapFilter);
    dialog.setFilterIndex(1);
    dialog.showSave();

    QCOMPARE(asked.size(), std::size_t(1));
    // The extra brackets keep the preprocessor from taking the comma inside the braces for the end
    // of a macro argument.
    QCOMPARE(asked.front().nameFilters, (Names {"位图文件(*.bmp)", "All Files(*.*)"}));
    QCOMPARE(asked.front().selectedFilter, 0);
}

void TestCommonDialog::cancelWithCancelErrorThrows()
{
    // An empty optional is the chooser's way of saying that the user cancelled.
    tk::CommonDialog::setChooser([](const tk::SaveDialogRequest&) { return std::optional<std::string>(); });
    tk::CommonDialog dialog(nullptr);
    dialog.setCancelError(true);
    dialog.setFilter(bitmapFilter);
    dialog.setFilterIndex(1);

    try {
        dialog.showSave();
        // Reached only when showSave() does not throw; the macro then records the failure and
        // leaves the function.
        QFAIL("a cancel returned normally");
    } catch (const tk::RuntimeError& error) {
        QVERIFY(error.cancelled());
    }
    QVERIFY(dialog.fileName().empty());
}

void TestCommonDialog::cancelWithoutCancelErrorClearsName()
{
    // Captured by reference, so changing it between the two calls changes what the same chooser
    // answers.
    std::optional<std::string> answer = "/tmp/first";
    tk::CommonDialog::setChooser([&](const tk::SaveDialogRequest&) { return answer; });
    tk::CommonDialog dialog(nullptr);
    dialog.setFilter(bitmapFilter);
    dialog.showSave();
    QCOMPARE(dialog.fileName(), std::string("/tmp/first"));

    answer.reset();
    dialog.showSave();   // no error
    // Without an exception the empty name is the only sign of a cancel. A name left from the first
    // call would look like a fresh confirmation.
    QVERIFY(dialog.fileName().empty());
}

void TestCommonDialog::confirmedNameIsUnchanged_data()
{
    QTest::addColumn<std::string>("name");
    QTest::addColumn<int>("filterIndex");
    // Neither the filter nor its index may add anything: "figure" under "*.bmp" must not become
    // "figure.bmp".
    QTest::newRow("no extension under the bitmap files") << std::string("/tmp/figure") << 1;
    QTest::newRow("another extension under all files") << std::string("/tmp/figure.png") << 2;
    QTest::newRow("Chinese name with blanks") << std::string("/tmp/图 形 1") << 1;
    QTest::newRow("relative name") << std::string("figure") << 1;
}

void TestCommonDialog::confirmedNameIsUnchanged()
{
    QFETCH(std::string, name);
    QFETCH(int, filterIndex);
    tk::CommonDialog::setChooser([&](const tk::SaveDialogRequest&) { return std::optional<std::string>(name); });
    tk::CommonDialog dialog(nullptr);
    dialog.setCancelError(true);
    dialog.setFilter(bitmapFilter);
    dialog.setFilterIndex(std::int16_t(filterIndex));
    dialog.showSave();
    QCOMPARE(dialog.fileName(), name);
}

void TestCommonDialog::realDialog_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("cancelError");
    QTest::newRow("cancel, cancel error on: throws cancelled") << false << true;
    QTest::newRow("cancel, cancel error off: empty name") << false << false;
    QTest::newRow("a name typed without extension comes back unchanged") << true << true;
}

void TestCommonDialog::realDialog()
{
    QFETCH(bool, confirm);
    QFETCH(bool, cancelError);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString typed = dir.filePath(QStringLiteral("figure"));

    Seen seen;
    // Answers the dialog while it is up; gone with this scope if no dialog ever opens.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fileDialog)
            return;
        // What the dialog shows is noted at the first tick only, before the test types or closes
        // anything.
        if (!seen.opened) {
            seen.opened = true;
            for (int i = 0; i < fileTypes(*fileDialog)->count(); ++i)
                seen.nameFilters << fileTypes(*fileDialog)->itemText(i);
            seen.title = fileDialog->windowTitle();
            seen.selectedNameFilter = fileDialog->selectedNameFilter();
            seen.defaultSuffix = fileDialog->defaultSuffix();
            seen.native = !fileDialog->testOption(QFileDialog::DontUseNativeDialog);
            seen.saving = fileDialog->acceptMode() == QFileDialog::AcceptSave;
        }
        // Asked again at every tick until it closes: while its folder is still loading, the dialog
        // can let an accept pass unanswered.
        if (confirm) {
            // Typed into the name field, as a user does; the dialog reads it when it accepts.
            auto* nameField = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!nameField)
                return;
            // The whole path is typed, so the answer does not depend on the folder the dialog
            // opened in.
            nameField->setText(typed);
            // QFileDialog makes accept() protected while QDialog has it public, hence the cast.
            // The method is virtual, so QFileDialog's own version still runs.
            static_cast<QDialog*>(fileDialog)->accept();   // as the Save button does
        } else {
            fileDialog->reject();
        }
    });
    poll.start();

    QWidget owner;
    tk::CommonDialog dialog(&owner);
    dialog.setCancelError(cancelError);
    dialog.setFilter(bitmapFilter);
    dialog.setFilterIndex(1);
    bool cancelled = false;
    try {
        dialog.showSave();
    } catch (const tk::RuntimeError& error) {
        cancelled = error.cancelled();
    }

    QVERIFY(seen.opened);
    QCOMPARE(seen.nameFilters, (QStringList {QStringLiteral("位图文件(*.bmp)"), QStringLiteral("All Files(*.*)")}));
    QCOMPARE(seen.selectedNameFilter, QStringLiteral("位图文件(*.bmp)"));
    // With a default suffix Qt would add an extension to the typed "figure" by itself.
    QVERIFY(seen.defaultSuffix.isEmpty());
    QVERIFY(!seen.native);
    QVERIFY(seen.saving);
    QCOMPARE(seen.title, QStringLiteral("另存为"));
    // Only the row with a cancel and the cancel error on may throw; the other two give false.
    QCOMPARE(cancelled, !confirm && cancelError);
    QCOMPARE(QString::fromStdString(dialog.fileName()), confirm ? typed : QString());
    // The dialog only picks a name. Confirming it must leave the folder empty.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// "All Files(*.*)" lists every file, as "*.*" does on the desktop that filter texts are written
// for; choosing it leaves the typed name as it is.
void TestCommonDialog::allFilesListsNamesWithoutADot()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"noext", "figure.bmp", "notes.txt"})
        QVERIFY(touch(dir.filePath(QString::fromLatin1(name))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // The dialog opens in the current folder, which decides what it lists. Declared after dir, so
    // the old folder is restored before the temporary one is removed.
    InFolder here(QFile::encodeName(dir.path()));
    QVERIFY(here.ok);

    QStringList shownTypes;
    QString nameAfterChoice;
    tk::CommonDialog control(nullptr);
    control.setFilter(bitmapFilter);
    control.setFilterIndex(1);
    // The first step waits until the bitmap type lists just "figure.bmp" and the folder "sub", as
    // folders are shown under either type. After the change of type, the third step waits for all
    // four names.
    const bool done = driveDialog(control, {
        [](QFileDialog& d) { return listed(d) == QStringList {"figure.bmp", "sub"}; },
        [&](QFileDialog& d) {
            for (int i = 0; i < fileTypes(d)->count(); ++i)
                shownTypes << fileTypes(d)->itemText(i);
            // Typed before the type changes, so the text read back afterwards shows whether the
            // choice altered it.
            nameField(d)->setText(QStringLiteral("figure.png"));
            chooseFileType(d, 1);
            nameAfterChoice = nameField(d)->text();
            return true;
        },
        [](QFileDialog& d) { return listed(d) == QStringList {"figure.bmp", "noext", "notes.txt", "sub"}; },
        cancel(),
    });
    QCOMPARE(shownTypes, (QStringList {QStringLiteral("位图文件(*.bmp)"), QStringLiteral("All Files(*.*)")}));
    QCOMPARE(nameAfterChoice, QStringLiteral("figure.png"));
    QVERIFY(done);
}

// A dialog left in another folder does not carry it over to the next one.
void TestCommonDialog::opensInTheCurrentFolderEveryTime()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    InFolder here(QFile::encodeName(dir.path()));
    QVERIFY(here.ok);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));

    tk::CommonDialog control(nullptr);
    control.setFilter(bitmapFilter);
    // Comparing QFileInfo objects rather than strings lets two spellings of one folder match, for
    // example when the temporary path runs through a symbolic link.
    QVERIFY(driveDialog(control, {
        [](QFileDialog& d) { return QFileInfo(d.directory().absolutePath()) == QFileInfo(QDir::currentPath()); },
        [&](QFileDialog& d) {
            // Typed and accepted again at each tick until the dialog has moved to the folder; only
            // then does the next step cancel it.
            nameField(d)->setText(elsewhere);
            static_cast<QDialog&>(d).accept();   // a folder's name: the dialog goes there
            return QFileInfo(d.directory().absolutePath()) == QFileInfo(elsewhere);
        },
        cancel(),
    }));
    QString second;
    QVERIFY(driveDialog(control, {
        [&](QFileDialog& d) {
            second = d.directory().absolutePath();
            return true;
        },
        cancel(),
    }));
    // The same control is shown a second time, so a folder remembered in it or in Qt would turn up
    // here as "elsewhere".
    QCOMPARE(QFileInfo(second), QFileInfo(dir.path()));
}

// A file's type in the dialog comes from its name; its content is never read, since reading
// some files (under /proc) never returns.
void TestCommonDialog::typesAreToldByNameNotContent()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        // One set of bytes goes into both files below, so that a difference in their types can
        // come only from the names.
        QImage(4, 4, QImage::Format_RGB32).save(&buffer, "BMP");
    }
    QVERIFY(touch(dir.filePath(QStringLiteral("picture")), bmp));
    QVERIFY(touch(dir.filePath(QStringLiteral("picture.bmp")), bmp));
    InFolder here(QFile::encodeName(dir.path()));
    QVERIFY(here.ok);

    QString withoutName, withName;
    tk::CommonDialog control(nullptr);
    control.setFilter("All|*");
    QVERIFY(driveDialog(control, {
        [&](QFileDialog& d) {
            auto* model = d.findChild<QFileSystemModel*>();
            // The model fills itself in the background. The step holds once both types have text,
            // and is repeated until then.
            withoutName = model->type(model->index(dir.filePath(QStringLiteral("picture"))));
            withName = model->type(model->index(dir.filePath(QStringLiteral("picture.bmp"))));
            return !withoutName.isEmpty() && !withName.isEmpty();
        },
        cancel(),
    }));
    QVERIFY2(withName.contains(QStringLiteral("BMP"), Qt::CaseInsensitive), qPrintable(withName));
    QVERIFY2(!withoutName.contains(QStringLiteral("BMP"), Qt::CaseInsensitive), qPrintable(withoutName));
}

void TestCommonDialog::nameTooLongComesBack_data()
{
    QTest::addColumn<QString>("name");
    // 300 characters are 300 bytes here, beyond the 255 bytes that common Linux file systems allow
    // for one name.
    QTest::newRow("more characters than the folder takes") << QString(300, QLatin1Char('f'));
    // Only 100 characters, but this one takes three bytes in UTF-8, so the name is 300 bytes long.
    // A check that counted characters would let it through.
    QTest::newRow("more bytes than the folder takes, in Chinese") << QString(100, QChar(0x56fe));
}

// The dialog hands such a name back rather than staying open without a word; the save says why.
void TestCommonDialog::nameTooLongComesBack()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString typed = dir.filePath(name);

    bool saveEnabled = false;
    tk::CommonDialog control(nullptr);
    control.setCancelError(true);
    control.setFilter(bitmapFilter);
    // The result is not used, because the name checked below tells enough: if the dialog stayed
    // open, the deadline would cancel it and the name would be empty.
    driveDialog(control, {
        [&](QFileDialog& d) {
            nameField(d)->setText(typed);
            QPushButton* save = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
            // Noted before the click, since clicking a disabled button does nothing and would look
            // the same as a dialog that ignores the name.
            saveEnabled = save->isEnabled();
            save->click();
            return true;
        },
    });
    QVERIFY(saveEnabled);
    // Compared as the bytes the file system would get, which is the form the control returns.
    QCOMPARE(control.fileName(), QFile::encodeName(typed).toStdString());
}

void TestCommonDialog::bareNameInALegacyNamedFolder()
{
    LegacyFolder legacy;
    QVERIFY(legacy.ok);
    const QByteArray& folder = legacy.path;
    // Declared after legacy, so the process has left the folder by the time its destructor removes
    // it.
    InFolder here(folder);
    QVERIFY(here.ok);

    tk::CommonDialog control(nullptr);
    control.setCancelError(true);
    control.setFilter(bitmapFilter);
    QVERIFY(driveDialog(control, {
        [](QFileDialog& d) {
            nameField(d)->setText(QStringLiteral("figure"));
            static_cast<QDialog&>(d).accept();   // as the Save button does
            return true;
        },
    }));
    // The bare name must come back joined to the folder's real bytes. A path that had passed
    // through a QString would have lost them and would name another place.
    QCOMPARE(control.fileName(), (folder + "/figure").toStdString());
}

void TestCommonDialog::replacingAFileQtCannotSpellIsAsked_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("answered yes: the name comes back") << true;
    QTest::newRow("answered no: the dialog stays open") << false;
}

// Qt asks only about files it can see; in a folder named in GBK bytes it sees none.
void TestCommonDialog::replacingAFileQtCannotSpellIsAsked()
{
    QFETCH(bool, replace);
    LegacyFolder legacy;
    QVERIFY(legacy.ok);
    const QByteArray& folder = legacy.path;
    const QByteArray existing = folder + "/figure";
    // Made with the system call because a QString cannot carry the folder's name to QFile.
    const int fd = ::open(existing.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0 && ::write(fd, "kept", 4) == 4 && ::close(fd) == 0);
    InFolder here(folder);
    QVERIFY(here.ok);

    QString question;
    // A second timer beside the one in driveDialog(): this one acts only on a message box, the
    // other only on a file dialog, so neither takes the other's turn.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Kept before the click, which closes the box. The text also serves as the mark that the
        // question came up at all.
        question = box->text();
        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    answer.start();

    tk::CommonDialog control(nullptr);
    control.setCancelError(true);
    control.setFilter(bitmapFilter);
    bool cancelled = false;
    bool askedFirst = false;
    // After a yes the dialog closes during the first step and the second need not run, so the
    // returned value is not checked. After a no the dialog is still there, and the second step
    // cancels it.
    driveDialog(control, {
        [](QFileDialog& d) {
            nameField(d)->setText(QStringLiteral("figure"));
            static_cast<QDialog&>(d).accept();   // as the Save button does
            return true;
        },
        [&](QFileDialog& d) {
            // Still open after a no: cancel it.
            askedFirst = !question.isEmpty();
            d.reject();
            return true;
        },
    }, &cancelled);
    // The question has to name the file in both rows, whichever answer is given.
    QVERIFY2(question.contains(QStringLiteral("figure")), qPrintable(question));
    if (replace) {
        QVERIFY(!cancelled);
        QCOMPARE(control.fileName(), existing.toStdString());
    } else {
        // Shows that the question came before the cancel, so the dialog had stayed open after the
        // no.
        QVERIFY(askedFirst);
        QVERIFY(cancelled);
    }
}

QUELLOR_TEST_MAIN(TestCommonDialog)
#include "tst_commondialog.moc"
