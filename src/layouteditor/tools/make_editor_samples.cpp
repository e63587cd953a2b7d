// Writes the sample data files of the data layout editor's sample output into a program folder (the build
// folder, where the program runs from): make_editor_samples <program folder>.

#include "layouteditor/sample_files.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_editor_samples <program folder>\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    if (!layouteditor::writeSampleFiles(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "make_editor_samples: cannot write the sample files into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
