#pragma once

#include "platform/vb/array.h"

#include <QString>
#include <QtGlobal>

// The values of the slip window that the import and the program read or write. (The current slip kind, the
// printer pattern and the batch-run flags, which the print road reads too, are the slip model's.)
namespace slipwindow {

struct State {
    // Read and print loops running (LoopGuard): while one runs, the commands, menus and selectors of the main
    // window ignore the user's input; only the stop button of the progress box stays live.
    qint32 LoopsRunning = 0;

    // Input order per slip kind 0..8 and block: element p-1 holds the item at input position p, -1 ends the
    // chain; the flag tables hold each position's EntryOrderFlag. Indexes -1 .. item count - 1. The header
    // tables of kind 8 stay unbuilt (kind 8 walks kind 7's).
    platform::vb::Array<platform::vb::Array<qint16>> Head1InputOrder{0, 8};
    platform::vb::Array<platform::vb::Array<qint16>> MeisaiInputOrder{0, 8};
    platform::vb::Array<platform::vb::Array<qint16>> Head2InputOrder{0, 8};
    platform::vb::Array<platform::vb::Array<bool>> Head1InputOrderFlag{0, 8};
    platform::vb::Array<platform::vb::Array<bool>> MeisaiInputOrderFlag{0, 8};
    platform::vb::Array<platform::vb::Array<bool>> Head2InputOrderFlag{0, 8};
    // The working copies of the current slip kind, walked by the key handling.
    platform::vb::Array<qint16> NowHead1InputOrder;
    platform::vb::Array<qint16> NowMeisaiInputOrder;
    platform::vb::Array<qint16> NowHead2InputOrder;
    platform::vb::Array<bool> NowHead1InputOrderFlag;
    platform::vb::Array<bool> NowMeisaiInputOrderFlag;
    platform::vb::Array<bool> NowHead2InputOrderFlag;

    // The text of each registered box (by serial) when it last got the focus.
    platform::vb::Array<QString> GotFocusTextValue;

    // The commit the running program was built from, which the program names at its start (src/app/main.cpp) for
    // --version and the About box: empty where it was built outside git; BuildChanged where its tree held changes not
    // committed then.
    QString BuildCommit;
    bool BuildChanged = false;
};

// The running program's build, as --version and the About box name it.
QString programBuildName();

// Inline: the field engine asks for the current slip kind a few hundred times per imported slip.
inline State& state() {
    static State s;
    return s;
}

// Marks a read or print loop as running for as long as it lives.
class LoopGuard {
public:
    LoopGuard() { ++state().LoopsRunning; }
    ~LoopGuard() { --state().LoopsRunning; }
    LoopGuard(const LoopGuard&) = delete;
    LoopGuard& operator=(const LoopGuard&) = delete;
};
inline bool loopRunning() {
    return state().LoopsRunning > 0;
}
// Back to the start values (tests).
void resetState();

} // namespace slipwindow
