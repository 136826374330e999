// The real program in a real X server: it opens its window at its place with the decay
// illustration, and a close request, as a user's click on the close box sends it, ends the
// process with exit code 0.
//
// The test starts its own Xvfb on a free display, finds the program's window by its
// caption through Xlib, saves a screenshot of it and sends it WM_DELETE_WINDOW.

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace {

const QString kWindowCaption = QStringLiteral("  Quavindo") + QString(26, u' ') +
                               QStringLiteral("Calibrating Geodynamical Geophones") +
                               QString(56, u' ') + QStringLiteral("Ver.") + QString(3, u' ') +
                               QStringLiteral("07-Nov-2011");

constexpr int kTimeoutMs = 15000;

// The window's title as the program set it (_NET_WM_NAME, UTF-8).
QString TitleOf(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QString title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &data) == Success &&
        data) {
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(count));
        XFree(data);
    }
    return title;
}

// The mapped window whose title is `title` among the root's children and, under a window
// manager, inside their frame windows, if there is one yet.
std::optional<Window> FindWindow(Display* display, const QString& title, Window under = 0,
                                 int depth = 0) {
    if (under == 0)
        under = DefaultRootWindow(display);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<Window> found;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        if (TitleOf(display, children[i]) == title)
            found = children[i];
        else if (depth < 2)
            found = FindWindow(display, title, children[i], depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

// The frame's margins that the window manager set on a client (_NET_FRAME_EXTENTS: left,
// right, top, bottom), if it did.
std::optional<QMargins> FrameExtentsOf(Display* display, Window window) {
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<QMargins> margins;
    if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        data && count == 4) {
        const long* values = reinterpret_cast<const long*>(data);
        margins = QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
    }
    if (data)
        XFree(data);
    return margins;
}

// Whether a window manager has taken over the screen: an EWMH manager names its check
// window in _NET_SUPPORTING_WM_CHECK on the root window once it manages the screen.
bool ManagerIsRunning(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &remaining, &data) == Success &&
        data && count == 1;
    if (data)
        XFree(data);
    return found;
}

// The outer frame of a client window on the screen: its place on the root window widened
// by the frame's margins.
QRect OuterFrameOf(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return QRect();
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
    const QMargins margins = FrameExtentsOf(display, window).value_or(QMargins());
    return QRect(left, top, attributes.width, attributes.height) + margins;
}

QImage Screenshot(Display* display, Window window, int width, int height) {
    XImage* shot =
        XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!shot)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, QRgb(XGetPixel(shot, x, y)) | 0xFF000000u);
    XDestroyImage(shot);
    return image;
}

// What a click on the close box makes the window manager send.
void SendCloseRequest(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Ends a program that a failed check left running.
struct ProgramReaper {
    QProcess& program;
    ~ProgramReaper() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
};

} // namespace

class SmokeTest : public QObject {
    Q_OBJECT

    QProcess xserver;
    QString displayName;
    Display* display = nullptr;

