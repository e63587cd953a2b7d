#pragma once

#include "platform/vb/runtime_error.h"

#include <QString>
#include <QtGlobal>
#include <exception>
#include <optional>
#include <utility>

// A file that could not be read as its format needs it: the system refused the read, the file is not there, or it
// holds fewer (or more) bytes than the records its format defines. What a reader could not read is never taken as
// blank: the reader raises the fault (a run-time error that carries it) and its caller says which file and why.
namespace platform::io {

struct ReadFault {
    enum class Kind {
        // the system refused the open or a read (`error`); EFBIG: a file larger than its reader takes, refused from its
        // size before anything of it was read (`length`: its size; `detail`: what the reader takes, in words)
        Unreadable,
        Missing, // nothing stands at the name
        Short,   // fewer bytes (`length`) than the format's records
        Long,    // more bytes (`length`) than the format allows
        Damaged, // bytes that the format does not allow (`length`: the file's length; `detail`: what, when known)
    };
    ReadFault() = default;
    ReadFault(Kind kind, QString path, int error = 0, qint64 length = -1, QString detail = QString())
        : kind(kind)
        , path(std::move(path))
        , error(error)
        , length(length)
        , detail(std::move(detail)) {}

    Kind kind = Kind::Unreadable;
    QString path;
    int error = 0;
    qint64 length = -1;
    QString detail;
};

// The cause in the user's words: "読み込めません（入出力エラー）", "壊れています（3 バイトしかありません）",
// "見つかりません", ...
QString readFaultCause(const ReadFault& fault);

// A file larger than its reader takes, refused from its size (`size`) before anything was read; `largest` says what
// the reader takes ("設定ファイルは 4194304 バイトまでです"). Said "ファイルが大きすぎます：<size> バイト。<largest>",
// as the help page is.
ReadFault tooLargeFault(const QString& path, qint64 size, const QString& largest);

// The run-time error of a read that failed, with its fault. The error numbers are those the file statements give:
// 53 missing, 57 device I/O, 70 permission, 75 other refusals, 62 a file that ends before its records, 63 one longer
// than its format or damaged.
class ReadFailure : public vb::RuntimeError {
public:
    ReadFailure(int number, ReadFault fault, const QString& description = QString());
    const ReadFault& fault() const noexcept { return fault_; }

private:
    ReadFault fault_;
};

// Raises the fault as a ReadFailure, with the error number its kind and cause give, and notes it as the last system
// fault (a read fault, platform/fs/system_fault.h) for callers that learn only that a step failed.
[[noreturn]] void raiseReadFault(const ReadFault& fault);
// The system's refusal of a read of `path` (errno `error`), raised so.
[[noreturn]] void raiseUnreadable(int error, const QString& path);

// The fault a trapped error carries, when it is a failed read.
std::optional<ReadFault> readFaultOf(const std::exception& fault);

// Why a read of the file `path` failed (a trapped error of readFileWhole, atomic_file.h), in words that follow the
// file's name: the refusal of what stands at the name ("シンボリックリンクです", "通常のファイルではありません"), what
// the file is ("見つかりません", "壊れています（…）"), or the place on its way that was refused, with why (the fault
// the error carries: file_failure.h).
QString readFailureCause(const std::exception& fault, const QString& path);

} // namespace platform::io
