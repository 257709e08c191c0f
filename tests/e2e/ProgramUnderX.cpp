/*
 * Runs an X server, the built program and the X command-line tools as child processes, and turns
 * what they write into a display number, window lists and images. startServer has to succeed
 * before startProgram, since it finds the display that the program, xdotool and xwd connect to.
 * waitForMainWindow comes next and fills main_, whose id and geometry waitForOtherWindow,
 * windowShot and click rely on. The xdotool and xwd calls go through runTool, and screenshot
 * passes the dump to imageFromXwd. Failures leave their reason in why_, which a later failure
 * overwrites and a success does not clear.
 */
#include "tests/e2e/ProgramUnderX.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <bit>

#ifndef QUELLOR_BINARY
#error "QUELLOR_BINARY must name the built program"
#endif

namespace {
// Bounds each single wait on a child process, not a whole operation: a tool that hangs can use it
// up once to finish and again after the kill.
constexpr int toolTimeoutMs = 10000;
constexpr int pollIntervalMs = 40;

// A file that cannot be opened reads as empty, so startServer can poll for text without first
// asking whether the file exists.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

quint32 bigEndian32(const QByteArray& data, int index)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData()) + 4 * index;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// Scales one colour to 0..255. With mask 0xF800 the shift is 11 and the width 5 bits, so a value
// of 16 gives 16 * 255 / 31 = 131 and the largest, 31, gives 255.
int channel(quint32 pixel, quint32 mask)
{
    if (mask == 0)
        return 0;
    const quint32 value = (pixel & mask) >> std::countr_zero(mask);
    const int bits = std::popcount(mask);
    return bits == 8 ? int(value) : int(value * 255 / ((1u << bits) - 1));
}
} // namespace

QImage imageFromXwd(const QByteArray& dump)
{
    // Positions count 32-bit words, so width, at 4, lies in bytes 16 to 19. The header words are
    // read as big-endian whatever byteOrder says; that field only governs the pixels.
    enum { headerSize = 0, pixmapFormat = 2, width = 4, height = 5, byteOrder = 7, bitsPerPixel = 11,
           bytesPerLine = 12, redMask = 14, greenMask = 15, blueMask = 16, colourCount = 19, fields = 25 };
    constexpr quint32 zPixmap = 2;
    constexpr quint32 msbFirst = 1;
    constexpr int colourEntrySize = 12;

    // Checked before the first field is read: 25 words need 100 bytes.
    if (dump.size() < fields * 4)
        return {};
    const auto field = [&](int i) { return bigEndian32(dump, i); };
    const quint32 bpp = field(bitsPerPixel);
    if (field(pixmapFormat) != zPixmap || (bpp != 24 && bpp != 32))
        return {};
    // Widened to 64 bits before multiplying: a stride of 4096 and 1048576 rows would wrap to 0 in
    // 32 bits and pass the size check below.
    const qint64 w = field(width), h = field(height), stride = field(bytesPerLine);
    // The pixels follow the header and the colour table. A header of 160 bytes with 256 colours
    // puts them at 160 + 256 * 12 = 3232.
    const qint64 offset = qint64(field(headerSize)) + qint64(field(colourCount)) * colourEntrySize;
    const int bytes = int(bpp / 8);
    // A stride larger than the row's pixels is fine, as rows may be padded; the loop therefore
    // steps by stride and not by w * bytes.
    if (w <= 0 || h <= 0 || stride < w * bytes || offset + stride * h > dump.size())
        return {};

    const bool bigEndian = field(byteOrder) == msbFirst;
    const quint32 masks[3] = {field(redMask), field(greenMask), field(blueMask)};
    QImage image(int(w), int(h), QImage::Format_RGB32);
    const auto* base = reinterpret_cast<const uchar*>(dump.constData()) + offset;
    for (int y = 0; y < h; ++y) {
        const uchar* row = base + stride * y;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uchar* p = row + qint64(x) * bytes;
            quint32 pixel = 0;
            // Puts the bytes together in the dump's order, not the host's. For 3 bytes the shifts
            // are 16, 8, 0 with the high byte first and 0, 8, 16 otherwise.
            for (int b = 0; b < bytes; ++b)
                pixel |= quint32(p[b]) << (8 * (bigEndian ? bytes - 1 - b : b));
            out[x] = qRgb(channel(pixel, masks[0]), channel(pixel, masks[1]), channel(pixel, masks[2]));
        }
    }
    return image;
}

