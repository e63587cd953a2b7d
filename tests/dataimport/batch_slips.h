#pragma once

// The built program's batch run on the sample's data, for the tests that run it as a child process: the program and
// the sample, a program folder prepared as the README's set-up prepares it, the run itself, the sample's CSV lines
// with fields changed, and the PDFs the run leaves read back as text.

#include "datafiles/record_bytes.h"
#include "datafiles/sample_lines.h"
#include "platform/printer/pdf_words.h"
#include "support/test_support.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace batchslips {

inline QString program() {
    return QStringLiteral(QUILLORY_BUILD_DIR "/quillory");
}

using recordbytes::samples;

// The program folder as the build prepares it for the sample.
inline bool prepareHome(const QString& home) {
    QProcess maker;
    maker.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                {home, samples() + QStringLiteral("e-format.DLF")});
    return maker.waitForFinished(120000) && maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0;
}

// A case's folder `folder` beside the others: the prepared program folder copied as its `home`, a `data` folder for
// the files read and the user's own folder `user` (see batchRun).
inline void makeCaseFolder(const QString& folder, const QString& preparedHome) {
    testsupport::copyTree(preparedHome, folder + QStringLiteral("/home"));
    QDir().mkpath(folder + QStringLiteral("/data"));
    QDir().mkpath(folder + QStringLiteral("/user"));
    QFile::setPermissions(folder + QStringLiteral("/user"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A batch run: its status (-1: it did not end by itself) and what it said on standard error.
using BatchRun = testsupport::ProgramRun;

// The batch run of a data file through a layout file in program folder `home`, as a scheduler starts it: no display,
// and the user's own folders in a folder `user` beside the program folder.
inline BatchRun batchRun(const QString& home, const QString& layout, const QString& data) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString own = QFileInfo(home).path() + QStringLiteral("/user");
    environment.insert(QStringLiteral("QUILLORY_HOME"), home);
    environment.insert(QStringLiteral("TMPDIR"), own);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), own);
    environment.insert(QStringLiteral("HOME"), own);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(program(), {QStringLiteral("/F:") + layout, QStringLiteral("/D:") + data});
    return testsupport::awaitProgram(process);
}

// The sample's CSV lines, fields changed and files of lines, from the record sources' tests
// (tests/datafiles/record_bytes.h).
using recordbytes::AmountField;
using recordbytes::csv;
using recordbytes::GoodsCodeField;
using recordbytes::GoodsNameField;
using recordbytes::PriceField;
using recordbytes::QuantityField;
using recordbytes::sampleLines;
using recordbytes::SlipDateField;
using recordbytes::SlipNoField;
using recordbytes::TotalAmountField;
using recordbytes::TotalQuantityField;
using recordbytes::withFields;

inline QStringList pdfFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The page's text as poppler lays it out, its runs of blanks made one.
inline QString pdfText(const QString& path) {
    return printertest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
        .simplified();
}

} // namespace batchslips
