#include "platform/printer/qt/qt_printer.h"

#include "platform/datetime/clock.h"
#include "platform/drawing/drawing.h"
#include "platform/fs/fd.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/folder_hold.h"
#include "platform/fs/made_modes.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"
#include "platform/printer/qt/cups_jobs.h"
#include "platform/printer/qt/cups_queues.h"
#include "platform/printer/qt/qt_printer_texts.h"
#include "platform/printer/recording_printer.h"
#include "platform/printer/spooler.h"
#include "platform/vb/runtime_error.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform::printer::qt {

namespace {

constexpr double TwipsPerInch = 1440.0;

QString pdfName() {
    return QString::fromLatin1(PdfPrinterName);
}

QString pointsText(double twips) {
    return QString::number(twips / 20.0, 'f', 2);
}

// Why a file or folder could not be made or written, in the user's words; lasting when every later slip would fail
// the same way (no room, no right to write, a read-only or failing device, a folder that is not there).
struct WriteFault {
    QString why;
    bool lasting = true;
};

WriteFault writeFaultOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EACCES:
    case EPERM:
    case EROFS:
    case EIO:
    case ELOOP:
    case fs::FolderReplaced:
        return {fs::systemFaultText(error)};
    case EFBIG:
        return {fs::systemFaultText(error), false};
    case ENOENT:
    case ENOTDIR:
        return {QStringLiteral("フォルダがありません")};
    default:
        return {QString::fromLocal8Bit(std::strerror(error)), false};
    }
}

// The name of a job on the print server, at most the 255 bytes of an IPP name: the job's name (the program's where
// none is given) cut at a whole character where it would be longer, and the mark that makes it unique.
QString jobTitleOf(const QString& name, const QString& runMark, int sequence) {
    constexpr qsizetype MostBytes = 255;
    QString shown = name.isEmpty() ? QStringLiteral("Quillory") : name;
    const qsizetype markBytes = texts::jobTitle(QString(), runMark, sequence).toUtf8().size();
    while (!shown.isEmpty() && shown.toUtf8().size() + markBytes > MostBytes) {
        shown.chop(1);
        if (!shown.isEmpty() && shown.back().isHighSurrogate())
            shown.chop(1);
    }
    return texts::jobTitle(shown, runMark, sequence);
}

[[noreturn]] void raiseWriteFault(int error, const QString& what, const QString& path) {
    const WriteFault fault = writeFaultOf(error);
    const QString text = texts::failedBecause(what, fault.why, path);
    if (fault.lasting)
        raiseLasting(ErrPrinterError, text);
    vb::raise(ErrPrinterError, text);
}

// A PDF file of the PDF printer that could not be written, with the reason in the user's words.
[[noreturn]] void raisePdfWrite(int error, const QString& path) {
    raiseWriteFault(error, QStringLiteral("PDF ファイルを書き込めません"), path);
}

