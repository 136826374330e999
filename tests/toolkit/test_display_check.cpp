// The check made before the application object: which platform Qt will take, and whether
// that platform has a display to show the window on.

#include "toolkit/DisplayCheck.h"

#include <QtTest>

#include <map>
#include <string>
#include <vector>

namespace {

// Feeds MissingDisplay made-up variables and command lines and checks the message it returns,
// empty when a display is available. Each table row lists its variables as text; the test parses
// them into this map, and FakeGetEnv answers from it, so the real environment plays no part. The
// map is shared by all rows and has to be cleared before each one.
std::map<std::string, std::string> environment;

// Tells an unset variable (null) from an empty one (""), as getenv does. The pointer belongs to
// the map, which must not change while MissingDisplay runs.
const char* FakeGetEnv(const char* name) {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
}

} // namespace

class DisplayCheckTest : public QObject {
    Q_OBJECT

  private slots:
    void display_is_found_for_the_platform_qt_takes_data() {
        QTest::addColumn<QString>("variables"); // NAME=value, separated by blanks
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("missing"); // what the message names, empty if shown

        QTest::newRow("X11 display") << "DISPLAY=:0" << QStringList() << "";
        QTest::newRow("Wayland display") << "WAYLAND_DISPLAY=wayland-0" << QStringList() << "";
        QTest::newRow("nothing set")
            << "" << QStringList() << "neither DISPLAY nor WAYLAND_DISPLAY";
        // The variable exists but has no value, which counts the same as not being set.
        QTest::newRow("empty display") << "DISPLAY=" << QStringList() << "neither DISPLAY";
        QTest::newRow("offscreen needs none") << "QT_QPA_PLATFORM=offscreen" << QStringList() << "";
        QTest::newRow("offscreen by argument") << "" << QStringList{"-platform", "offscreen"} << "";
        // If the variable won, offscreen would need no display and the message would be empty.
        QTest::newRow("argument before the variable")
            << "QT_QPA_PLATFORM=offscreen" << QStringList{"-platform", "xcb"}
            << "DISPLAY is not set";
        QTest::newRow("X11 asked, only Wayland there")
            << "QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-0" << QStringList()
            << "DISPLAY is not set";
        QTest::newRow("X11 display by argument")
            << "QT_QPA_PLATFORM=xcb" << QStringList{"-display", ":1"} << "";
        QTest::newRow("Wayland asked, only X11 there")
            << "QT_QPA_PLATFORM=wayland DISPLAY=:0" << QStringList()
            << "WAYLAND_DISPLAY is not set";
        // The offscreen entry after the semicolon does not excuse the missing X11 display.
        QTest::newRow("first of a list decides")
            << "QT_QPA_PLATFORM=xcb;offscreen" << QStringList() << "DISPLAY is not set";
        QTest::newRow("platform options left aside")
            << "QT_QPA_PLATFORM=vnc:size=800x600" << QStringList() << "";
    }
    void display_is_found_for_the_platform_qt_takes() {
        QFETCH(QString, variables);
        QFETCH(QStringList, arguments);
        QFETCH(QString, missing);

        environment.clear();
        for (const QString& variable : variables.split(u' ', Qt::SkipEmptyParts)) {
            // Splits at the first equals sign only, so the vnc row keeps its whole value,
            // vnc:size=800x600.
            const qsizetype equals = variable.indexOf(u'=');
            environment[variable.left(equals).toStdString()] =
                variable.mid(equals + 1).toStdString();
        }
        // Index 0 holds the program name, as in main; the row's arguments follow from index 1.
        std::vector<std::string> storage{"quavindo"};
        for (const QString& argument : arguments)
            storage.push_back(argument.toStdString());
        std::vector<char*> argv;
        // Pointers are taken only once storage is complete, since a push_back may move the strings
        // and leave earlier pointers dangling. The loop goes by reference for the same reason: a
        // copy would be gone after each pass.
        for (std::string& argument : storage)
            argv.push_back(argument.data());
        // Ends the array as main's argv does. The count passed below comes from storage and so
        // leaves this null out.
        argv.push_back(nullptr);

        const QString message =
            QString::fromStdString(MissingDisplay(int(storage.size()), argv.data(), FakeGetEnv));
        if (missing.isEmpty()) {
            QCOMPARE(message, QString());
            return;
        }
        QVERIFY2(message.contains(missing), qPrintable(message));
        QVERIFY(message.startsWith("quavindo needs a graphical display"));
        QVERIFY(!message.contains(u'\n'));
    }
};

// Starts without an application object, so the tests themselves need no display.
QTEST_APPLESS_MAIN(DisplayCheckTest)
#include "test_display_check.moc"
