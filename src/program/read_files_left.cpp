#include "program/read_files_left.h"

#include "slipmodel/slipmodel_state.h"
#include "slipmodel/stored_read_slip.h"

namespace program {

using platform::process::AccountedFile;
using platform::process::AccountedSlip;
using platform::process::SlipFate;

AccountedFile& ReadLeftReport::fileOf(const QString& path) {
    AccountedFile& file = left_[path];
    file.path = path;
    return file;
}

void ReadLeftReport::linkRefused(const QString& path) {
    fileOf(path).refused = true;
    said_.linkRefused(path);
}

void ReadLeftReport::slipGone(const QString& path, qint32 slip, SlipFate fate, const QString& number) {
    // A slip read is the window's to print, and its print is counted there: only a slip the read did not take is left.
    if (fate != SlipFate::Refused && fate != SlipFate::Cut)
        return;
    AccountedFile& file = fileOf(path);
    for (AccountedSlip& known : file.slips) {
        if (known.slip == slip) {
            known = {slip, fate, number};
            return;
        }
    }
    file.slips << AccountedSlip{slip, fate, number};
}

void ReadLeftReport::fileLeft(const QString& path, qint32 slip, platform::process::UnreadCause cause, bool open) {
    AccountedFile& file = fileOf(path);
    file.unreadFrom = slip;
    file.unreadCause = cause;
    file.unreadOpen = open;
}

void ReadLeftReport::fileNotRead(const QString& path) {
    fileOf(path).refused = true;
}

void ReadLeftReport::recordNotRead(const QString& path, bool line, qint64 number) {
    fileOf(path).records.append({line, number});
}

QHash<QString, AccountedFile> slipsLeftByPrints(const QStringList& files) {
    using Printed = slipmodel::StoredReadSlip::Printed;
    QHash<QString, AccountedFile> left;
    const slipmodel::SlipModelState& s = slipmodel::state();
    for (qint32 n = 0; n < s.ReadSlipCount && n <= s.ReadSlipBuffer.ubound(); ++n) {
        const slipmodel::StoredReadSlip& slip = s.ReadSlipBuffer[n];
        if (slip.printed() != Printed::NotPrinted && slip.printed() != Printed::MayHavePrinted)
            continue;
        const qint32 file = slip.head().ReadFileNo;
        if (file < 1 || file > files.size())
            continue;
        AccountedFile& of = left[files[file - 1]];
        of.path = files[file - 1];
        of.slips << AccountedSlip{slip.place().slipOfFile,
                                  slip.printed() == Printed::NotPrinted ? SlipFate::NotPrinted
                                                                        : SlipFate::MayHavePrinted,
                                  slip.place().number};
    }
    return left;
}

} // namespace program
