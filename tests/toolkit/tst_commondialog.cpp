// The save dialog control: how its filter text and index become the dialog's file types, what a
// cancel does with and without the cancel error, and Qt's own dialog as the control opens it.

#include "support/TestMain.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/RuntimeError.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
// Descriptions and patterns alternate between the bars, so these four pieces make two file types,
// which filter indexes 1 and 2 select.
const std::string bitmapFilter = "位图文件(*.bmp)|*.bmp|All Files(*.*)|*.*";

// What the real dialog showed when it opened.
struct Seen {
    // Turns true at the first timer tick that finds the dialog; the other fields are filled at
    // that same tick.
    bool opened = false;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString defaultSuffix;
    // This and saving start as the opposite of what realDialog() expects, so values that were
    // never read cannot pass.
    bool native = true;
    bool saving = false;
};

} // namespace

// Most tests put a chooser function in the dialog's place and look at the request it gets or the
// name that comes back. realDialog() sets none, so showSave() opens Qt's dialog, which a timer
// answers from inside the modal loop.
class TestCommonDialog : public QObject {
    Q_OBJECT

private slots:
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
};

// Qt Test runs this after each test function and each data row. The chooser is static and outlives
// the test, while several of the lambdas refer to that test's locals; one left in place would hold
// dead references and keep realDialog() from reaching Qt's dialog.
void TestCommonDialog::cleanup()
{
    tk::CommonDialog::setChooser({});
}

void TestCommonDialog::filterBecomesNameFilters_data()
{
    QTest::addColumn<std::string>("filter");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<Names>("nameFilters");
    QTest::addColumn<int>("selected");

    const Names bitmapAndAll {"位图文件(*.bmp)", "All Files(*.*)"};
    // The filter index counts from 1 and the selected position from 0, so 1 becomes 0 and 2
    // becomes 1.
    QTest::newRow("index 1 selects the bitmap files") << bitmapFilter << 1 << bitmapAndAll << 0;
    QTest::newRow("index 2 selects all files") << bitmapFilter << 2 << bitmapAndAll << 1;
    QTest::newRow("index 0 selects the first") << bitmapFilter << 0 << bitmapAndAll << 0;
    // With two file types, 3 is the first index past the end; it falls back to position 0, as 0
    // and -1 do.
    QTest::newRow("index past the end selects the first") << bitmapFilter << 3 << bitmapAndAll << 0;
    QTest::newRow("negative index selects the first") << bitmapFilter << -1 << bitmapAndAll << 0;
    // The semicolon between patterns becomes a blank and the result goes in brackets:
    // "*.bmp;*.dib" gives "(*.bmp *.dib)". The bitmap rows above already carry their pattern and
    // stay as they are.
    QTest::newRow("description without its pattern gets it added")
        << std::string("Pictures|*.bmp;*.dib|Text|*.txt") << 2 << Names {"Pictures (*.bmp *.dib)", "Text (*.txt)"} << 1;
    // Three pieces make one pair and a leftover; "Loose" has no partner, so one file type remains.
    QTest::newRow("a description with no pattern is left out")
        << std::string("Pictures|*.bmp|Loose") << 1 << Names {"Pictures (*.bmp)"} << 0;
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
    dialog.setFilterIndex(std::int16_t(filterIndex));
    const tk::SaveDialogRequest request = dialog.saveRequest();
    QCOMPARE(request.nameFilters, nameFilters);
    QCOMPARE(request.selectedFilter, selected);
}

void TestCommonDialog::chooserIsAskedWithTheRequest()
{
    std::vector<tk::SaveDialogRequest> asked;
    // The return type is spelled out because the literal alone would make the lambda return a
    // plain char pointer. Each request is copied into asked, to be checked after showSave() has
    // returned.
    tk::CommonDialog::setChooser([&](const tk::SaveDialogRequest& r) -> std::optional<std::string> {
        asked.push_back(r);
        return "/tmp/figure";
    });
    tk::CommonDialog dialog(nullptr);
    dialog.setCancelError(true);
    dialog.setFilter(bitmapFilter);
    dialog.setFilterIndex(1);
    dialog.showSave();

    // A failed QCOMPARE leaves the function, so front() is not called on an empty list.
    QCOMPARE(asked.size(), std::size_t(1));
    QCOMPARE(asked.front().nameFilters, (Names {"位图文件(*.bmp)", "All Files(*.*)"}));
    QCOMPARE(asked.front().selectedFilter, 0);
}

