#pragma once

#include "platform/process/run_account.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <exception>
#include <functional>

// Who hears what a data read says. The read hands out its refusals, notes and progress as whole texts and never asks
// which run it is in: whoever starts the read picks the report. The batch run's report says each on a line of its own
// on standard error as it comes; the window's says a refused file at once, and every slip refused and the values read
// otherwise than the data gives them in one message when the read is over.
namespace dataimport {

class ReadReport {
public:
    virtual ~ReadReport() = default;

    // A data file that is not read, or not to its end (`path` as given): a message with the exclamation icon, one
    // error line in the batch run.
    virtual void fileRefused(const QString& path, const QString& why) = 0;
    // A link at the name of a file to read, where a link is not followed.
    virtual void linkRefused(const QString& path) = 0;
    // A slip refused, in words that name the record and the slip; `ofValue`: for a value read (else for the shape of
    // the file's records around it, which the window says at once as well).
    virtual void slipRefused(const QString& path, const QString& why, bool ofValue) = 0;
    // A value read otherwise than the data gives it, or records passed over: the slips print.
    virtual void noted(const QString& path, const QString& what) = 0;
    // How far the read has come ("データ読み込み中(3/12)"), now and then.
    virtual void progress(const QString& text) = 0;
    // The stop button ended the read (`text` says how far it came).
    virtual void stopped(const QString& text) = 0;
    // The read is over, by its end or by a failure: what is kept for the end is said.
    virtual void readEnded() = 0;
    // A failure that ended the read (`printing`: the read printed as it read). False when it is for the caller's top
    // to say (the batch run's), which then gets it again.
    virtual bool failureSaid(bool printing, const std::exception& failure) = 0;

    // What became of each file and slip, fact by fact, for a report that keeps an account of them for the program
    // that started the run (platform/process/run_account.h), besides what it says; `path` as given, `slip` the slip's
    // place in its file, `number` its number as the data gives it.
    virtual void fileCounted(const QString& /*path*/, qint32 /*slips*/) {}
    virtual void slipGone(const QString& /*path*/, qint32 /*slip*/, platform::process::SlipFate /*fate*/,
                          const QString& /*number*/) {}
    // Nothing of the file from its slip `slip` on was read; `open`: the slip before it printed and nothing ended it.
    virtual void fileLeft(const QString& /*path*/, qint32 /*slip*/, platform::process::UnreadCause /*cause*/,
                          bool /*open*/) {}
    virtual void fileNotRead(const QString& /*path*/) {}
    virtual void recordNotRead(const QString& /*path*/, bool /*line*/, qint64 /*number*/) {}
};

// The batch run: every refusal and note a line of its own on standard error, as it comes ("quillory: error: ..." for a
// refusal); it shows no progress.
class BatchReport final : public ReadReport {
public:
    void fileRefused(const QString& path, const QString& why) override;
    void linkRefused(const QString& path) override;
    void slipRefused(const QString& path, const QString& why, bool ofValue) override;
    void noted(const QString& path, const QString& what) override;
    void progress(const QString&) override {}
    void stopped(const QString&) override {}
    void readEnded() override {}
    bool failureSaid(bool, const std::exception&) override { return false; }
    // Into the run's account, where its starter asked for one.
    void fileCounted(const QString& path, qint32 slips) override;
    void slipGone(const QString& path, qint32 slip, platform::process::SlipFate fate, const QString& number) override;
    void fileLeft(const QString& path, qint32 slip, platform::process::UnreadCause cause, bool open) override;
    void fileNotRead(const QString& path) override;
    void recordNotRead(const QString& path, bool line, qint64 number) override;
};

// The window: a refused file said at once, in a box; every slip refused and the values noted are kept for one message
// at the read's end, so that its count is the read's (a slip refused for the shape of the file's records is said at
// once too, as the file's own faults are); the progress shown by `showProgress`, where the window gives one (its
// progress box).
class WindowReport final : public ReadReport {
public:
    explicit WindowReport(std::function<void(const QString&)> showProgress = {})
        : showProgress_(std::move(showProgress)) {}

    void fileRefused(const QString& path, const QString& why) override;
    void linkRefused(const QString& path) override;
    void slipRefused(const QString& path, const QString& why, bool ofValue) override;
    void noted(const QString& path, const QString& what) override;
    void progress(const QString& text) override;
    void stopped(const QString& text) override;
    void readEnded() override;
    bool failureSaid(bool printing, const std::exception& failure) override;

private:
    std::function<void(const QString&)> showProgress_;
    QStringList refusedSlips_;        // every slip refused
    qsizetype refusedForRecords_ = 0; // of them, those refused for the file's records rather than a value
    QStringList notes_;         // the values read otherwise than the data gives them
};

} // namespace dataimport
