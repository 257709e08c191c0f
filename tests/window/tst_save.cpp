// The save button "保存": the kept figure of the square display written as a BMP file under the
// name that the save dialog gives, with the dialog answered by the test.

#include "PelornFixture.h"

#include "support/TestMain.h"
#include "support/WriteLock.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ProgramEnd.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QScopeGuard>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <optional>
#include <sys/resource.h>

// Presses the save button Command3 in a real window and checks what the dialog was asked for,
// which files and messages result, and that the kept figure is unchanged. init() puts hooks in
// place of the dialog, the message box and the program's end; they take answers from the queue
// below and record what happens in the other members. A test therefore queues its answers before
// it clicks and compares the records right after. cleanup() removes the hooks and fails a test in
// which the program asked to end.
class tst_save : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nothingBeforeTheStart();
    void offersBitmapFilesFirstEveryTime();
    void cancelWritesNothingAndSaysNothing();
    void savedFile_data();
    void savedFile();
    void unwritablePlaceIsReportedAndChangesNothing();
    void failedWriteLeavesExistingFileWhole_data();
    void failedWriteLeavesExistingFileWhole();
    void twoSavesInARowWriteTheSameBytes();
    void holdsEveryFigureSinceTheStart();
    void afterImmediateRefreshAndBackHoldsBackgroundAlone_data();
    void afterImmediateRefreshAndBackHoldsBackgroundAlone();
    void disabledInImmediateRefresh();

private:
    // The next answers of the dialog: a name, or nothing for a cancel; a cancel once they run out.
    void answer(std::optional<QString> name) { answers_.push_back(std::move(name)); }
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would show.
    // The order by name lets tests compare with a literal list.
    static QStringList entries(const QDir& dir) { return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name); }
    // Gives a null image if the file cannot be opened or is not BMP, so a comparison with a real
    // picture then fails.
    static QImage readBmp(const QString& path);

    std::deque<std::optional<QString>> answers_;
    // One entry for each time the dialog was opened, cancelled or not.
    std::vector<tk::SaveDialogRequest> requests_;
    QStringList messages_;
    QList<int> ends_;
};

// The order counts: the tests expect selectedFilter 0, which is the bitmap entry.
const std::vector<std::string> offeredFilters {"位图文件(*.bmp)", "All Files(*.*)"};

void tst_save::init()
{
    // Qt Test runs all test functions and data rows on one object, so records of the previous one
    // would otherwise still be here.
    answers_.clear();
    requests_.clear();
    messages_.clear();
    ends_.clear();
    tk::CommonDialog::setChooser([this](const tk::SaveDialogRequest& request) -> std::optional<std::string> {
        // Recorded before the answer is looked up, so that a cancelled dialog is counted as well.
        requests_.push_back(request);
        if (answers_.empty())
            return std::nullopt;
        // Copied out first, because pop_front() destroys the element.
        const std::optional<QString> next = answers_.front();
        answers_.pop_front();
        if (!next)
            return std::nullopt;
        return next->toStdString();
    });
    tk::setMessageHook([this](const std::string& text) { messages_ << QString::fromStdString(text); });
    tk::setEndProgramHook([this](int status) { ends_ << status; });
}

void tst_save::cleanup()
{
    tk::CommonDialog::setChooser({});
    tk::setMessageHook({});
    tk::setEndProgramHook({});
    // Compared last, because a failing QCOMPARE returns at once and would leave the hooks, which
    // capture this object, installed.
    QCOMPARE(ends_, QList<int>());
}

// Reads the file as BMP data, whatever its name says.
QImage tst_save::readBmp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("BM"))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    // Reading from memory with the format given keeps the file's suffix out of it: "x.png" is
    // decoded as BMP too.
    QImageReader reader(&buffer, "bmp");
    // QImage's == treats pictures of different formats as unequal, so the file's pixel format is
    // brought to the one that the expected pictures use.
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

void tst_save::nothingBeforeTheStart()
{
    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.click("Command3");
    rig.pressEnter();
    rig.settle();
    QCOMPARE(requests_.size(), 0u);
    QCOMPARE(entries(rig.dir()), QStringList {"cell.bmp"});
    QCOMPARE(messages_, QStringList());
    QCOMPARE(rig.kept(), rig.background());
}

// The user's choice of type the time before, or any other filter left in the dialog, does not
// carry over to the next save.
void tst_save::offersBitmapFilesFirstEveryTime()
{
    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    tk::CommonDialog& dialog = rig.form().commonDialog("CommonDialog1");
    answer(rig.path("first"));
    answer(std::nullopt);
    // With the cancel in the middle, three requests lead to only two new files.
    answer(rig.path("second"));
    for (int i = 0; i < 3; ++i) {
        rig.click("Command3");
        // Spoils the dialog's state after each save, so the second and third requests are right
        // only if the button sets the filters anew.
        dialog.setFilterIndex(2);
        dialog.setFilter("Pictures|*.png");
    }
    QCOMPARE(requests_.size(), 3u);
    for (const tk::SaveDialogRequest& r : requests_) {
        QCOMPARE(r.nameFilters, offeredFilters);
        QCOMPARE(r.selectedFilter, 0);
    }
    QCOMPARE(entries(rig.dir()), (QStringList {"cell.bmp", "first", "second"}));
    QCOMPARE(messages_, QStringList());
}