ProgramUnderX::ProgramUnderX() = default;

// The body runs before the members go, so both processes have been told to end before scratch_,
// which holds their logs, is removed.
ProgramUnderX::~ProgramUnderX()
{
    stop();
}

// The order matters, as startProgram puts display_ into the environment. If the server fails, the
// program is not tried and why_ keeps the server's reason.
bool ProgramUnderX::start(const QString& workDir)
{
    return startServer() && startProgram(workDir);
}

bool ProgramUnderX::startServer()
{
    if (!scratch_.isValid()) {
        why_ = QStringLiteral("no scratch directory");
        return false;
    }
    // The server writes the number of the free display that it picked to the file once it
    // accepts connections.
    const QString numberFile = scratch_.filePath(QStringLiteral("display"));
    // Descriptor 1, named to -displayfd below, is the server's standard output, so this
    // redirection is what brings the number into the file.
    server_.setStandardOutputFile(numberFile);
    server_.setStandardErrorFile(scratch_.filePath(QStringLiteral("server.log")));
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(toolTimeoutMs)) {
        why_ = QStringLiteral("Xvfb does not start: ") + server_.errorString();
        return false;
    }
    // A fresh allowance, counted from the moment the process runs and not from the call.
    const QDeadlineTimer deadline(toolTimeoutMs);
    while (!deadline.hasExpired()) {
        const QString text = readText(numberFile);
        // The newline shows that the number is complete; without this test a half-written "12"
        // could be taken for display 1.
        if (text.endsWith('\n')) {
            bool ok = false;
            const int number = text.trimmed().toInt(&ok);
            if (ok) {
                display_ = QStringLiteral(":%1").arg(number);
                return true;
            }
        }
        // waitForFinished(0) lets QProcess notice an exit although no event loop runs here. It
        // returns false for a process already known to have ended, hence the state test before it.
        if (server_.state() == QProcess::NotRunning || server_.waitForFinished(0)) {
            why_ = QStringLiteral("Xvfb ended at start");
            return false;
        }
        QThread::msleep(pollIntervalMs);
    }
    why_ = QStringLiteral("Xvfb named no display in time");
    return false;
}

bool ProgramUnderX::startProgram(const QString& workDir)
{
    QDir scratch(scratch_.path());
    if (!scratch.exists(QStringLiteral("runtime")))
        scratch.mkdir(QStringLiteral("runtime"));
    // The XDG rules want the runtime folder open to its owner only, whatever the umask made of it.
    QFile::setPermissions(scratch.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The results are ignored because a test may have created the folder already, to put settings
    // in it before the program starts.
    scratch.mkdir(QStringLiteral("config"));
    scratch.mkdir(QStringLiteral("home"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The test itself runs offscreen; the program must meet the X server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A theme chosen for the desktop of whoever runs the tests would otherwise reach the program
    // and could change the look that the tests compare.
    env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.filePath(QStringLiteral("runtime")));
    // Whatever the program would keep lands here, not in the user's own folders.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
    env.insert(QStringLiteral("HOME"), homeDir());
    program_.setProcessEnvironment(env);
    program_.setWorkingDirectory(workDir);
    program_.setStandardOutputFile(scratch.filePath(QStringLiteral("program.log")));
    // Standard error joins standard output in program.log, the file that diagnostics reads.
    program_.setProcessChannelMode(QProcess::MergedChannels);
    program_.start(QStringLiteral(QUELLOR_BINARY), {});
    if (!program_.waitForStarted(toolTimeoutMs)) {
        why_ = QStringLiteral("the program does not start: ") + program_.errorString();
        return false;
    }
    return true;
}

// The tools get the display only; the program's own HOME and XDG folders are not passed to them.
QProcessEnvironment ProgramUnderX::toolEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    return env;
}

// Returns the standard output even when the tool failed, so a caller that must tell failure from
// empty output has to pass ok.
QByteArray ProgramUnderX::runTool(const QString& tool, const QStringList& args, bool* ok) const
{
    QProcess p;
    p.setProcessEnvironment(toolEnvironment());
    p.start(tool, args);
    bool done = p.waitForStarted(toolTimeoutMs) && p.waitForFinished(toolTimeoutMs);
    if (!done) {
        // Ends and reaps a tool that overran, so that p is not destroyed with its process still
        // running.
        p.kill();
        p.waitForFinished(toolTimeoutMs);
    }
    // The exit code only means something after a normal exit, so a crash is ruled out first.
    done = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!done)
        why_ = tool + ' ' + args.join(' ') + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    if (ok)
        *ok = done;
    return p.readAllStandardOutput();
}