// The PDF printer's folder, made when it is missing and synced into the program folder before any job in it is
// reported done, then held open for the job: its file is made, synced and renamed in this very folder (a member of
// the program folder's group who exchanges PDF for a link or another folder meanwhile fails the job, which names the
// folder). A link at its name is followed only where the link rule of the file layer trusts it (a folder that only
// this user may change), and a folder that everybody may write is not used. Whatever keeps it from being there holds
// for every later job as well.
std::unique_ptr<fs::FolderHold> holdPdfFolder(const QString& folder) {
    const QString cannot = QStringLiteral("PDF フォルダを作れません");
    const QString unusable = QStringLiteral("PDF フォルダを使用できません");
    const auto refuse = [&](const QString& what, const QString& why) {
        raiseLasting(ErrPrinterError, texts::failedBecause(what, why, folder));
    };
    fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
    const fs::FileHandle program(fs::openFolderToRead(fs::parentFolder(folder), reached));
    if (program.get() < 0)
        raiseWriteFault(errno, cannot, folder);
    const QByteArray name = fs::encodeName(fs::fileName(folder));
    struct stat st;
    bool found = false;
    // Made here when missing, then looked at again; another program may make it meanwhile (EEXIST), and it is looked
    // at again then too.
    for (int attempt = 0; attempt < 3 && !found; ++attempt) {
        found = ::fstatat(program.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (found)
            break;
        if (errno != ENOENT)
            raiseWriteFault(errno, cannot, folder);
        if (::mkdirat(program.get(), name.constData(), 0700) == 0) {
            // The mode of what the program makes in its folder (shared with the folder's group, or the user's alone).
            const fs::FileHandle made(
                ::openat(program.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (made.get() < 0 || !fs::giveMadeMode(made.get()) ||
                !fs::syncOpenFolder(program.get(), fs::encodeName(fs::parentFolder(folder))))
                raiseWriteFault(errno, cannot, folder);
        } else if (errno != EEXIST) {
            raiseWriteFault(errno, cannot, folder);
        }
    }
    if (!found)
        raiseLasting(ErrPrinterError, texts::failedAt(cannot, folder));
    if (S_ISLNK(st.st_mode)) {
        struct stat programStat;
        struct stat target;
        if (::fstat(program.get(), &programStat) != 0 || !fs::mayFollowLink(st, programStat))
            refuse(unusable, fs::systemFaultText(ELOOP));
        if (::fstatat(program.get(), name.constData(), &target, 0) != 0)
            refuse(cannot, QStringLiteral("リンク先がありません"));
        if (!S_ISDIR(target.st_mode))
            refuse(unusable, QStringLiteral("リンク先がフォルダではありません"));
    } else if (!S_ISDIR(st.st_mode)) {
        refuse(cannot, QStringLiteral("同じ名前のファイルがあります"));
    }
    fs::clearSystemFault();
    auto held = std::make_unique<fs::FolderHold>(folder);
    if (!held->isHeld())
        raiseWriteFault(held->result() == fs::ReadOpenResult::Link ? ELOOP : errno, unusable, folder);
    // Everybody could remove or replace the PDFs there, and put their own under the names of the jobs.
    if (::fstat(held->fd(), &st) != 0)
        raiseWriteFault(errno, unusable, folder);
    if ((st.st_mode & S_IWOTH) != 0)
        refuse(unusable, QStringLiteral("すべてのユーザーが書き込めるフォルダです"));
    return held;
}

} // namespace

QString pdfJobFileName(const QDateTime& when, int sequence) {
    return when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral("-") +
           QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0')) + QStringLiteral(".pdf");
}

struct QtPrinter::Job {
    QString deviceName;
    bool pdfPrinter = false;
    PrinterInfo info;
    // The PDF printer's document: made in memory, then written beside its final name and renamed into place
    // when it is whole, so that a file under a job's name is never half written.
    QString folder;
    std::unique_ptr<fs::FolderHold> heldFolder;
    QDateTime started;
    QByteArray document;
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QTemporaryFile> spoolFile; // the PDF handed to CUPS
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    PageSetup firstPage;
    PageSetup page;
    int pages = 0;
    double pixelsPerTwip = 600.0 / TwipsPerInch;
    const void* painterFont = nullptr; // the cached font the painter holds

    QPointF device(double x, double y) const {
        return QPointF((page.marginLeft + x) * pixelsPerTwip, (page.marginTop + y) * pixelsPerTwip);
    }
};

QtPrinter::QtPrinter()
    : runMark_(platform::datetime::Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char(' ') +
               QString::number(QCoreApplication::applicationPid())) {
    QString start = cupsDefaultQueue();
    if (start.isEmpty() || start == pdfName())
        start = pdfName();
    try {
        resetToPrinter(start, withUserForms(backendPrinterInfo(start)));
    } catch (const vb::RuntimeError&) {
        resetToPrinter(pdfName(), withUserForms(backendPrinterInfo(pdfName())));
    }
}

QtPrinter::~QtPrinter() {
    backendAbortJob();
}

QStringList QtPrinter::backendPrinterNames() {
    // The built-in printer owns its name: a CUPS queue called "PDF" cannot be told from it and is left out.
    QStringList names = cupsQueueNames();
    names.removeAll(pdfName());
    names.append(pdfName());
    return names;
}

bool QtPrinter::backendHasPrinter(const QString& deviceName) {
    // The built-in printer is always there: a job on it asks the print server nothing.
    if (deviceName == pdfName())
        return true;
    return cupsHasQueue(deviceName);
}

PrinterInfo QtPrinter::backendPrinterInfo(const QString& deviceName) {
    if (deviceName == pdfName())
        return pdfPrinterInfo();
    const CupsQueue queue = cupsQueue(deviceName);
    ppdQueues_.insert(deviceName, queue.ppdOptions);
    return queue.info;
}

void QtPrinter::backendBeginJob(const QString& deviceName, const PrinterInfo& info) {
    auto job = std::make_unique<Job>();
    job->deviceName = deviceName;
    job->pdfPrinter = deviceName == pdfName();
    job->info = info;
    if (info.resolution > 0)
        job->pixelsPerTwip = info.resolution / TwipsPerInch;
    QIODevice* device = nullptr;
    if (job->pdfPrinter) {
        job->folder = fs::joinPath(fs::programFolder(), QStringLiteral("PDF"));
        job->heldFolder = holdPdfFolder(job->folder);
        job->started = platform::datetime::Clock::now();
        job->buffer = std::make_unique<QBuffer>(&job->document);
        job->buffer->open(QIODevice::WriteOnly);
        device = job->buffer.get();
    } else {
        const QString folder = fs::tempFolder();
        job->spoolFile = std::make_unique<QTemporaryFile>(folder + QStringLiteral("quillory-job-XXXXXX.pdf"));
        errno = 0;
        if (!job->spoolFile->open()) {
            if (errno == 0)
                vb::raise(ErrPrinterError, job->spoolFile->errorString());
            raiseWriteFault(errno, QStringLiteral("印刷用の一時ファイルを作れません"), folder);
        }
        device = job->spoolFile.get();
    }
    job->writer = std::make_unique<QPdfWriter>(device);
    job->writer->setResolution(int(job->pixelsPerTwip * TwipsPerInch + 0.5));
    job->writer->setCreator(QStringLiteral("Quillory"));
    job_ = std::move(job);
}

void QtPrinter::backendBeginPage(const PageSetup& page) {
    Job& job = *job_;
    const QPageSize size(QSizeF(page.paperWidth / 20.0, page.paperHeight / 20.0), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode);
    if (!job.writer->setPageLayout(layout))
        vb::raise(ErrPrinterError, QStringLiteral("page layout"));
    if (job.pages == 0) {
        job.firstPage = page;
        job.painter = std::make_unique<QPainter>();
        if (!job.painter->begin(job.writer.get()))
            vb::raise(ErrPrinterError, QStringLiteral("PDF output"));
    } else if (!job.writer->newPage()) {
        vb::raise(ErrPrinterError, QStringLiteral("new page"));
    }
    job.page = page;
    ++job.pages;
    job.painter->resetTransform();
    if (page.turned) {
        // The page's top-left corner at the paper's bottom-left one, its top along the paper's left edge.
        job.painter->translate(0, page.paperHeight * job.pixelsPerTwip);
        job.painter->rotate(-90);
    }
    job.painter->setBackgroundMode(Qt::TransparentMode);
    job.painter->setPen(Qt::black);
    job.painterFont = nullptr;
}

size_t QtPrinter::FontKeyHash::operator()(const FontKey& key) const noexcept {
    return qHashMulti(0, key.name, key.pointSize, key.cellHeight, key.weight, key.italic, key.underline, key.strikeOut,
                      key.resolution);
}

const QtPrinter::CachedFont& QtPrinter::cachedFont(const TextOp& op) {
    const Job& job = *job_;
    FontKey key{op.fontName, op.pointSize, op.cellHeight, op.weight,
                op.italic,   op.underline, op.strikeOut,  job.writer->logicalDpiY()};
    if (lastFont_ && key == lastKey_)
        return *lastFont_;
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        QFont font = drawing::printFont(op.fontName);
        font.setWeight(QFont::Weight(op.weight));
        font.setItalic(op.italic);
        font.setUnderline(op.underline);
        font.setStrikeOut(op.strikeOut);
        if (op.pointSize > 0) {
            font.setPointSizeF(op.pointSize);
        } else {
            // A cell height: the em is the cell less the font's internal leading.
            font.setPointSizeF(100.0);
            const QFontMetricsF metrics(font, job.writer.get());
            const double cellAt100 = (metrics.ascent() + metrics.descent()) * 72.0 / job.writer->logicalDpiY();
            font.setPointSizeF(cellAt100 > 0 ? op.cellHeight * 100.0 / cellAt100 : op.cellHeight);
        }
        const QFontMetricsF metrics(font, job.writer.get());
        found = fonts_.emplace(key, CachedFont{font, metrics.ascent()}).first;
    }
    lastKey_ = std::move(key);
    lastFont_ = &found->second;
    return *lastFont_;
}

void QtPrinter::backendText(const TextOp& op) {
    // Blanks leave no mark on a transparent background unless a line runs under or through them.
    if (!op.underline && !op.strikeOut &&
        std::all_of(op.text.cbegin(), op.text.cend(), [](QChar c) { return c == QLatin1Char(' '); }))
        return;
    Job& job = *job_;
    QPainter& painter = *job.painter;
    const CachedFont& font = cachedFont(op);
    if (job.painterFont != &font) {
        painter.setFont(font.font);
        job.painterFont = &font;
    }
    // The position is the top-left corner of the character cell; Qt draws from the baseline.
    const QPointF corner = job.device(op.x, op.y);
    if (op.angle == 0) {
        painter.drawText(QPointF(corner.x(), corner.y() + font.ascent), op.text);
        return;
    }
    painter.save();
    painter.translate(corner);
    painter.rotate(-op.angle);
    painter.drawText(QPointF(0, font.ascent), op.text);
    painter.restore();
}

void QtPrinter::backendLine(const LineOp& op) {
    Job& job = *job_;
    if (op.style == 5)
        return;
    QPen pen(Qt::black);
    pen.setWidthF(op.widthPixels);
    pen.setStyle(drawing::penStyleOf(op.style));
    pen.setCapStyle(Qt::RoundCap);
    job.painter->save();
    job.painter->setPen(pen);
    job.painter->drawLine(job.device(op.x1, op.y1), job.device(op.x2, op.y2));
    job.painter->restore();
}

void QtPrinter::backendEndJob() {
    std::unique_ptr<Job> job = std::move(job_);
    if (!job)
        return;
    const bool painted = job->painter && job->painter->end();
    job->painter.reset();
    job->writer.reset();
    if (job->pdfPrinter) {
        job->buffer.reset();
        if (!painted)
            vb::raise(ErrPrinterError, texts::failedAt(QStringLiteral("PDF の出力を作れません"), job->folder));
        lastPdfFile_ = storePdf(*job->heldFolder, job->started, job->document);
        return;
    }
    if (!painted)
        vb::raise(ErrPrinterError,
                  texts::failedAt(QStringLiteral("印刷用の PDF を作れません"), job->spoolFile->fileName()));
    errno = 0;
    if (!job->spoolFile->flush()) {
        if (errno == 0)
            vb::raise(ErrPrinterError, texts::failedAt(QStringLiteral("印刷用の一時ファイルを書き込めません"),
                                                       job->spoolFile->fileName()));
        raiseWriteFault(errno, QStringLiteral("印刷用の一時ファイルを書き込めません"), job->spoolFile->fileName());
    }
    job->spoolFile->close();

    const PageSetup& page = job->firstPage;
    const bool ppd = ppdQueues_.value(job->deviceName, true);
    QList<QPair<QString, QString>> options;
    if (!page.mediaKeyword.isEmpty()) {
        options.append({QStringLiteral("media"), page.mediaKeyword});
        if (ppd)
            options.append({QStringLiteral("PageSize"), page.mediaKeyword});
    } else if (ppd) {
        const QString custom =
            QStringLiteral("Custom.") + pointsText(page.paperWidth) + QLatin1Char('x') + pointsText(page.paperHeight);
        options.append({QStringLiteral("PageSize"), custom});
        options.append({QStringLiteral("media"), custom});
    } else {
        const int width = int(std::lround(page.paperWidth * 2540.0 / TwipsPerInch));
        const int height = int(std::lround(page.paperHeight * 2540.0 / TwipsPerInch));
        const QString name = cupsCustomMediaName(width, height);
        if (!name.isEmpty())
            options.append({QStringLiteral("media"), name});
    }
    if (!page.binKeyword.isEmpty())
        options.append({ppd ? QStringLiteral("InputSlot") : QStringLiteral("media-source"), page.binKeyword});
    options.append({QStringLiteral("print-scaling"), QStringLiteral("none")});
    // Numbered in the process, not in this object: two printer objects of one run (or one second) never share a name.
    static std::atomic<int> jobSequence{0};
    const QString title = jobTitleOf(jobName(), runMark_, ++jobSequence);
    QString printerUri;
    for (const auto& [name, value] : job->info.options) {
        if (name == QLatin1String("printer-uri-supported"))
            printerUri = value.section(QLatin1Char(','), 0, 0);
    }
    lastCupsJobTitle_ = title;
    lastCupsJobId_ = submitWhenRoom(job->deviceName, printerUri, job->spoolFile->fileName(), title, options);
}

void QtPrinter::forgetFullQueues() {
    for (QueueRoom& room : queueRooms_)
        room.stuck = false;
}

int QtPrinter::settleUnanswered(const QString& queue, const QString& printerUri, const QString& title,
                                const QString& unanswered) {
    // Asked twice, a moment apart: a server that is late with its answer may be late making the job as well. Each ask
    // waits less than a request does, so that a stop finds the slip done within its grace.
    constexpr int AskSeconds = 3;
    constexpr int AsksApartMs = 1000;
    JobSeen seen;
    for (int ask = 0; ask < 2; ++ask) {
        if (ask > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(AsksApartMs));
        seen = cupsFindJob(queue, printerUri, title, AskSeconds);
        if (seen.look != JobSeen::Look::NotFound)
            break;
    }
    switch (seen.look) {
    case JobSeen::Look::Found:
        printNotice(texts::answeredLateJobFound(unanswered, seen.id, texts::jobStateName(seen.state)));
        return seen.id;
    case JobSeen::Look::NotFound:
        throw JobFateUnknown(ErrPrinterError, texts::jobFateUnknownNotSeen(unanswered, title));
    case JobSeen::Look::NotAsked:
        break;
    }
    throw JobFateUnknown(ErrPrinterError, texts::jobFateUnknownNotAsked(unanswered, seen.why));
}

QString QtPrinter::stoppedQueueWords(const QString& queue, const QString& printerUri, bool brief) const {
    // The run's own jobs, by the mark in their names; the slips they are of named without it, the first few.
    constexpr qsizetype NamedJobs = 10;
    const QString unnamed = texts::jobTitle(QString(), runMark_, 0);
    const QString ownMark = unnamed.left(unnamed.lastIndexOf(QLatin1Char('.')) + 1);
    // Briefly said, the run's jobs are not looked for (each asks the server once more).
    const QueueSeen seen = cupsQueueState(queue, printerUri, brief ? QString() : ownMark);
    if (!seen.known || !seen.stopped)
        return QString();
    if (brief)
        return texts::queueStoppedShort(queue);
    QStringList named;
    for (const QString& name : seen.ownWaiting) {
        if (named.size() == NamedJobs)
            break;
        named << name.left(name.lastIndexOf(ownMark)).trimmed();
    }
    return texts::queueStopped(queue, seen.reasons, seen.waiting, named, int(seen.ownWaiting.size() - named.size()));
}

int QtPrinter::submitWhenRoom(const QString& queue, const QString& printerUri, const QString& file,
                              const QString& title, const QList<QPair<QString, QString>>& options) {
    // The first tries come soon after one another, for a queue that prints a job in a moment; later ones less often.
    constexpr int FirstPauseMs = 200;
    constexpr int LongestPauseMs = 2000;
    // Looked up at each step: the run's wait lets the window's events run, which might print elsewhere meanwhile.
    const auto room = [this, &queue]() -> QueueRoom& { return queueRooms_[queue]; };
    const QueueWait& wait = queueWait();
    bool waiting = false;
    const auto waited = qScopeGuard([&] {
        if (!waiting)
            return;
        try {
            wait.end();
        } catch (const std::exception&) {
        }
    });
    QElapsedTimer since;
    int pauseMs = FirstPauseMs;
    for (;;) {
        try {
            int id = 0;
            try {
                id = cupsSubmit(queue, printerUri, file, title, options);
            } catch (const JobUnanswered& unanswered) {
                id = settleUnanswered(queue, printerUri, title, unanswered.description());
            }
            room().stuck = false;
            return id;
        } catch (const QueueFull& full) {
            const QString cause = full.description();
            // The queue's state says why it makes no room: a stopped queue holds its jobs until it is started again.
            if (room().stuck)
                vb::raise(ErrPrinterError, texts::queueStillFull(queue, cause, QueueRoomSeconds) +
                                               stoppedQueueWords(queue, printerUri, true));
            if (!waiting) {
                waiting = true;
                since.start();
                const QString stopped = stoppedQueueWords(queue, printerUri, false);
                wait.begin({QueueRoomSeconds, texts::queueFullWaiting(queue, cause, QueueRoomSeconds) + stopped,
                            stopped, !room().waited});
                room().waited = true;
            }
            const qint64 left = qint64(QueueRoomSeconds) * 1000 - since.elapsed();
            if (left <= 0) {
                room().stuck = true;
                vb::raise(ErrPrinterError, texts::queueFullAfterWait(queue, cause, QueueRoomSeconds) +
                                               stoppedQueueWords(queue, printerUri, false));
            }
            if (!wait.pause(int(std::min<qint64>(pauseMs, left))))
                vb::raise(ErrPrinterError, texts::queueWaitStopped(queue, cause));
            pauseMs = std::min(pauseMs * 2, LongestPauseMs);
        }
    }
}

void QtPrinter::backendAbortJob() noexcept {
    std::unique_ptr<Job> job = std::move(job_);
    if (!job)
        return;
    if (!QCoreApplication::instance()) {
        // At exit, after the application has gone: ending or deleting the PDF engine would embed fonts whose
        // engines are gone. The output is dropped anyway and the process is ending.
        (void)job->painter.release();
        (void)job->writer.release();
    }
    if (job->painter && job->painter->isActive())
        job->painter->end();
    job->painter.reset();
    job->writer.reset();
    // The PDF printer's document was only in memory: nothing to remove.
}

QString QtPrinter::storePdf(const fs::FolderHold& held, const QDateTime& started, const QByteArray& document) {
    const QString& folder = held.path();
    const QString second = folder + QLatin1Char('/') + started.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const int first = second == lastPdfSecond_ ? lastPdfSequence_ + 1 : 1;
    const QString firstPath = fs::joinPath(folder, pdfJobFileName(started, first));
    // Every name below is reached through the folder held (its descriptor's name), never through the path again.
    const QByteArray inHeld = fs::heldName(held.fd()) + '/';
    const QByteArray folderName = fs::encodeName(folder);
    // The temporary file is one that the start-up's sweep of the folder removes, should the program be killed
    // before the rename.
    fs::TempSibling temp(inHeld + fs::encodeName(pdfJobFileName(started, first)), "tmp");
    if (temp.fd() < 0)
        raisePdfWrite(errno, firstPath);
    struct stat made;
    if (!temp.write(document.constData(), document.size()) || !fs::giveMadeMode(temp.fd()) ||
        ::fstat(temp.fd(), &made) != 0 || ::fsync(temp.fd()) != 0)
        raisePdfWrite(errno, firstPath);
    if (!temp.close())
        raisePdfWrite(errno, firstPath);
    // The job's own file, removed from the folder held where it does not count as printed: only while it is the file
    // this job made (a name others may rename in may stand for another file by now).
    const auto removeMade = [&](const QByteArray& entry) {
        struct stat st;
        if (::fstatat(held.fd(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == made.st_dev &&
            st.st_ino == made.st_ino)
            ::unlinkat(held.fd(), entry.constData(), 0);
    };
    // The name is taken only by the rename, which never replaces a file: two jobs in the same second (or two
    // programs) never share one, and another file of that name is never overwritten.
    for (int sequence = first; sequence <= 999; ++sequence) {
        const QString path = fs::joinPath(folder, pdfJobFileName(started, sequence));
        const QByteArray entry = fs::encodeName(pdfJobFileName(started, sequence));
        if (fs::renameWithoutReplacing(temp.nameBytes(), inHeld + entry)) {
            temp.keep();
            // Printed means on disk: a folder that cannot be synced may lose the file at a power cut, so the slip
            // is not printed, and its file is not left to be taken for a printed one.
            if (!fs::syncOpenFolder(held.fd(), folderName)) {
                const int error = errno;
                removeMade(entry);
                raisePdfWrite(error, path);
            }
            // Printed means in the PDF folder too: a folder exchanged meanwhile holds the file elsewhere now.
            if (!held.stillInPlace()) {
                removeMade(entry);
                raiseWriteFault(fs::FolderReplaced, QStringLiteral("PDF ファイルを書き込めません"), folder);
            }
            lastPdfSecond_ = second;
            lastPdfSequence_ = sequence;
            return path;
        }
        if (errno != EEXIST)
            raisePdfWrite(errno, path);
    }
    vb::raise(ErrPrinterError, texts::failedAt(QStringLiteral("PDF ファイルの名前が残っていません"), second));
}

} // namespace platform::printer::qt
