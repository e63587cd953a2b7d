#pragma once

#include <QtGlobal>

// The program-wide values of the lookups.
namespace lookup {

struct State {
    // The answer of a lookup window, shared with the slip sub-type chooser of the slip window: a caller sets
    // HelpOk to False, shows the window modally and reads HelpRecNo when HelpOk is True afterwards.
    bool HelpOk = false;
    qint32 HelpRecNo = 0;
    // The search kind last chosen in each lookup window; kept for the run, never written to a file.
    qint16 TokuisakiHelpKind = 0;
    qint16 SyouhinHelpKind = 0;
    qint16 DenpyouHelpKind = 0;
};

State& state();
// Back to the start values (tests).
void resetState();

} // namespace lookup
