// Writes the blank forms of the print image and PicFile.ini naming them into a program folder (the build
// folder, where the program runs from): make_blank_forms <program folder>.

#include "platform/dialogs/message_box.h"
#include "platform/instance/qt_runtime_folder.h"
#include "preview/blank_forms.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_blank_forms <program folder>\n");
        return 2;
    }
    // The forms' names need fonts, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A build whose session names no runtime folder (over ssh, in a container, under sudo) runs this as cron runs the
    // program: the folder Qt makes for itself goes again at the end, and its line about it is not written to the build.
    platform::dialogs::installErrorLineOutput();
    const platform::instance::QtRuntimeFolderSweep qtRuntimeFolder;
    QGuiApplication app(argc, argv);
    if (!preview::writeBlankForms(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "make_blank_forms: cannot write the blank forms into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
