#pragma once

#include "platform/io/read_fault.h"

#include <QList>
#include <QString>
#include <exception>
#include <optional>

// The files of the data set whose last read failed, and why. What could not be read is never taken as blank: the
// readers note the fault here, the batch run stops on it before anything is printed, the window's print refuses, and
// a settings dialog whose file is among them saves nothing over it. A later read of the file that succeeds takes its
// fault away.
namespace common {

void noteDataSetReadFault(const platform::io::ReadFault& fault);
// The fault the trapped error carries, noted, or one of a read of `path` refused for a cause not known; the fault.
platform::io::ReadFault noteDataSetReadFault(const std::exception& error, const QString& path);
// The file was read whole.
void noteDataSetRead(const QString& path);
std::optional<platform::io::ReadFault> dataSetReadFault(const QString& path);
// The first fault among the files.
std::optional<platform::io::ReadFault> dataSetReadFaultAmong(const QStringList& paths);
// Every fault noted, in the order the reads failed.
QList<platform::io::ReadFault> dataSetReadFaults();
void clearDataSetReadFaults();

// The fault says nothing of the file: the file's folder, held, was exchanged for another while it was read
// (platform::fs::FolderReplaced). A back-up put back over such a file would replace a good one.
bool folderReplaced(const platform::io::ReadFault& fault);

// The message of a fault: "<subject>を読み込めません（入出力エラー）。" or "<subject>が壊れています（n バイトしか
// ありません）。", then `advice` when given (never for a folder or a file replaced while it was read, which says
// nothing of what is there now), and the file on the next line (its control characters escaped).
QString readFaultText(const platform::io::ReadFault& fault, const QString& subject = QStringLiteral("ファイル"),
                      const QString& advice = QString());

} // namespace common
