#pragma once

#include "dataimport/read/read_report.h"
#include "platform/process/run_account.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the window's read left unread of each file it was handed, for the move of read files
// (dataimport::State::ReadFilesLeft): the facts the read reports of each file and slip (read_report.h), the ones that
// an account of an unattended run keeps too, so that the move leaves where they are the files that the night would keep
// apart as not printed in whole.
namespace program {

// A report that says nothing itself: what the read says goes on to `said` (the window's report), and the facts of what
// it did not read are kept, file by file.
class ReadLeftReport final : public dataimport::ReadReport {
public:
    explicit ReadLeftReport(dataimport::ReadReport& said)
        : said_(said) {}

    void fileRefused(const QString& path, const QString& why) override { said_.fileRefused(path, why); }
    // A link at a file's name is not read: the file is left whole.
    void linkRefused(const QString& path) override;
    void slipRefused(const QString& path, const QString& why, bool ofValue) override {
        said_.slipRefused(path, why, ofValue);
    }
    void noted(const QString& path, const QString& what) override { said_.noted(path, what); }
    void progress(const QString& text) override { said_.progress(text); }
    void stopped(const QString& text) override { said_.stopped(text); }
    void readEnded() override { said_.readEnded(); }
    bool failureSaid(bool printing, const std::exception& failure) override {
        return said_.failureSaid(printing, failure);
    }

    void slipGone(const QString& path, qint32 slip, platform::process::SlipFate fate, const QString& number) override;
    void fileLeft(const QString& path, qint32 slip, platform::process::UnreadCause cause, bool open) override;
    void fileNotRead(const QString& path) override;
    void recordNotRead(const QString& path, bool line, qint64 number) override;

    // The files the read left something of, by path as the read was handed them.
    const QHash<QString, platform::process::AccountedFile>& filesLeft() const { return left_; }

private:
    platform::process::AccountedFile& fileOf(const QString& path);

    dataimport::ReadReport& said_;
    QHash<QString, platform::process::AccountedFile> left_;
};

// The read slips that the window's prints tried and did not print (NotPrinted), or that a print server may have printed
// (MayHavePrinted), by the path of the file each came from (`files`, the read's files by the ReadFileNo of their slips,
// Form1::ReadFileNameList), each named by its place in its file: for the move, which keeps those files.
QHash<QString, platform::process::AccountedFile> slipsLeftByPrints(const QStringList& files);

} // namespace program