void tst_save::cancelWritesNothingAndSaysNothing()
{
    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    const QImage kept = rig.kept();
    answer(std::nullopt);
    rig.click("Command3");
    QCOMPARE(requests_.size(), 1u);
    QCOMPARE(entries(rig.dir()), QStringList {"cell.bmp"});
    QCOMPARE(messages_, QStringList());
    QCOMPARE(rig.kept(), kept);

    // A second try shows that the cancel left the button working and the figure still there to be
    // saved.
    answer(rig.path("figure.bmp"));
    rig.click("Command3");
    QCOMPARE(requests_.size(), 2u);
    QCOMPARE(readBmp(rig.path("figure.bmp")), kept);
}

void tst_save::savedFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");
    QTest::newRow("name without an extension, none added") << "figure" << false;
    QTest::newRow("name with another extension, BMP all the same") << "x.png" << false;
    QTest::newRow("bitmap name") << "figure.bmp" << false;
    QTest::newRow("name of an existing file, replaced") << "figure.bmp" << true;
}

// The file holds the square display's inner area as the user sees it: the figure over the cell.
void tst_save::savedFile()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);

    OPEN_WINDOW(rig, fixture::wideLowCell());
    if (existing) {
        QFile old(rig.path(name));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // This text does not begin with "BM", so if it were left in place readBmp() would return a
        // null image.
        old.write("not a picture");
    }
    rig.start();
    // Painting lags behind the kept image, so wait until the screen has caught up before comparing
    // the file with it.
    QTRY_COMPARE(rig.squareScreen(), rig.kept());
    answer(rig.path(name));
    rig.click("Command3");

    QCOMPARE(messages_, QStringList());
    QCOMPARE(entries(rig.dir()), (QStringList {"cell.bmp", name}));
    const QImage saved = readBmp(rig.path(name));
    QCOMPARE(saved.size(), QSize(fixture::squareInner, fixture::squareInner));
    // Needed because the next check takes its green pixels from the saved picture itself and would
    // pass for a file with no figure at all.
    QVERIFY(fixture::greenCount(saved) > 500);
    // Proves that every pixel that is not green equals the background; where the green ones belong
    // is settled by the comparison with the screen.
    QCOMPARE(saved, rig.overBackground({fixture::greenMask(saved)}));
    QCOMPARE(saved, rig.squareScreen());
}

void tst_save::unwritablePlaceIsReportedAndChangesNothing()
{
    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    rig.setBar("HScroll1", 1, 30);
    QTRY_COMPARE(rig.squareScreen(), rig.kept());
    const QImage kept = rig.kept();
    // The strip's traces are not part of its kept image, so this copy of the screen is what shows
    // later whether they survived the failed save.
    const QImage strip = rig.stripScreen();
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const QString name = rig.path("missing/figure.bmp");

    answer(name);
    rig.click("Command3");
    rig.settle();

    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.front().contains(name), qPrintable(messages_.front()));
    QVERIFY2(messages_.front().startsWith(QStringLiteral("图形没有保存。")), qPrintable(messages_.front()));
    QVERIFY2(messages_.front().contains(name + QStringLiteral("：找不到文件或文件夹")), qPrintable(messages_.front()));
    QCOMPARE(entries(rig.dir()), QStringList {"cell.bmp"});

    // Still in the started state, -1; before the start the value is 0.
    QCOMPARE(rig.pelorn.running(), std::int16_t(-1));
    QCOMPARE(rig.caption("Label7"), QStringLiteral("保留曲线"));
    QVERIFY(rig.square().persistentImage());
    QVERIFY(rig.enabled("Command3"));
    QCOMPARE(rig.kept(), kept);
    QCOMPARE(rig.squareScreen(), kept);
    QCOMPARE(rig.stripScreen(), strip);

    // And it goes on: the next save, to a place that can be written, works.
    answer(rig.path("figure.bmp"));
    rig.click("Command3");
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(readBmp(rig.path("figure.bmp")), kept);
}

void tst_save::failedWriteLeavesExistingFileWhole_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only folder and file") << true;
    // Fails part of the way through the data, which is what an in-place write would not survive.
    QTest::newRow("file size limit reached while writing") << false;
}

