// The real program on an X server: the mode button, and saving the kept figure through Qt's own file dialog.

#include "support/TestMain.h"
#include "tests/e2e/PelornScreen.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QThread>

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
} // namespace

class E2eModeSave : public SessionTest {
    Q_OBJECT

    bool onlyMainWindow()
    {
        const QList<XWindow> windows = s_->x.visibleWindows();
        return windows.size() == 1 && windows.front().id == s_->x.mainWindow().id;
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
};

QUELLOR_TEST_MAIN(E2eModeSave)
#include "tst_e2e_modesave.moc"
