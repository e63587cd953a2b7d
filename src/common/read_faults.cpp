/*
 * Keeps, for the whole process, one fault per data-set file whose last read failed, found by its
 * normalized path so that two spellings of one file meet. Noting a fault for a path already listed
 * replaces it where it stands; otherwise the fault is appended. A read that succeeds removes the
 * entry. Lookups scan the list in order, and readFaultText turns a fault into its message.
 */
#include "common/read_faults.h"

#include "common/common_texts.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/io/file_failure.h"
#include "platform/text/escape.h"

namespace common {

namespace io = platform::io;

namespace {

// Function-local static: made on first use and shared by every function below.
QList<io::ReadFault>& faults() {
    static QList<io::ReadFault> list;
    return list;
}

QString keyOf(const QString& path) {
    return platform::fs::normalizePath(path);
}

qsizetype indexOf(const QString& path) {
    const QString key = keyOf(path);
    const QList<io::ReadFault>& list = faults();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (keyOf(list[i].path) == key)
            return i;
    }
    return -1;
}

} // namespace

void noteDataSetReadFault(const io::ReadFault& fault) {
    const qsizetype at = indexOf(fault.path);
    // Replacing in place keeps the file at the position of its first failure, so the list stays in
    // that order.
    if (at >= 0)
        faults()[at] = fault;
    else
        faults().append(fault);
}

io::ReadFault noteDataSetReadFault(const std::exception& error, const QString& path) {
    // An open refused because the file's folder, held, is no longer at its path carries no fault of the file: the
    // refusal of the folder that the error carries says why.
    const int cause =
        platform::fs::isFolderOfFileReplaced(io::systemFaultOf(error).value_or(platform::fs::SystemFault()), path)
            ? platform::fs::FolderReplaced
            : 0;
    // An error that carries no read fault becomes an Unreadable one for `path`, with the cause
    // found above.
    io::ReadFault fault =
        io::readFaultOf(error).value_or(io::ReadFault{io::ReadFault::Kind::Unreadable, path, cause, -1});
    // A fault that the error carries without a file is given the path that was read.
    if (fault.path.isEmpty())
        fault.path = path;
    noteDataSetReadFault(fault);
    return fault;
}

void noteDataSetRead(const QString& path) {
    const qsizetype at = indexOf(path);
    if (at >= 0)
        faults().removeAt(at);
}

std::optional<io::ReadFault> dataSetReadFault(const QString& path) {
    const qsizetype at = indexOf(path);
    if (at < 0)
        return std::nullopt;
    return faults()[at];
}

std::optional<io::ReadFault> dataSetReadFaultAmong(const QStringList& paths) {
    // Faults are the outer loop and paths the inner one, so the earliest noted fault among `paths`
    // wins, whatever the order of `paths`.
    for (const io::ReadFault& fault : faults()) {
        for (const QString& path : paths) {
            if (keyOf(fault.path) == keyOf(path))
                return fault;
        }
    }
    return std::nullopt;
}

QList<io::ReadFault> dataSetReadFaults() {
    return faults();
}

void clearDataSetReadFaults() {
    faults().clear();
}

bool folderReplaced(const io::ReadFault& fault) {
    return fault.kind == io::ReadFault::Kind::Unreadable && fault.error == platform::fs::FolderReplaced;
}

QString readFaultText(const io::ReadFault& fault, const QString& subject, const QString& advice) {
    const QString cause = io::readFaultCause(fault);
    const QString path = platform::text::escapeControls(fault.path);
    // Wider than folderReplaced: a replaced file also drops the advice.
    const bool replaced = fault.kind == io::ReadFault::Kind::Unreadable &&
                          (fault.error == platform::fs::FolderReplaced || fault.error == platform::fs::FileReplaced);
    const QString said = replaced ? QString() : advice;
    return fault.kind == io::ReadFault::Kind::Unreadable ? texts::fileNotReadAs(subject, cause, said, path)
                                                         : texts::fileBrokenAs(subject, cause, said, path);
}

} // namespace common