QByteArray ProgramUnderX::xdotool(const QStringList& args, bool* ok) const
{
    return runTool(QStringLiteral("xdotool"), args, ok);
}

// Asks for the ids first, then for each window's name and geometry in a single xdotool run.
// Windows can vanish between the two steps, so the list is a snapshot.
QList<XWindow> ProgramUnderX::visibleWindows() const
{
    // Every window of Qt's has a caption; the root window, which would match too, has none.
    const QByteArray ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--maxdepth"),
                                    QStringLiteral("1"), QStringLiteral("--name"), QStringLiteral(".")});
    QList<XWindow> windows;
    for (const QByteArray& line : ids.split('\n')) {
        bool isNumber = false;
        const qulonglong id = line.trimmed().toULongLong(&isNumber);
        // Drops the empty piece after the last newline, and with it the whole output when nothing
        // matched.
        if (!isNumber)
            continue;
        bool ok = false;
        const QString idText = QString::number(id);
        const QStringList out = QString::fromUtf8(xdotool({QStringLiteral("getwindowname"), idText,
                                                           QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), idText},
                                                          &ok))
                                    .split('\n');
        if (!ok || out.isEmpty())
            continue; // gone meanwhile
        XWindow w{id, out.front(), {}};
        int x = 0, y = 0, width = 0, height = 0;
        // "WIDTH=640" yields 640. The caption line passes through here too, but the geometry lines
        // come after it and overwrite whatever a caption such as "X=5" would set.
        for (const QString& l : out) {
            const QString value = l.section('=', 1);
            if (l.startsWith(QLatin1String("X=")))
                x = value.toInt();
            else if (l.startsWith(QLatin1String("Y=")))
                y = value.toInt();
            else if (l.startsWith(QLatin1String("WIDTH=")))
                width = value.toInt();
            else if (l.startsWith(QLatin1String("HEIGHT=")))
                height = value.toInt();
        }
        w.geometry = QRect(x, y, width, height);
        windows << w;
    }
    return windows;
}

// Looks at least once, even with a timeout of 0. An empty geometry counts as not yet shown, since
// screenshots are cut to it.
bool ProgramUnderX::waitForMainWindow(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        for (const XWindow& w : visibleWindows())
            if (w.name == QLatin1String("Quellor") && !w.geometry.isEmpty()) {
                // Taken once and not refreshed: clicks and window shots assume that the window
                // neither moves nor changes size afterwards.
                main_ = w;
                return focus(w);
            }
        if (!running()) {
            why_ = QStringLiteral("the program ended before its window showed");
            return false;
        }
        QThread::msleep(pollIntervalMs);
    } while (!deadline.hasExpired());
    why_ = QStringLiteral("no window \"Quellor\" showed in time");
    return false;
}

// Before waitForMainWindow has succeeded main_.id is 0, so the main window itself would count as
// another one.
std::optional<XWindow> ProgramUnderX::waitForOtherWindow(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        for (const XWindow& w : visibleWindows())
            if (w.id != main_.id)
                return w;
        QThread::msleep(pollIntervalMs);
    } while (!deadline.hasExpired());
    why_ = QStringLiteral("no other window showed in time");
    return std::nullopt;
}

