#pragma once

#include "common/file_search.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/read_report.h"
#include "platform/fs/system_fault.h"
#include "program/command_line.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace slipwindow {
class Form1;
}

// The unattended run of the command line: the start-up's steps on the window's boxes without showing the window, then
// the data of "/D:" read through the layout of "/F:" on the printer pattern of "/P:", every slip printed as it is read;
// its end keeps the layout of the run. Its exit status is made of what its read did (dataimport::ReadOutcome) and of
// what the run could not do itself.
namespace program {

class BatchRun {
public:
    BatchRun(slipwindow::Form1& form, const CommandLineValues& commandLine, const QString& programPath);
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // The whole run, ended; its exit status.
    int run();

private:
    // The layout read, the files found and read: what the run was asked to do. What it could not do is said and
    // counted.
    void readAndPrint();
    // The data files the run reads (`folder`: "/D:" named a folder), or none when there are none to read.
    QStringList dataFiles(bool folder);
    // Something the run was asked to do and did not (`what`, as the run's account names it), said in a line of its
    // own where `line` is not empty.
    void notDone(QByteArrayView what, const QString& line = QString());
    // The status of what the run did.
    int status() const;
    // Every end of the run: the layout of the run kept, and a stop signal said. Returns the exit status.
    int end(int status);

    slipwindow::Form1& form_;
    const CommandLineValues& commandLine_;
    const QString programPath_;
    // Each refusal and note a line of its own; the run shows no progress, its folder listing's neither.
    dataimport::BatchReport report_;
    // What the read did.
    dataimport::ReadOutcome read_;
    // What the run could not do itself: the start's display settings not saved, no layout, no data, a folder that
    // cannot be listed or holds no file, links left out.
    qint32 notDone_ = 0;
    QStringList linksLeftOut_;
};

// The data files of a folder for the batch run, in the order of their upper-cased names, each path as spelled; a link
// among them is left out and comes back in `linksLeftOut`. The listing's running count goes to `progress`. False when
// the folder cannot be listed, with the fault of the walk to it in `fault` where it met one (a link refused on the
// way).
bool Fnc_GetFileList(const QString& StrPara_Folder, QStringList& StrPara_FileList, qint32& LngPara_FileCount,
                     QStringList& linksLeftOut, const common::SearchProgress& progress,
                     platform::fs::SystemFault* fault = nullptr);

} // namespace program