    // Starts the program with the given working directory on the test's display.
    bool StartProgram(QProcess& program, const QString& workingDirectory) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", displayName);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(workingDirectory);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QDir(QCoreApplication::applicationDirPath()).filePath("quavindo"), {});
        if (program.waitForStarted(kTimeoutMs))
            return true;
        qWarning("cannot start the program: %s", qPrintable(program.errorString()));
        return false;
    }

    Window WaitForWindow() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kTimeoutMs) {
            if (const auto window = FindWindow(display, kWindowCaption))
                return *window;
            QTest::qWait(50);
        }
        return 0;
    }

    void ExpectExitCodeZero(QProcess& program) {
        QVERIFY2(program.waitForFinished(kTimeoutMs), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

  private slots:
    void initTestCase() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            QSKIP("no X server (Xvfb) installed");
        // Xvfb picks a free display and writes its number to the given descriptor, which
        // is its standard output here, once it accepts clients.
        xserver.start(xvfb,
                      {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QVERIFY2(xserver.waitForStarted(kTimeoutMs), qPrintable(xserver.errorString()));
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (!number.endsWith('\n') && clock.elapsed() < kTimeoutMs) {
            xserver.waitForReadyRead(100);
            number += xserver.readAllStandardOutput();
        }
        QVERIFY2(number.endsWith('\n'), "Xvfb reported no display");
        displayName = ":" + QString::fromLatin1(number.trimmed());
        display = XOpenDisplay(displayName.toLatin1().constData());
        QVERIFY2(display, qPrintable("cannot open display " + displayName));
    }

    void cleanupTestCase() {
        if (display)
            XCloseDisplay(display);
        xserver.terminate();
        xserver.waitForFinished(kTimeoutMs);
    }

    void program_shows_its_window_with_the_illustration_and_ends_with_code_0_when_closed() {
        QProcess program;
        const ProgramReaper reaper{program};
        // The circuit pictures lie beside the program, as when it is started from its folder.
        QVERIFY(StartProgram(program, QCoreApplication::applicationDirPath()));
        const Window window = WaitForWindow();
        QVERIFY2(window, "no window with the program's caption appeared");

        // Without a window manager the frame is the client area itself.
        XWindowAttributes attributes;
        QVERIFY(XGetWindowAttributes(display, window, &attributes));
        int left = 0;
        int top = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top,
                              &child);
        QCOMPARE(QRect(left, top, attributes.width, attributes.height), QRect(351, 128, 884, 592));

        // The red block behind the start of the decay wave shows that the illustration is
        // on the plot (which starts 216 px from the left) at the first display.
        QImage shot;
        QElapsedTimer clock;
        clock.start();
        do {
            QTest::qWait(50);
            shot = Screenshot(display, window, attributes.width, attributes.height);
        } while (shot.pixelColor(216 + 70, 300) != QColor(Qt::red) && clock.elapsed() < kTimeoutMs);
        const QString artefacts =
            QDir(QCoreApplication::applicationDirPath()).filePath("../test-artifacts");
        QDir().mkpath(artefacts);
        const QString shotFile = QDir(artefacts).filePath("quavindo-window.png");
        QVERIFY(shot.save(shotFile));
        qInfo("screenshot: %s", qPrintable(QDir::cleanPath(shotFile)));
        QCOMPARE(shot.pixelColor(216 + 70, 300), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(212, 250), QColor(Qt::white));

        SendCloseRequest(display, window);
        ExpectExitCodeZero(program);
    }

    void closing_straight_after_start_ends_with_code_0_and_writes_no_file() {
        QTemporaryDir workingDirectory;
        QVERIFY(workingDirectory.isValid());
        QProcess program;
        const ProgramReaper reaper{program};
        QVERIFY(StartProgram(program, workingDirectory.path()));
        const Window window = WaitForWindow();
        QVERIFY2(window, "no window with the program's caption appeared");
        SendCloseRequest(display, window);
        ExpectExitCodeZero(program);
        QCOMPARE(QDir(workingDirectory.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Runs last: from here on a window manager decorates the windows on the display.
    void under_a_window_manager_the_outer_frame_has_its_place_and_size() {
        const QString windowManager = QStandardPaths::findExecutable("openbox");
        if (windowManager.isEmpty())
            QSKIP("no window manager (openbox) installed");
        QProcess manager;
        const ProgramReaper managerReaper{manager};
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", displayName);
        manager.setProcessEnvironment(environment);
        manager.start(windowManager, {});
        QVERIFY2(manager.waitForStarted(kTimeoutMs), qPrintable(manager.errorString()));
        // The program starts only once the manager manages the screen, so that its window
        // is decorated on a busy machine too.
        QElapsedTimer managing;
        managing.start();
        while (!ManagerIsRunning(display) && managing.elapsed() < kTimeoutMs)
            QTest::qWait(50);
        QVERIFY2(ManagerIsRunning(display), "the window manager did not take over the screen");

        QProcess program;
        const ProgramReaper reaper{program};
        QVERIFY(StartProgram(program, QCoreApplication::applicationDirPath()));
        const Window window = WaitForWindow();
        QVERIFY2(window, "no window with the program's caption appeared");
        // The manager tells the frame's margins after it has decorated the window; the
        // window then puts its frame in place.
        QRect frame;
        QElapsedTimer clock;
        clock.start();
        do {
            QTest::qWait(50);
            frame = OuterFrameOf(display, window);
        } while (frame != QRect(351, 128, 884, 592) && clock.elapsed() < 5000);
        QVERIFY2(FrameExtentsOf(display, window).has_value(), "the manager set no frame");
        QCOMPARE(frame, QRect(351, 128, 884, 592));

        SendCloseRequest(display, window);
        ExpectExitCodeZero(program);
        manager.terminate();
        manager.waitForFinished(kTimeoutMs);
    }

    // Without any display the program says so in one line instead of letting Qt abort.
    void without_a_display_one_line_says_so_and_the_exit_code_is_1() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QDir(QCoreApplication::applicationDirPath()).filePath("quavindo"), {});
        QVERIFY2(program.waitForFinished(kTimeoutMs), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        QCOMPARE(program.readAllStandardError(),
                 QByteArray("quavindo needs a graphical display and finds none (neither DISPLAY "
                            "nor WAYLAND_DISPLAY is set): start it from a desktop session.\n"));
    }
};

QTEST_GUILESS_MAIN(SmokeTest)
#include "test_smoke.moc"
