// The program entry: builds the main window, shows it and runs the event loop until the
// window is closed.
#include "window/Quavindo1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Qt takes its own platform arguments (-platform, -display ...) from the command line;
    // the program itself reads none.
    QApplication application(argc, argv);
    TQuavindoForm form;
    form.show();
    application.exec();
    // Closing the window ends the run in any stage, with nothing to save or ask; the exit
    // code is always 0.
    return 0;
}
