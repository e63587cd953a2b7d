#pragma once

#include "nightly/night_texts.h"
#include "platform/process/run_account.h"

#include <QString>
#include <optional>

// What a batch run's end means to the night: where its file goes and the words of the file's line, from the run's exit
// status and from its account of what it did (platform/process/run_account.h), never from its sentences, which are for
// the clerk. A file whose every slip printed is filed as printed, whatever else the run could not do, and that is said
// in a line of its own; one that lacks a slip names the slips that did not print and where what was not read begins.
namespace nightly {

// `account`: the run's account, none where the run kept none or it could not be read (the status alone then says what
// it can: 0 printed, anything else not printed in whole). `programFolder` and `holder` as statusMeaning takes them.
StatusMeaning batchOutcome(int status, const std::optional<platform::process::Account>& account,
                           const QString& programFolder,
                           const platform::fs::LockHolder& holder = platform::fs::LockHolder());

} // namespace nightly
