/*
 * Moves a range of fixed 128-byte records of a search table one record towards the file's end, in
 * place, to open a gap. The record count comes from a management record. The range is split into
 * blocks of 100, then 10, then 1 records. Each block is read whole and written back one record
 * later, working from the last record down, so no record is overwritten before it is read. One
 * RetryBudget spans every step of the call, and the bytes of the whole range are kept from before
 * the first move so a fault can put them back.
 */
#include "slipwindow/fieldengine/record_insert.h"

#include "common/file_access.h"
#include "common/kanri.h"
#include "common/state.h"
#include "platform/fs/wait.h"
#include "platform/io/files.h"
#include "platform/ui/application.h"
#include "platform/vb/runtime_error.h"

#include <exception>
#include <limits>

namespace fieldengine {

namespace io = platform::io;
namespace vb = platform::vb;

namespace {

constexpr qint64 kRecordBytes = 128;
constexpr qint32 kFirstCountRecord = 32;
// The waits one budget allows, counted across every step of a call rather than per step.
constexpr int kMaxRetries = 11;

// The shared-file rule of one call: a step that another process holds (error 70) is waited for and repeated;
// the call has 11 repeats in all.
class RetryBudget {
public:
    template <class Work>
    void run(const Work& work) {
        for (;;) {
            try {
                work();
                return;
            } catch (const vb::RuntimeError& e) {
                // Only error 70 is repeated, and only while fewer than 11 waits have been used;
                // any other fault, or the twelfth error 70, goes on to the caller.
                if (e.number() != vb::ErrPermissionDenied || used_ >= kMaxRetries)
                    throw;
            }
            wait();
        }
    }
    // An open that reports its fault number instead of raising it.
    void open(const QString& path, qint16& fileNo) {
        run([&] {
            // Fnc_OpenBinaryFile reports through its result and err; a failure is raised so run
            // can repeat it when it is error 70, with ErrPathFileAccess raised when err stays 0.
            qint16 err = 0;
            if (!common::Fnc_OpenBinaryFile(path, fileNo, true, common::AccessReadWrite, common::LockShared, err))
                vb::raise(err != 0 ? int(err) : int(vb::ErrPathFileAccess));
        });
    }

private:
    void wait() {
        ++used_;
        // An optional hook in the shared state runs before each wait.
        if (const auto& hook = common::state().beforeRetryWait)
            hook();
        platform::fs::Sleep(10);
    }
    int used_ = 0;
};

// Closes a file number of the shared services when it leaves scope.
struct FileCloser {
    qint16 fileNo = 0;
    ~FileCloser() {
        if (fileNo != 0) {
            qint16 err = 0;
            common::Fnc_CloseFile(fileNo, err);
        }
    }
};

} // namespace

bool Fnc_SearchRecodeKeyInsertMove3(qint16& IntPara_Kind, qint32& LngPara_StartPointer) {
    RetryBudget budget;
    QString path;
    QByteArray original; // records start .. N before the first move, to put back after a fault
    qint64 firstByte = 0;
    bool moved = false;
    try {
        if (IntPara_Kind < 0 || IntPara_Kind > 4)
            vb::raise(vb::ErrSubscript);
        common::KanriRecord record = common::Fnc_ClearKanriRecord();
        if (!common::Fnc_ReadKanriRecord(kFirstCountRecord + IntPara_Kind, record, 0))
            vb::raise(vb::ErrPathFileAccess);
        const qint64 N = record.KanriValue[1];
        // C counts the records from the start to N: N 250 and start 1 give 250; a start past N
        // gives 0 or less, and nothing moves.
        const qint64 C = N - LngPara_StartPointer + 1;
        if (C <= 0)
            return true;
        // Checked only after the empty case, so a start below 1 is refused only when there is
        // something to move.
        if (LngPara_StartPointer < 1)
            vb::raise(vb::ErrBadRecordNumber);
        // io::Get takes an int length, so C × 128 bytes must fit in an int.
        if (C > std::numeric_limits<int>::max() / kRecordBytes)
            vb::raise(vb::ErrOutOfMemory);
        path = common::state().DHeadIndexSPath[IntPara_Kind];

        // C split into decimal digits: 250 gives 2 blocks of 100, 5 of 10 and 0 of 1; 7 gives 0, 0
        // and 7.
        const qint64 H = C >= 100 ? C / 100 : 0;
        const qint64 T = C - 100 * H >= 10 ? (C - 100 * H) / 10 : 0;
        const qint64 U = C - 100 * H - 10 * T;
        const struct {
            qint64 size;
            qint64 count;
        } blocks[] = {{100, H}, {10, T}, {1, U}};

        // The 1-based byte position of the start record: the saved copy is read from here and,
        // after a fault, written back here.
        firstByte = (LngPara_StartPointer - 1) * kRecordBytes + 1;
        qint64 P = N;
        for (const auto& block : blocks) {
            if (block.count < 1)
                continue;
            FileCloser file;
            budget.open(path, file.fileNo);
            // The copy of records start..N is taken once, on the first block's open, before any
            // record moves.
            if (original.isNull())
                budget.run([&] { original = io::Get(file.fileNo, firstByte, int(C * kRecordBytes)); });
            for (qint64 b = 0; b < block.count; ++b) {
                platform::ui::app().doEvents();
                // The block that ends at record P: with N 250 and size 100, from is 150 × 128 + 1,
                // records 151..250 go to 152..251, and P becomes 150 for the next block.
                const qint64 from = (P - block.size) * kRecordBytes + 1;
                QByteArray bytes;
                budget.run([&] { bytes = io::Get(file.fileNo, from, int(block.size * kRecordBytes)); });
                // Set before the write, so a fault in the very first write also restores the saved
                // copy.
                moved = true;
                budget.run([&] { io::Put(file.fileNo, from + kRecordBytes, bytes); });
                P -= block.size;
            }
        }
        return true;
    } catch (const std::exception&) {
        if (moved) {
            // Put the records back where they were; record N + 1 lies past the table and stays as written.
            try {
                // The restore gets a fresh budget of its own, whatever the move used.
                RetryBudget restore;
                FileCloser file;
                restore.open(path, file.fileNo);
                restore.run([&] { io::Put(file.fileNo, firstByte, original); });
            } catch (const std::exception&) {
            }
        }
        return false;
    }
}

} // namespace fieldengine
