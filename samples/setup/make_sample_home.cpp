// Prepares the program folder the bundled sample runs in: the data set of a first run, with the E-format print
// setting of pattern 0 on the built-in PDF printer, so that the sample's batch run prints without anybody
// choosing a printer first. The paper is the E-format slip itself (10 by 5 inches), so each PDF page is one
// slip rather than a slip in the corner of a sheet. The sample's data layout is the folder's kept layout
// (DefData.Lay), so that the window reads the sample as the batch run does before any batch run. It also gets
// the files the program carries (blank forms, help page, the sample files of the data layout editor's sample
// output), as the build made them.
//
//   make_sample_home FOLDER LAYOUT

#include "common/common_setting.h"
#include "common/first_run.h"
#include "common/single_copy.h"
#include "layoutfiles/layout_file.h"
#include "layoutfiles/layout_files.h"
#include "platform/fs/system_fault.h"
#include "platform/io/atomic_file.h"
#include "platform/ui/application.h"
#include "program/first_run.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slipmodel_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sample_home FOLDER LAYOUT\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_sample_home: cannot create %s\n", argv[1]);
        return 1;
    }
    qputenv("QUILLORY_HOME", QFile::encodeName(folder));
    // No window: every message goes to standard error.
    platform::ui::app().setWindowless(true);
    // The folder's lock, as the program takes it: a copy of the program running there meanwhile is not swept.
    // Released before the application object goes.
    struct GuardEnd {
        ~GuardEnd() { common::releaseSingleCopyGuard(); }
    } guardEnd;
    if (common::Fnc_ActivatePrevInstance(folder + QStringLiteral("/quillory"), 0)) {
        const QString problem = common::singleCopyGuardProblem();
        std::fprintf(stderr, "make_sample_home: %s\n",
                     (problem.isEmpty() ? common::anotherCopyRunningMessage(folder) : problem).toUtf8().constData());
        return 1;
    }

    constexpr int Pattern = 0;
    constexpr qint32 EFormatType = 12;
    QString data;
    if (!program::Fnc_KanriWrite() || !common::Fnc_GetDataFolder(data) ||
        !slipmodel::Fnc_ReadDenpyouPrintInfo(data, 0)) {
        std::fprintf(stderr, "make_sample_home: the data set of %s cannot be made\n", argv[1]);
        return 1;
    }
    slipmodel::DenpyouPrintInfoRecord& setting = slipmodel::state().DenpyouPrintInfo(Pattern, EFormatType);
    setting.PrinterName =
        slipmodel::fixedString(QStringLiteral("PDF"), slipmodel::DenpyouPrintInfoRecord::NameWidth);
    setting.UsePaperSize = -1;
    setting.PaperWidth = 10.0f;
    setting.PaperHeight = 5.0f;
    if (!slipmodel::Fnc_WriteDenpyouPrintInfo(data)) {
        std::fprintf(stderr, "make_sample_home: the print settings of %s cannot be written\n", argv[1]);
        return 1;
    }
    // The build's files replace whatever an earlier build left.
    for (const QString& name : common::carriedProgramFiles())
        QFile::remove(QDir(folder).filePath(name));
    platform::fs::SystemFault failed;
    if (!common::writeMissingProgramFiles(folder, failed)) {
        std::fprintf(stderr, "make_sample_home: %s cannot be written\n", qPrintable(platform::fs::faultPlace(failed)));
        return 1;
    }

    QFile layout(QString::fromLocal8Bit(argv[2]));
    layoutfiles::LayOutFileImage image;
    if (!layout.open(QIODevice::ReadOnly) || layoutfiles::parseLayOutFile(layout.readAll(), image) !=
                                                 layoutfiles::LayOutFault::None) {
        std::fprintf(stderr, "make_sample_home: %s is no data layout file\n", argv[2]);
        return 1;
    }
    try {
        layout.seek(0);
        platform::io::writeFileAtomically(layoutfiles::defDataLayPath(), layout.readAll());
    } catch (const std::exception&) {
        std::fprintf(stderr, "make_sample_home: the kept data layout of %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