void TestCommonDialog::cancelWithCancelErrorThrows()
{
    // An empty optional is how a chooser reports a cancel.
    tk::CommonDialog::setChooser([](const tk::SaveDialogRequest&) { return std::optional<std::string>(); });
    tk::CommonDialog dialog(nullptr);
    dialog.setCancelError(true);
    dialog.setFilter(bitmapFilter);
    dialog.setFilterIndex(1);

    try {
        dialog.showSave();
        // Reached only when showSave() did not throw.
        QFAIL("a cancel returned normally");
    } catch (const tk::RuntimeError& error) {
        QVERIFY(error.cancelled());
    }
    QVERIFY(dialog.fileName().empty());
}

void TestCommonDialog::cancelWithoutCancelErrorClearsName()
{
    // The chooser captures this by reference, so the reset further down turns its next answer into
    // a cancel. The first call must set a name, or an empty one at the end would not show that the
    // cancel cleared it.
    std::optional<std::string> answer = "/tmp/first";
    tk::CommonDialog::setChooser([&](const tk::SaveDialogRequest&) { return answer; });
    tk::CommonDialog dialog(nullptr);
    dialog.setFilter(bitmapFilter);
    dialog.showSave();
    QCOMPARE(dialog.fileName(), std::string("/tmp/first"));

    answer.reset();
    dialog.showSave();   // no error
    QVERIFY(dialog.fileName().empty());
}

void TestCommonDialog::confirmedNameIsUnchanged_data()
{
    QTest::addColumn<std::string>("name");
    QTest::addColumn<int>("filterIndex");
    // The selected type is *.bmp, yet ".bmp" must not be appended; the next row likewise keeps
    // .png.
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
    // The path lies in a fresh directory of its own, so the listing at the end would show any file
    // the dialog made.
    const QString typed = dir.filePath(QStringLiteral("figure"));

    Seen seen;
    // Answers the dialog while it is up; gone with this scope if no dialog ever opens.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null while no modal widget is up or when it is not a file dialog; the next tick then
        // looks again.
        auto* fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fileDialog)
            return;
        // Read once, before a name is typed, so these are the settings the dialog opened with.
        if (!seen.opened) {
            seen.opened = true;
            seen.nameFilters = fileDialog->nameFilters();
            seen.selectedNameFilter = fileDialog->selectedNameFilter();
            seen.defaultSuffix = fileDialog->defaultSuffix();
            // The option is a negative, hence the inversion: native is false when Qt draws the
            // dialog itself, which the search for its name field relies on.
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
            nameField->setText(typed);
            // accept() is protected in QFileDialog but public in QDialog; being virtual, it still
            // runs the file dialog's own version through the cast.
            static_cast<QDialog*>(fileDialog)->accept();   // as the Save button does
        } else {
            fileDialog->reject();
        }
    });
    // Must start before showSave(), which does not return until the dialog closes; only its event
    // loop lets the timer fire.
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
        // An error other than a cancel leaves this false, which fails the first row's check below.
        cancelled = error.cancelled();
    }

    QVERIFY(seen.opened);
    QCOMPARE(seen.nameFilters, (QStringList {QStringLiteral("位图文件(*.bmp)"), QStringLiteral("All Files(*.*)")}));
    QCOMPARE(seen.selectedNameFilter, QStringLiteral("位图文件(*.bmp)"));
    QVERIFY(seen.defaultSuffix.isEmpty());
    QVERIFY(!seen.native);
    QVERIFY(seen.saving);
    // True only for the first row, confirm off and cancel error on; the other two rows must return
    // without a cancel error.
    QCOMPARE(cancelled, !confirm && cancelError);
    // Both kinds of cancel leave the name empty, whether or not showSave() threw.
    QCOMPARE(QString::fromStdString(dialog.fileName()), confirm ? typed : QString());
    // The control only hands back a name; even a confirmed one must not create the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QUELLOR_TEST_MAIN(TestCommonDialog)
#include "tst_commondialog.moc"
