#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// A top-level window on the test's X server, as xdotool reports it.
struct XWindow {
    qulonglong id = 0;
    QString name;
    QRect geometry; // on the screen
};

// The built program, run on an X server of its own (Xvfb, no window manager), looked at through
// screenshots and driven with synthetic mouse clicks and keys. Every wait is bounded and polled.
// The destructor ends the program and the server, whatever state a failed check left them in.
class ProgramUnderX {
public:
    static constexpr int defaultTimeoutMs = 10000;

    ProgramUnderX();
    ~ProgramUnderX();
    ProgramUnderX(const ProgramUnderX&) = delete;
    ProgramUnderX& operator=(const ProgramUnderX&) = delete;

    // The program's configuration folder (XDG_CONFIG_HOME) and home folder, both empty at
    // first and the program's own; what a run leaves in them stays there for the test to see.
    QString configDir() const { return scratch_.filePath(QStringLiteral("config")); }
    QString homeDir() const { return scratch_.filePath(QStringLiteral("home")); }

    // Starts the server, then the program with workDir as its current directory.
    bool start(const QString& workDir);
    bool startServer();
    bool startProgram(const QString& workDir);

    // The first visible top-level window captioned "Quellor". Without a window manager no one
    // gives it the keyboard, so this does, as a click on its title bar would.
    bool waitForMainWindow(int timeoutMs = defaultTimeoutMs);
    const XWindow& mainWindow() const { return main_; }

    QList<XWindow> visibleWindows() const;
    // A visible top-level window other than the main one (a dialog, a message box).
    std::optional<XWindow> waitForOtherWindow(int timeoutMs = defaultTimeoutMs) const;
    bool focus(const XWindow& window) const;

    QImage screenshot() const;
    // The main window's area of a fresh screenshot; its pixel (0,0) is the window's top left.
    QImage windowShot() const;
    // Takes window shots until one satisfies holds or the time is up; the last shot goes to *last.
    // Gives up at once when the program has ended.
    bool waitForShot(const std::function<bool(const QImage&)>& holds, int timeoutMs = defaultTimeoutMs,
                     QImage* last = nullptr);

    // Mouse and keyboard; points are relative to the main window's top left.
    void click(QPoint windowPoint, int button = 1) const;
    void key(const QStringList& keys) const;
    void type(const QString& text) const;

    bool running();
    bool waitForExit(int timeoutMs = defaultTimeoutMs);
    int exitCode() const { return program_.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return program_.exitStatus(); }

    // What went wrong and what the program wrote, for a failure message.
    QString diagnostics() const;
    void stop();

private:
    QByteArray runTool(const QString& tool, const QStringList& args, bool* ok = nullptr) const;
    QByteArray xdotool(const QStringList& args, bool* ok = nullptr) const;
    QProcessEnvironment toolEnvironment() const;

    QTemporaryDir scratch_;
    QProcess server_;
    QProcess program_;
    QString display_;
    XWindow main_;
    mutable QString why_;
};

// An XWD dump (ZPixmap, 24 or 32 bits a pixel, either byte order) as an RGB32 image;
// a null image when the dump is not one of those.
QImage imageFromXwd(const QByteArray& dump);
