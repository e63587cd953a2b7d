// Writes the blank forms of the print image and PicFile.ini naming them into a program folder (the build
// folder, where the program runs from): make_blank_forms <program folder>.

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
    // A build without a session's runtime folder leaves none of Qt's behind, nor Qt's line about it.
    const platform::instance::QtRuntimeFolderSweep qtRuntimeFolder;
    QGuiApplication app(argc, argv);
    if (!preview::writeBlankForms(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "make_blank_forms: cannot write the blank forms into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