// windowfocus sets the X input focus directly, which works without a window manager; --sync waits
// for the change, so that keys sent next reach the window.
bool ProgramUnderX::focus(const XWindow& window) const
{
    bool ok = false;
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.id)}, &ok);
    return ok;
}

// Dumps the root window, so pixels match screen coordinates and a dialog lying over the main
// window is in the picture.
QImage ProgramUnderX::screenshot() const
{
    bool ok = false;
    const QByteArray dump =
        runTool(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-display"), display_}, &ok);
    if (!ok)
        return {};
    QImage image = imageFromXwd(dump);
    if (image.isNull())
        why_ = QStringLiteral("xwd gave a dump that cannot be read");
    return image;
}

QImage ProgramUnderX::windowShot() const
{
    const QImage screen = screenshot();
    // Parts of the window beyond the screen's edge come out black, as QImage::copy fills them with
    // 0.
    return screen.isNull() ? screen : screen.copy(main_.geometry);
}

// holds is never given a null image. Tests also pass a predicate that ignores the picture, to poll
// for some other condition such as a closed dialog.
bool ProgramUnderX::waitForShot(const std::function<bool(const QImage&)>& holds, int timeoutMs, QImage* last)
{
    const QDeadlineTimer deadline(timeoutMs);
    QImage shot;
    bool held = false;
    for (;;) {
        shot = windowShot();
        // Tested before the exit and the deadline, so a picture that fits still counts when time
        // has just run out.
        held = !shot.isNull() && holds(shot);
        if (held)
            break;
        if (!running()) {
            why_ = QStringLiteral("the program ended while the test waited for the screen");
            break;
        }
        if (deadline.hasExpired()) {
            why_ = QStringLiteral("the screen did not come to show what the test waited for");
            break;
        }
        QThread::msleep(pollIntervalMs);
    }
    // Handed over on failure too, and may then be null if the last screenshot failed.
    if (last)
        *last = shot;
    return held;
}

void ProgramUnderX::click(QPoint windowPoint, int button) const
{
    // With the window at (100, 50), the point (30, 20) becomes (130, 70) on the screen.
    const QPoint p = main_.geometry.topLeft() + windowPoint;
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QString::number(button)});
}

// Keys go to whichever window has the focus, not to main_ in particular; that is how the tests
// answer dialogs.
void ProgramUnderX::key(const QStringList& keys) const
{
    xdotool(QStringList{QStringLiteral("key")} + keys);
}

void ProgramUnderX::type(const QString& text) const
{
    // The text is one argument and passes through no shell, so "kept figure" keeps its space and
    // needs no quoting.
    xdotool({QStringLiteral("type"), text});
}

bool ProgramUnderX::running()
{
    if (program_.state() == QProcess::NotRunning)
        return false;
    // Without an event loop state() would go on saying Running after the program has ended; this
    // call brings it up to date.
    program_.waitForFinished(0);
    return program_.state() != QProcess::NotRunning;
}

bool ProgramUnderX::waitForExit(int timeoutMs)
{
    if (program_.state() == QProcess::NotRunning)
        return true;
    program_.waitForFinished(timeoutMs);
    // Judged by the state and not by the result of the wait. A program that was never started also
    // counts as ended.
    if (program_.state() != QProcess::NotRunning) {
        why_ = QStringLiteral("the program did not end in time");
        return false;
    }
    return true;
}

// Reads the log afresh at each call, so it also works while the program is still running.
QString ProgramUnderX::diagnostics() const
{
    return why_ + QStringLiteral("\n--- program output:\n") + readText(scratch_.filePath(QStringLiteral("program.log")));
}

// Can be called again, as a test does before its own cleanup, since each part is skipped once its
// process has ended. The program goes first, while its display still exists.
void ProgramUnderX::stop()
{
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished(toolTimeoutMs);
    }
    if (server_.state() != QProcess::NotRunning) {
        // Asked to end and not killed at once, so that Xvfb can remove its lock file and socket; a
        // kill would leave them behind.
        server_.terminate();
        if (!server_.waitForFinished(toolTimeoutMs)) {
            server_.kill();
            server_.waitForFinished(toolTimeoutMs);
        }
    }
}
