#pragma once

#include "dataimport/dataimport_state.h"
#include "dataimport/read/counted_file.h"
#include "slipmodel/stored_read_slip.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The read slips on the main window: forgetting them, showing one, and the page change of the page box and its
// spinner. The read-slip buffer, its count and the index of the slip on the window (ReadSlipNowNo, -1 when the
// window holds no read slip) are the slip model's.
namespace program {

// Forgets the read slips and the files they came from and resets the page controls: page box "0" and disabled,
// spinner 0..0 and disabled, "/0", range print and the move-file menu disabled. The page box and spinner events
// are held off meanwhile.
bool Fnc_ClearReadDataInfo(slipwindow::Form1& form);

// Shows read slip LngPara_DataNo (from 0) on the window through the slip print buffer, which the print image
// draws from as well (DispSlipBuffer). False, with nothing changed, for a slip outside the buffer; false too where the
// window could not show it.
bool Fnc_SetReadDataTmpToDisp(slipwindow::Form1& form, qint32 LngPara_DataNo);

// The page change to the spinner's value: the window is first stored into the read slip it shows (edits kept),
// then the slip of the new page is shown. False when it could not be shown: the window then holds no read slip
// (ReadSlipNowNo -1), so that what it shows is never stored as one, nor printed as one.
bool Fnc_UpDownChangeValue(slipwindow::Form1& form);

// Turns the window to read slip `n` (1 to `slips`) for a print of the read slips: the page box and the spinner at its
// page, the slip shown. False where it could not be shown, which is said: its print would print what the window holds
// instead.
bool turnToReadSlip(slipwindow::Form1& form, qint32 n, qint32 slips);

// The slip on the window printed; a read slip shown keeps what its print made of it (StoredReadSlip::notePrint).
bool printShownSlip(slipwindow::Form1& form);

// The window's read and print after its read: the read slips 1 to `slips` turned to on the window (page box and
// spinner at each slip's page) and printed one after another, as one print run of the window (its progress box, its
// stop button, and its end's count of what printed). What the print made of each file's slips, by the read's number
// of the file (ReadFileNo): how many printed, how many a print server may have printed, and whether its last slip was
// among them. The window pages through
// the read (the spinner's range the read's slips) and holds no read slip yet, or the one of ReadSlipNowNo: the slip
// on it is kept there before the first turn. A slip that cannot be shown stops the print there, said.
QMap<qint16, dataimport::PrintedOfFile> printReadSlips(slipwindow::Form1& form, qint32 slips);

// The window as a read command found it, for a read that gives no slip to show: such a read replaces nothing, and the
// slip keyed there, or the read slips with their edits, stay as they were.
class WindowBeforeRead {
public:
    // Taken as the command begins, before the choice of the files (whose automatic search lists what it finds in the
    // move's list): the files the move offers and what it knows of them, and whether the window holds anything a read
    // would replace (read slips, or a slip keyed or changed).
    explicit WindowBeforeRead(slipwindow::Form1& form);
    // Taken as the read begins, after its questions: the slip on the window as it stands (its edits not yet stored
    // among them), the read slips with their edits, prints, files and overflows, and the page controls. The read slips
    // are taken away, as the read empties them.
    void keepWindow();
    // Everything taken put back: the move's files, and the window where keepWindow took it, the focus in the box the
    // clerk keyed in last. False when the slip on the window could not be shown again whole.
    bool putBack();
    bool heldSlips() const { return heldSlips_; }

private:
    slipwindow::Form1& form_;
    bool heldSlips_ = false;
    QStringList moveFiles_;
    QHash<QString, platform::fs::FileStamp> moveStamps_;
    QHash<QString, platform::process::AccountedFile> moveLeft_;
    bool moveOffered_ = false;
    struct Window {
        slipwindow::Form1::KeptSlip slip;
        fieldengine::FieldEngine::AllCalcOverflows overflows;
        platform::vb::Array<slipmodel::StoredReadSlip> readSlips;
        qint32 readSlipCount = 0;
        qint32 readSlipNowNo = -1;
        bool readSlipsEdited = false;
        QStringList readFileNameList;
        QString pageBox;
        bool pageBoxEnabled = false;
        int spinMin = 0;
        int spinMax = 0;
        int spinValue = 0;
        bool spinEnabled = false;
        QString slipCount;
        bool rangePrintEnabled = false;
        platform::ui::Control* focused = nullptr;
        platform::ui::TextBox* keyedLast = nullptr;
    };
    std::optional<Window> window_;
};

} // namespace program
