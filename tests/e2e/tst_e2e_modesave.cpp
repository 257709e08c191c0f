// The real program on an X server: the mode button, and saving the kept figure through Qt's own file dialog.

#include "support/TestMain.h"
#include "tests/e2e/PelornScreen.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

using namespace screen;

namespace {
// The file is complete once it reads as a whole picture.
QImage waitForPicture(const QString& path, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QImage picture;
    while (picture.isNull() && !deadline.hasExpired()) {
        if (QFileInfo::exists(path))
            picture = QImage(path, "BMP");
        if (picture.isNull())
            QThread::msleep(40);
    }
    return picture;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class E2eModeSave : public SessionTest {
    Q_OBJECT

    bool onlyMainWindow()
    {
        const QList<XWindow> windows = s_->x.visibleWindows();
        return windows.size() == 1 && windows.front().id == s_->x.mainWindow().id;
    }

    bool windowShows(qulonglong id)
    {
        for (const XWindow& w : s_->x.visibleWindows())
            if (w.id == id)
                return true;
        return false;
    }

    // Waits until the window is gone and, unless none is expected, another than the main one shows.
    std::optional<XWindow> waitForNextWindow(qulonglong gone)
    {
        std::optional<XWindow> next;
        s_->x.waitForShot([&](const QImage&) {
            if (windowShows(gone))
                return false;
            for (const XWindow& w : s_->x.visibleWindows())
                if (w.id != s_->x.mainWindow().id)
                    next = w;
            return next.has_value();
        });
        return next;
    }

    // Launched, started, the save dialog open; the dialog's window, or nothing.
    std::optional<XWindow> openSaveDialog(const QString& workDir)
    {
        QImage shot;
        if (!s_->launchIn(workDir) || !start(&shot))
            return std::nullopt;
        s_->x.click(centre(saveButton));
        return s_->x.waitForOtherWindow();
    }

    bool start(QImage* started)
    {
        s_->x.click(centre(startCloseButton));
        return s_->x.waitForShot(
            [&](const QImage& s) { return figureDrawn(s) && captionChanged(s, s_->first, startCloseButton); },
            20000, started);
    }

    // One step of the X phase; the phase label shows it, and the drawing comes with it.
    bool stepPhase(QImage* shot)
    {
        const QImage before = s_->x.windowShot();
        s_->x.click(rightArrow(xScroll(1)));
        return s_->x.waitForShot(
            [&](const QImage& s) { return part(s, xValueLabel(1)) != part(before, xValueLabel(1)) && figureDrawn(s); }, 20000,
            shot);
    }

private slots:
    void modeSwitchesAndSave()
    {
        QVERIFY2(s_->launch(), qPrintable(s_->why()));
        ProgramUnderX& x = s_->x;
        const QImage cellView = squareView(s_->cell);
        QImage shot;
        QVERIFY2(start(&shot), qPrintable(s_->why()));

        // Into immediate refresh: the kept figure goes, the picture stays, the label changes.
        x.click(centre(modeButton));
        QVERIFY2(x.waitForShot([&](const QImage& s) { return differences(part(s, squareInner), cellView) == 0; },
                               ProgramUnderX::defaultTimeoutMs, &shot),
                 qPrintable(s_->why()));
        QVERIFY2(x.waitForShot([&](const QImage& s) { return part(s, modeLabel) != part(s_->first, modeLabel); },
                               ProgramUnderX::defaultTimeoutMs, &shot),
                 qPrintable(s_->why()));
        const QImage refreshLabel = part(shot, modeLabel);

        // The save button is disabled: Enter opens no dialog and switches nothing.
        x.key({QStringLiteral("Return")});
        QVERIFY2(stepPhase(&shot), qPrintable(s_->why()));
        QVERIFY(onlyMainWindow());
        QCOMPARE(part(shot, modeLabel), refreshLabel);

        // Back to keep curves; the next change draws into the kept picture.
        x.click(centre(modeButton));
        QVERIFY2(x.waitForShot([&](const QImage& s) { return part(s, modeLabel) == part(s_->first, modeLabel); },
                               ProgramUnderX::defaultTimeoutMs, &shot),
                 qPrintable(s_->why()));
        QVERIFY2(stepPhase(&shot), qPrintable(s_->why()));

        // Saved under the typed name exactly, with no extension added.
        const QString saved = s_->dir.filePath(QStringLiteral("kept figure"));
        x.click(centre(saveButton));
        std::optional<XWindow> dialog = x.waitForOtherWindow();
        QVERIFY2(dialog, qPrintable(s_->why()));
        QCOMPARE(dialog->name, QStringLiteral("另存为"));
        x.type(saved);
        x.key({QStringLiteral("Return")});
        const QImage file = waitForPicture(saved, ProgramUnderX::defaultTimeoutMs);
        QVERIFY2(!file.isNull(), qPrintable(s_->why()));
        QCOMPARE(file.size(), squareInner.size());
        for (QPoint p : {QPoint(5, 5), QPoint(395, 395), QPoint(200, 200)})
            QCOMPARE(file.pixel(p), s_->cell.pixel(p));
        QCOMPARE(file.pixel(figureRight), green);
        QCOMPARE(file.pixel(figureLeft), green);
        QCOMPARE(QDir(s_->dir.path()).entryList(QDir::Files), QStringList({"cell.bmp", "kept figure"}));

        // A cancelled dialog writes nothing, and the program goes on.
        QVERIFY2(x.waitForShot([&](const QImage&) { return onlyMainWindow(); }), qPrintable(s_->why()));
        x.click(centre(saveButton));
        dialog = x.waitForOtherWindow();
        QVERIFY2(dialog, qPrintable(s_->why()));
        x.key({QStringLiteral("Escape")});
        QVERIFY2(x.waitForShot([&](const QImage&) { return onlyMainWindow(); }), qPrintable(s_->why()));
        QVERIFY2(stepPhase(&shot), qPrintable(s_->why()));
        QVERIFY(x.running());
        QCOMPARE(QDir(s_->dir.path()).entryList(QDir::Files), QStringList({"cell.bmp", "kept figure"}));
    }

    // A previous run's dialog settings, as Qt's dialog keeps them, point to another folder; this
    // run neither reads nor writes them, and writes nothing to the home folder either.
    void dialogKeepsNothingAndOpensInTheCurrentFolder()
    {
        ProgramUnderX& x = s_->x;
        const QString other = s_->dir.filePath(QStringLiteral("other"));
        const QString here = s_->dir.filePath(QStringLiteral("here"));
        QVERIFY(QDir().mkpath(other) && QDir().mkpath(here) && QDir().mkpath(x.configDir()));
        const QString seeded = QDir(x.configDir()).filePath(QStringLiteral("QtProject.conf"));
        const QByteArray previousRun = "[FileDialog]\nhistory=file://" + QFile::encodeName(other) +
                                       "\nlastVisited=file://" + QFile::encodeName(other) + "\n";
        {
            QFile conf(seeded);
            QVERIFY(conf.open(QIODevice::WriteOnly) && conf.write(previousRun) == previousRun.size());
        }

        for (const QString& name : {QStringLiteral("first"), QStringLiteral("second")}) {
            if (name == QLatin1String("first")) {
                QVERIFY2(openSaveDialog(here), qPrintable(s_->why()));
            } else {
                QVERIFY2(x.waitForShot([&](const QImage&) { return onlyMainWindow(); }), qPrintable(s_->why()));
                x.click(centre(saveButton));
                QVERIFY2(x.waitForOtherWindow(), qPrintable(s_->why()));
            }
            x.type(name);   // a bare name
            x.key({QStringLiteral("Return")});
            QVERIFY2(!waitForPicture(QDir(here).filePath(name), ProgramUnderX::defaultTimeoutMs).isNull(), qPrintable(s_->why()));
        }
        QVERIFY2(x.waitForShot([&](const QImage&) { return onlyMainWindow(); }), qPrintable(s_->why()));
        QCOMPARE(entries(other), QStringList());
        QCOMPARE(entries(x.configDir()), QStringList {QStringLiteral("QtProject.conf")});
        QCOMPARE(readAll(seeded), previousRun);
        QCOMPARE(entries(x.homeDir()), QStringList());
        QVERIFY(x.running());
    }

    // Some files never answer a read (/proc/kmsg, for root); the dialog lists their folder
    // without reading them and still closes.
    void procFolderDoesNotHangTheDialog()
    {
        ProgramUnderX& x = s_->x;
        const std::optional<XWindow> dialog = openSaveDialog(s_->dir.path());
        QVERIFY2(dialog, qPrintable(s_->why()));
        const auto dialogShot = [&] { return x.screenshot().copy(dialog->geometry); };
        const QImage before = dialogShot();
        x.type(QStringLiteral("/proc/"));
        x.key({QStringLiteral("Return")});
        // The dialog has gone into the folder once its list shows something else.
        const QDeadlineTimer deadline(ProgramUnderX::defaultTimeoutMs);
        QImage now = dialogShot();
        while (!deadline.hasExpired() && (now.isNull() || now == before)) {
            QThread::msleep(40);
            now = dialogShot();
        }
        QVERIFY(!now.isNull() && now != before);
        // The first Escape may close the list of completions of the typed name.
        for (int i = 0; i < 3 && windowShows(dialog->id); ++i) {
            x.key({QStringLiteral("Escape")});
            x.waitForShot([&](const QImage&) { return !windowShows(dialog->id); }, 2000);
        }
        QVERIFY(!windowShows(dialog->id));
        QImage shot;
        QVERIFY2(stepPhase(&shot), qPrintable(s_->why()));
        QCOMPARE(entries(s_->dir.path()), QStringList {QStringLiteral("cell.bmp")});
    }

    // A name longer than the folder takes: the dialog closes and the failed save says why.
    void tooLongNameIsReported()
    {
        ProgramUnderX& x = s_->x;
        const std::optional<XWindow> dialog = openSaveDialog(s_->dir.path());
        QVERIFY2(dialog, qPrintable(s_->why()));
        x.type(QString(300, QLatin1Char('f')));
        x.key({QStringLiteral("Return")});
        const std::optional<XWindow> message = waitForNextWindow(dialog->id);
        QVERIFY2(message, qPrintable(s_->why()));
        QCOMPARE(message->name, QStringLiteral("Quellor"));
        QVERIFY(x.focus(*message));
        x.key({QStringLiteral("Return")});
        QVERIFY2(x.waitForShot([&](const QImage&) { return onlyMainWindow(); }), qPrintable(s_->why()));
        QVERIFY(x.running());
        QCOMPARE(entries(s_->dir.path()), QStringList {QStringLiteral("cell.bmp")});
    }

    // The current folder is named in GBK bytes ("测试"), which are no UTF-8; the program is
    // started there through a link, as a shell's cd would leave it.
    void bareNameSavesIntoALegacyNamedFolder()
    {
        const QByteArray folder = QFile::encodeName(s_->dir.path()) + "/\xb2\xe2\xca\xd4";
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        const QString link = s_->dir.filePath(QStringLiteral("legacy"));
        QVERIFY(::symlink(folder.constData(), QFile::encodeName(link).constData()) == 0);
        const std::optional<XWindow> dialog = openSaveDialog(link);
        QVERIFY2(dialog, qPrintable(s_->why()));
        s_->x.type(QStringLiteral("figure"));
        s_->x.key({QStringLiteral("Return")});
        const QImage file = waitForPicture(link + QStringLiteral("/figure"), ProgramUnderX::defaultTimeoutMs);
        QVERIFY2(!file.isNull(), qPrintable(s_->why()));
        QCOMPARE(file.size(), squareInner.size());
        s_->x.stop();
        for (const char* name : {"/figure", "/cell.bmp"})
            ::unlink((folder + name).constData());
        ::rmdir(folder.constData());
    }
};

QUELLOR_TEST_MAIN(E2eModeSave)
#include "tst_e2e_modesave.moc"
