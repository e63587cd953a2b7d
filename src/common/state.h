#pragma once

#include "common/common_setting.h"
#include "common/fkey_table.h"
#include "common/kanri.h"
#include "platform/io/read_fault.h"
#include "platform/vb/array.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

// The program-wide values of the shared services.
namespace common {

struct State {
    // File numbers of the open data files by fixed slot (0 = not open).
    platform::vb::Array<qint16> FileNoTable{0, 255};

    // Data paths (Fnc_SetDataFilePath). DataFolderPath is set by the first-run step and by the start-up.
    QString DataFolderPath;
    QString HelpFilePath;
    QString KanriFilePath;
    QString Kanri2FilePath;
    QString SPrintFilePath;
    QString SPrint2FilePath;
    QString GoodsFilePath;
    QString Goods2FilePath;
    QString TokuiFilePath;
    QString Tokui2FilePath;
    QString Tokui3FilePath;
    QString Tokui4FilePath;
    QString DHeadFilePath;
    QString DMeisaiFilePath;
    QString SCheckFilePath;
    // Index paths by sort order: goods 0..3, customers 0..2, saved slips 0..4; plain, "M" and "S" families.
    platform::vb::Array<QString> GoodsIndexPath{0, 3};
    platform::vb::Array<QString> GoodsIndexMPath{0, 3};
    platform::vb::Array<QString> GoodsIndexSPath{0, 3};
    platform::vb::Array<QString> TokuiIndexPath{0, 2};
    platform::vb::Array<QString> TokuiIndexMPath{0, 2};
    platform::vb::Array<QString> TokuiIndexSPath{0, 2};
    platform::vb::Array<QString> DHeadIndexPath{0, 4};
    platform::vb::Array<QString> DHeadIndexMPath{0, 4};
    platform::vb::Array<QString> DHeadIndexSPath{0, 4};

    qint16 StartMode = 0;
    KanriRecord KanriRecord24Copy = Fnc_ClearKanriRecord();
    // Wait between the retries of the shared data files, in milliseconds (0 until the paths are set).
    int RetryWaitMs = 0;

    // Common settings (Common.VKT): the path set by the last read, and the values.
    QString CommonSettingPath;
    CommonSetting Setting;

    // The program-wide function-key table of the main window.
    FKeyRecord FKeyInfo;

    // Enabled slip kinds, asked by the common settings reader and writer. The slip catalogue sets it.
    std::function<bool(qint32)> isDenpyouKindEnabled;

    // Retries made by the last shared-record read or write, and attempts of the last record lock.
    int lastSharedRetries = 0;
    int lastLockAttempts = 0;
    // Runs before each wait of the shared-file retry rule when set (tests end a conflict at a chosen retry).
    std::function<void()> beforeRetryWait;

    // The files of the program folder that this start could not read, each once (first_run.h: programFileProfile).
    QList<platform::io::ReadFault> unreadProgramFiles;
};

namespace detail {
// The state (made once, on first use).
State& stateInstance();
} // namespace detail

// Inline: every write and leaving of a box reaches the state, some several times.
inline State& state() {
    static State& s = detail::stateInstance();
    return s;
}
// Back to the start values (tests). Files still open in FileNoTable are not closed.
void resetState();

} // namespace common