void tst_save::failedWriteLeavesExistingFileWhole()
{
    QFETCH(bool, readOnlyFolder);

    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    QVERIFY(rig.dir().mkdir("keep"));
    const QString name = rig.path("keep/figure.bmp");
    // Smaller than the 64 KiB limit used below, while the picture needs more than 396 * 396 * 3 =
    // 470448 bytes, so the limit is reached while the new data is being written.
    const QByteArray original(3000, 'k');
    {
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(original), original.size());
    }
    answer(name);

    const QString folder = rig.path("keep");
    if (readOnlyFolder) {
        const bool locked = writeLock::lock(name) && writeLock::lock(folder);
        // Set up before the skip, which returns from the function, so that the folder can be
        // written and removed again on every way out.
        const auto unlock = qScopeGuard([&] {
            writeLock::unlock(folder);
            writeLock::unlock(name);
        });
        if (!locked)
            QSKIP("this process cannot make a file and its folder refuse writes");
        rig.click("Command3");
    } else {
        rlimit previous {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        // Only the soft limit is lowered; a process may raise that again up to the hard limit
        // without special rights.
        small.rlim_cur = 64 * 1024;
        // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error
        // that the program can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        rig.click("Command3");
        // The limit holds for the whole process, so it is lifted before anything else is written.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

    QCOMPARE(requests_.size(), 1u);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.front().contains(name), qPrintable(messages_.front()));
    QFile kept(name);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), original);
    // No partly written temporary file may stay beside the old one.
    QCOMPARE(entries(QDir(folder)), QStringList {"figure.bmp"});
}

void tst_save::twoSavesInARowWriteTheSameBytes()
{
    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    rig.setBar("HScroll2", 1, 45);
    answer(rig.path("one.bmp"));
    answer(rig.path("two.bmp"));
    rig.click("Command3");
    rig.click("Command3");

    QFile one(rig.path("one.bmp"));
    QFile two(rig.path("two.bmp"));
    QVERIFY(one.open(QIODevice::ReadOnly));
    QVERIFY(two.open(QIODevice::ReadOnly));
    const QByteArray bytes = one.readAll();
    // The pixels alone take 470448 bytes at three bytes each and the headers come on top; this
    // also keeps two empty files from passing as equal.
    QVERIFY(bytes.size() > 396 * 396 * 3);
    QCOMPARE(two.readAll(), bytes);
}

void tst_save::holdsEveryFigureSinceTheStart()
{
    // The settings add up because a moved bar stays where it was put: the third figure has both
    // HScroll1(1) at 30 and HScroll2(0) at 2.
    const QImage first = fixture::figureAlone({});
    const QImage second = fixture::figureAlone({{"HScroll1", 1, 30}});
    const QImage third = fixture::figureAlone({{"HScroll1", 1, 30}, {"HScroll2", 0, 2}});
    const QImage fourth = fixture::figureAlone({{"HScroll1", 1, 30}, {"HScroll2", 0, 2}, {"HScroll1", 2, 10}});
    // An empty mask would add nothing to the expected picture, and a figure missing from it would
    // go unnoticed.
    for (const QImage& f : {first, second, third, fourth})
        QVERIFY(fixture::greenCount(f) > 100);

    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    rig.setBar("HScroll1", 1, 30);
    rig.setBar("HScroll2", 0, 2);
    rig.setBar("HScroll1", 2, 10);
    answer(rig.path("all.bmp"));
    rig.click("Command3");

    // An exact match: all four figures are there, and no other pixel differs from the background.
    QCOMPARE(readBmp(rig.path("all.bmp")), rig.overBackground({first, second, third, fourth}));
}

void tst_save::afterImmediateRefreshAndBackHoldsBackgroundAlone_data()
{
    QTest::addColumn<bool>("drawInRefresh");
    QTest::newRow("straight back") << false;
    QTest::newRow("back after a drawing in immediate refresh") << true;
}

void tst_save::afterImmediateRefreshAndBackHoldsBackgroundAlone()
{
    QFETCH(bool, drawInRefresh);

    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    rig.setBar("HScroll1", 1, 30);
    rig.click("Command5");
    // A figure drawn between the two mode changes must be absent from the file, just like those
    // drawn before them.
    if (drawInRefresh)
        rig.setBar("HScroll2", 0, 2);
    rig.click("Command4");
    answer(rig.path("back.bmp"));
    rig.click("Command3");

    QCOMPARE(messages_, QStringList());
    QCOMPARE(readBmp(rig.path("back.bmp")), rig.background());
}

// The save button is the window's default button, so Enter would reach it but for its being disabled.
void tst_save::disabledInImmediateRefresh()
{
    OPEN_WINDOW(rig, fixture::wideLowCell());
    rig.start();
    // Shows that Enter does reach the button while it is enabled; without this the unchanged count
    // below would prove nothing. No answer is queued, so the dialog is cancelled and no file is
    // written.
    rig.pressEnter();
    QCOMPARE(requests_.size(), 1u);

    rig.click("Command5");
    rig.click("Command3");
    rig.pressEnter();
    rig.settle();
    QCOMPARE(requests_.size(), 1u);
    QCOMPARE(entries(rig.dir()), QStringList {"cell.bmp"});
    QCOMPARE(messages_, QStringList());
}

QUELLOR_TEST_MAIN(tst_save)
#include "tst_save.moc"
