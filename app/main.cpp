// The program entry: builds the main window, shows it and runs the event loop until the
// window is closed.
#include "toolkit/DisplayCheck.h"
#include "window/Quavindo1.h"

#include <QApplication>

#include <cstdio>
#include <string>

int main(int argc, char* argv[]) {
    // Without a display the application object cannot be made: say so in one line and end
    // with exit code 1, before Qt would abort with its own diagnostics.
    const std::string missing = MissingDisplay(argc, argv);
    if (!missing.empty()) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        return 1;
    }
    // Qt takes its own platform arguments (-platform, -display ...) from the command line;
    // the program itself reads none.
    QApplication application(argc, argv);
    TQuavindoForm form;
    form.show();
    application.exec();
    // Closing the window ends the run in any stage, with nothing to save or ask; the exit
    // code of a run that showed the window is always 0.
    return 0;
}
