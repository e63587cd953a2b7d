#pragma once

#include "platform/printer/printer.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QString>
#include <memory>
#include <unordered_map>

namespace platform::fs {
class FolderHold;
}

namespace platform::printer::qt {

// The printer object on this system: QPainter onto PDF pages, full-page from the paper corner, moved by
// the printer's minimum margins so that positions count from the printable area. The built-in printer
// "PDF" writes each job as one PDF file into the folder "PDF" of the program folder, under its name only once
// the file is whole; every other printer is a CUPS queue, to which the job goes with its exact media, its bin
// and print-scaling=none.
class QtPrinter : public Printer {
public:
    // Starts on the server's default queue, or on "PDF" when there is none.
    QtPrinter();
    ~QtPrinter() override;

    // The file written by the last job of the built-in PDF printer.
    QString lastPdfFile() const { return lastPdfFile_; }
    // The CUPS job id of the last job handed to a queue.
    int lastCupsJobId() const { return lastCupsJobId_; }
    // The name the last job handed to a queue has on its server: the job name, with this run's mark and the job's
    // number in the run.
    QString lastCupsJobTitle() const { return lastCupsJobTitle_; }

    void forgetFullQueues() override;

protected:
    QStringList backendPrinterNames() override;
    bool backendHasPrinter(const QString& deviceName) override;
    PrinterInfo backendPrinterInfo(const QString& deviceName) override;
    void backendBeginJob(const QString& deviceName, const PrinterInfo& info) override;
    void backendBeginPage(const PageSetup& page) override;
    void backendText(const TextOp& op) override;
    void backendLine(const LineOp& op) override;
    void backendEndJob() override;
    void backendAbortJob() noexcept override;

private:
    // A font as the PDF engine draws it at one resolution, built once: a slip prints hundreds of characters
    // in two or three fonts, one character at a time.
    struct FontKey {
        QString name;
        double pointSize = 0;
        double cellHeight = 0;
        int weight = 400;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        int resolution = 0;
        bool operator==(const FontKey&) const = default;
    };
    struct FontKeyHash {
        size_t operator()(const FontKey& key) const noexcept;
    };
    struct CachedFont {
        QFont font;
        double ascent = 0; // device pixels
    };
    const CachedFont& cachedFont(const TextOp& op);

    // Writes a whole document of the PDF printer into the folder held under the first free name of its second;
    // the file's path. Raises 482 with the reason when it cannot be written, or when the folder is no longer the one
    // at its path once it is written.
    QString storePdf(const platform::fs::FolderHold& held, const QDateTime& started, const QByteArray& document);

    // Hands the job's file to the queue. While the server has no room for it, the file is sent again as the queue
    // prints, for QueueRoomSeconds at most and as the run's wait lets it (queueWait()). A queue that took nothing for
    // that long is taken for one that does not print: the jobs after it are not waited for, until it takes one.
    int submitWhenRoom(const QString& queue, const QString& printerUri, const QString& file, const QString& title,
                       const QList<QPair<QString, QString>>& options);
    // A job whose request the server took and did not answer (`unanswered`: what became of it): the queue is asked for
    // the job by its name. Found, it is the job's id, and the late answer is said (printNotice); otherwise
    // JobFateUnknown says what the queue showed.
    int settleUnanswered(const QString& queue, const QString& printerUri, const QString& title,
                         const QString& unanswered);
    // That the queue is stopped, with the jobs that wait in it (this run's by name), or the empty text for a queue that
    // is not or whose state cannot be seen; `brief`: only that it is stopped.
    QString stoppedQueueWords(const QString& queue, const QString& printerUri, bool brief) const;

    // What jobs met at a queue: a wait for room (since this printer object was made: the batch run's run, the
    // window's session), and no room for the whole wait of the last one that waited.
    struct QueueRoom {
        bool waited = false;
        bool stuck = false;
    };
    QHash<QString, QueueRoom> queueRooms_;

    struct Job;
    std::unique_ptr<Job> job_;
    std::unordered_map<FontKey, CachedFont, FontKeyHash> fonts_; // nodes stay put: pointers into it are kept
    FontKey lastKey_;
    const CachedFont* lastFont_ = nullptr;
    QHash<QString, bool> ppdQueues_; // queue name -> options are PPD options
    QString lastPdfFile_;
    // The folder and second of the PDF printer's last file, and its sequence number: the next job of the same
    // second starts after it instead of trying every name that this printer has already taken.
    QString lastPdfSecond_;
    int lastPdfSequence_ = 0;
    int lastCupsJobId_ = 0;
    QString lastCupsJobTitle_;
    // What makes the names of this object's jobs unique on the server, with the job's number in the process: when it
    // was made and by which process (the batch run's run, the window's session).
    QString runMark_;
};

// How long a job waits for room in a queue that holds as many jobs as its server takes: a queue that prints makes
// room within one job's printing, and one that has made none for so long is held, stopped or out of paper.
inline constexpr int QueueRoomSeconds = 60;

// The name of the built-in PDF printer.
inline constexpr const char* PdfPrinterName = "PDF";

// The file name of a job of the PDF printer in the folder: date, time and a sequence number.
QString pdfJobFileName(const QDateTime& when, int sequence);

} // namespace platform::printer::qt
