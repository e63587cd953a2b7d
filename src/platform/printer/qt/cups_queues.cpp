#include "platform/printer/qt/cups_queues.h"

#include "platform/printer/paper_ids.h"
#include "platform/printer/paper_names.h"
#include "platform/printer/qt/cups_connection.h"
#include "platform/printer/qt/cups_jobs.h"
#include "platform/printer/qt/cups_library.h"
#include "platform/printer/qt/qt_printer_texts.h"
#include "platform/vb/runtime_error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

// The PPD interface is marked deprecated but is the only one that gives a queue's own bin and paper names
// and its imageable areas.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace platform::printer::qt {

namespace {

// The loaded library; called only once a connection was made or a queue found, which needs the library loaded.
const CupsLibrary& cups() {
    return *cupsLibrary();
}

constexpr double MicronsPerPoint = 25400.0 / 72.0;

qint32 pointsToMicrons(double points) {
    return qint32(std::lround(points * MicronsPerPoint));
}

// One queue of the server: its name, and what the server tells of it as destination options (the attribute names,
// the defaults without their "-default"), as the library's own list of destinations gives them.
struct Queue {
    QByteArray name;
    QList<QPair<QByteArray, QByteArray>> options;
};

// The attributes asked for with the queues' details.
constexpr const char* DetailAttributes[] = {
    "auth-info-required",
    "device-uri",
    "job-sheets-default",
    "marker-change-time",
    "printer-commands",
    "printer-defaults",
    "printer-info",
    "printer-is-accepting-jobs",
    "printer-is-shared",
    "printer-is-temporary",
    "printer-location",
    "printer-make-and-model",
    "printer-mandatory-job-attributes",
    "printer-name",
    "printer-state",
    "printer-state-change-time",
    "printer-state-reasons",
    "printer-type",
    "printer-uri-supported",
};
constexpr const char* NameAttributes[] = {"printer-name", "printer-is-temporary"};

// An attribute's values as an option's value: numbers, truth values, ranges and texts, separated by commas.
QByteArray optionValue(ipp_attribute_t* attribute) {
    QByteArray value;
    for (int i = 0; i < cups().ippGetCount(attribute); ++i) {
        if (i > 0)
            value += ',';
        switch (cups().ippGetValueTag(attribute)) {
        case IPP_TAG_INTEGER:
        case IPP_TAG_ENUM:
            value += QByteArray::number(cups().ippGetInteger(attribute, i));
            break;
        case IPP_TAG_BOOLEAN:
            value += cups().ippGetBoolean(attribute, i) ? "true" : "false";
            break;
        case IPP_TAG_RANGE: {
            int upper = 0;
            const int lower = cups().ippGetRange(attribute, i, &upper);
            value += QByteArray::number(lower) + '-' + QByteArray::number(upper);
            break;
        }
        default:
            if (const char* text = cups().ippGetString(attribute, i, nullptr))
                value += text;
            break;
        }
    }
    return value;
}

// Whether an attribute of this kind becomes an option: out-of-band values and collections do not.
bool isOptionValue(ipp_tag_t tag) {
    switch (tag) {
    case IPP_TAG_INTEGER:
    case IPP_TAG_ENUM:
    case IPP_TAG_BOOLEAN:
    case IPP_TAG_RANGE:
    case IPP_TAG_TEXT:
    case IPP_TAG_NAME:
    case IPP_TAG_KEYWORD:
    case IPP_TAG_URI:
    case IPP_TAG_URISCHEME:
    case IPP_TAG_CHARSET:
    case IPP_TAG_LANGUAGE:
    case IPP_TAG_MIMETYPE:
    case IPP_TAG_TEXTLANG:
    case IPP_TAG_NAMELANG:
        return true;
    default:
        return false;
    }
}

// The queues installed on the server, in its order (by name). Printers that DNS-SD discovery happens to find, and
// the temporary queues the scheduler makes for them, come and go between calls: they are left out, so that the list
// is the same at every call and a stored printer name is found or not found for good. False when the server was
// not asked or did not answer (the connection says which).
bool fetchQueues(CupsConnection& connection, bool details, QList<Queue>& queues) {
    if (!connection.usable())
        return false;
    ipp_t* request = cups().ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups().cupsUser());
    cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type", 0);
    cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type-mask", CUPS_PRINTER_DISCOVERED);
    if (details)
        cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                             int(std::size(DetailAttributes)), nullptr, DetailAttributes);
    else
        cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                             int(std::size(NameAttributes)), nullptr, NameAttributes);
    ipp_t* response = cups().cupsDoRequest(connection.http(), request, "/");
    if (!response) {
        connection.noteFailedRequest();
        // A server without queues answers with an error instead of a list.
        return !connection.serverFailed() && cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    }
    const std::unique_ptr<ipp_t, void (*)(ipp_t*)> owner(response, cups().ippDelete);
    Queue queue;
    bool temporary = false;
    const auto finish = [&] {
        if (!queue.name.isEmpty() && !temporary)
            queues.append(queue);
        queue = Queue();
        temporary = false;
    };
    for (ipp_attribute_t* attribute = cups().ippFirstAttribute(response); attribute;
         attribute = cups().ippNextAttribute(response)) {
        const char* name = cups().ippGetName(attribute);
        if (cups().ippGetGroupTag(attribute) != IPP_TAG_PRINTER || !name) {
            finish();
            continue;
        }
        const ipp_tag_t tag = cups().ippGetValueTag(attribute);
        if (qstrcmp(name, "printer-name") == 0 && tag == IPP_TAG_NAME) {
            queue.name = cups().ippGetString(attribute, 0, nullptr);
            continue;
        }
        if (qstrcmp(name, "printer-is-temporary") == 0 && tag == IPP_TAG_BOOLEAN)
            temporary = cups().ippGetBoolean(attribute, 0) != 0;
        if (!details || !isOptionValue(tag))
            continue;
        QByteArray option(name);
        if (option.endsWith("-default"))
            option.chop(8);
        queue.options.append({option, optionValue(attribute)});
    }
    finish();
    return true;
}

const Queue* findQueue(const QList<Queue>& queues, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    for (const Queue& queue : queues) {
        if (queue.name == utf8)
            return &queue;
    }
    return nullptr;
}

// A destination of the library's kind for the queue, with its options: the library's calls about a destination take
// one. Freed with the library's own function.
struct Dest {
    cups_dest_t* dests = nullptr;
    int count = 0;
    explicit Dest(const Queue& queue) {
        count = cups().cupsAddDest(queue.name.constData(), nullptr, 0, &dests);
        if (count == 1) {
            for (const auto& [option, value] : queue.options)
                dests->num_options =
                    cups().cupsAddOption(option.constData(), value.constData(), dests->num_options, &dests->options);
        }
    }
    ~Dest() {
        if (dests)
            cups().cupsFreeDests(count, dests);
    }
    Dest(const Dest&) = delete;
    Dest& operator=(const Dest&) = delete;
    cups_dest_t* get() const { return count == 1 ? dests : nullptr; }
};

QString ppdText(const char* text) {
    // PPD texts are Latin-1 unless the file says UTF-8; queues made by CUPS 2 are UTF-8 in practice.
    const QByteArray bytes(text);
    QString decoded = QString::fromUtf8(bytes);
    if (decoded.contains(QChar::ReplacementCharacter))
        decoded = QString::fromLatin1(bytes);
    return decoded;
}

// "300dpi", "600x300dpi" or "360x180dpcm" of a PPD or an IPP resolution: device pixels per inch, x then y.
bool parseResolution(const QString& text, qint32& x, qint32& y) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\d+)(?:x(\d+))?(dpi|dpcm)\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const double perInch = match.captured(3) == QLatin1String("dpcm") ? 2.54 : 1.0;
    const double horizontal = match.captured(1).toDouble() * perInch;
    const double vertical = match.captured(2).isEmpty() ? horizontal : match.captured(2).toDouble() * perInch;
    if (horizontal < 1 || vertical < 1 || horizontal > 100000 || vertical > 100000)
        return false;
    x = qint32(std::lround(horizontal));
    y = qint32(std::lround(vertical));
    return true;
}

void setResolution(PrinterInfo& info, qint32 x, qint32 y) {
    info.resolution = x;
    info.resolutionY = y == x ? 0 : y;
}

// The queue's PPD as the server hands it out, read from memory: no temporary file, which a temporary folder that
// cannot be written would keep from being made. False when the queue has none (or the server failed: the
// connection says so).
bool readPpd(CupsConnection& connection, const QString& name, CupsQueue& queue) {
    if (!connection.usable())
        return false;
    const int fd = ::memfd_create("quillory-ppd", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray resource = "/printers/" + name.toUtf8() + ".ppd";
    const http_status_t status = cups().cupsGetFd(connection.http(), resource.constData(), fd);
    if (status != HTTP_STATUS_OK || ::lseek(fd, 0, SEEK_SET) != 0) {
        if (status == HTTP_STATUS_ERROR)
            connection.noteFailedRequest();
        ::close(fd);
        return false;
    }
    ppd_file_t* ppd = cups().ppdOpenFd(fd); // takes the descriptor
    if (!ppd)
        return false;
    const std::unique_ptr<ppd_file_t, void (*)(ppd_file_t*)> owner(ppd, cups().ppdClose);

    PrinterInfo& info = queue.info;
    ppd_option_t* pageSize = cups().ppdFindOption(ppd, "PageSize");
    if (pageSize) {
        for (int i = 0; i < pageSize->num_choices; ++i) {
            const ppd_choice_t& choice = pageSize->choices[i];
            if (qstrcmp(choice.choice, "Custom") == 0)
                continue;
            ppd_size_t* size = cups().ppdPageSize(ppd, choice.choice);
            if (!size)
                continue;
            PaperSize paper;
            paper.keyword = QString::fromLatin1(choice.choice);
            paper.name = ppdText(choice.text[0] ? choice.text : choice.choice);
            paper.width = pointsToMicrons(size->width);
            paper.height = pointsToMicrons(size->length);
            paper.left = pointsToMicrons(size->left);
            paper.right = pointsToMicrons(size->right);
            paper.top = pointsToMicrons(size->length - size->top);
            paper.bottom = pointsToMicrons(size->length - size->bottom);
            info.sizes.append(paper);
        }
    }
    assignPaperIds(info.sizes);
    nameSizesInJapanese(info.sizes);

    ppd_option_t* inputSlot = cups().ppdFindOption(ppd, "InputSlot");
    if (inputSlot) {
        for (int i = 0; i < inputSlot->num_choices; ++i) {
            const ppd_choice_t& choice = inputSlot->choices[i];
            info.bins.append(
                {0, ppdText(choice.text[0] ? choice.text : choice.choice), QString::fromLatin1(choice.choice)});
        }
    }
    assignBinIds(info.bins);

    info.customMargins = {pointsToMicrons(ppd->custom_margins[0]), pointsToMicrons(ppd->custom_margins[3]),
                          pointsToMicrons(ppd->custom_margins[2]), pointsToMicrons(ppd->custom_margins[1])};
    info.customSizes = ppd->variable_sizes != 0;
    if (ppd->variable_sizes) {
        info.maxWidth = pointsToMicrons(ppd->custom_max[0]);
        info.maxHeight = pointsToMicrons(ppd->custom_max[1]);
    }
    // The device's resolution is that of the queue's default choice.
    qint32 x = 0;
    qint32 y = 0;
    ppd_attr_t* defaultResolution = cups().ppdFindAttr(ppd, "DefaultResolution", nullptr);
    if (defaultResolution && defaultResolution->value &&
        parseResolution(QString::fromLatin1(defaultResolution->value), x, y)) {
        setResolution(info, x, y);
    } else if (ppd_option_t* resolution = cups().ppdFindOption(ppd, "Resolution");
               resolution && parseResolution(QString::fromLatin1(resolution->defchoice), x, y)) {
        setResolution(info, x, y);
    }
    for (const PaperSize& paper : info.sizes) {
        info.maxWidth = std::max(info.maxWidth, paper.width);
        info.maxHeight = std::max(info.maxHeight, paper.height);
    }
    if (pageSize && pageSize->defchoice[0]) {
        for (const PaperSize& paper : info.sizes) {
            if (paper.keyword == QLatin1String(pageSize->defchoice))
                info.defaultPaperSize = paper.id;
        }
    }
    if (inputSlot && inputSlot->defchoice[0]) {
        for (const PaperBin& bin : info.bins) {
            if (bin.keyword == QLatin1String(inputSlot->defchoice))
                info.defaultPaperBin = bin.id;
        }
    }
    queue.ppdOptions = true;
    return true;
}

// The queue's page of the web interface of the server that holds it: the printer's IPP address, spoken as HTTP,
// which the scheduler serves on the same port; the server's address where the queue does not give one.
QString webPage(const QString& name, cups_dest_t* dest) {
    const QString supported =
        QString::fromUtf8(cups().cupsGetOption("printer-uri-supported", dest->num_options, dest->options));
    QUrl url(supported.section(QLatin1Char(','), 0, 0).trimmed());
    if (url.isValid() && (url.scheme() == QLatin1String("ipp") || url.scheme() == QLatin1String("ipps")) &&
        !url.host().isEmpty()) {
        url.setPort(url.port(cups().ippPort()));
        url.setScheme(url.scheme() == QLatin1String("ipps") ? QStringLiteral("https") : QStringLiteral("http"));
        return url.toString(QUrl::FullyEncoded);
    }
    const QString server = QString::fromUtf8(cups().cupsServer());
    url = QUrl(QStringLiteral("http://localhost/"));
    if (!server.startsWith(QLatin1Char('/'))) // not the scheduler's local socket
        url.setHost(server.startsWith(QLatin1Char('[')) ? server.mid(1, server.size() - 2) : server);
    url.setPort(cups().ippPort());
    url.setPath(QStringLiteral("/printers/") + name);
    return url.toString(QUrl::FullyEncoded);
}

bool readIpp(CupsConnection& connection, cups_dest_t* dest, CupsQueue& queue) {
    if (!connection.usable())
        return false;
    http_t* http = connection.http();
    cups_dinfo_t* dinfo = cups().cupsCopyDestInfo(http, dest);
    if (!dinfo) {
        connection.noteFailedRequest();
        return false;
    }
    const std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t*)> owner(dinfo, cups().cupsFreeDestInfo);
    PrinterInfo& info = queue.info;
    const auto hundredthsToMicrons = [](int value) { return qint32(value) * 10; };
    const int count = cups().cupsGetDestMediaCount(http, dest, dinfo, CUPS_MEDIA_FLAGS_DEFAULT);
    QStringList seen;
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cups().cupsGetDestMediaByIndex(http, dest, dinfo, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            continue;
        const QString keyword = QString::fromUtf8(size.media);
        if (seen.contains(keyword))
            continue;
        seen.append(keyword);
        PaperSize paper;
        paper.keyword = keyword;
        const char* localized = cups().cupsLocalizeDestMedia(http, dest, dinfo, CUPS_MEDIA_FLAGS_DEFAULT, &size);
        paper.name = QString::fromUtf8(localized ? localized : size.media);
        paper.width = hundredthsToMicrons(size.width);
        paper.height = hundredthsToMicrons(size.length);
        paper.left = hundredthsToMicrons(size.left);
        paper.top = hundredthsToMicrons(size.top);
        paper.right = paper.width - hundredthsToMicrons(size.right);
        paper.bottom = paper.height - hundredthsToMicrons(size.bottom);
        info.sizes.append(paper);
        info.maxWidth = std::max(info.maxWidth, paper.width);
        info.maxHeight = std::max(info.maxHeight, paper.height);
    }
    assignPaperIds(info.sizes);
    nameSizesInJapanese(info.sizes);
    info.customSizes = false;
    if (ipp_attribute_t* media = cups().cupsFindDestSupported(http, dest, dinfo, "media")) {
        for (int i = 0; i < cups().ippGetCount(media); ++i) {
            const char* keyword = cups().ippGetString(media, i, nullptr);
            if (keyword && qstrncmp(keyword, "custom_min_", 11) == 0)
                info.customSizes = true;
        }
    }
    if (ipp_attribute_t* resolution = cups().cupsFindDestDefault(http, dest, dinfo, "printer-resolution")) {
        ipp_res_t units = IPP_RES_PER_INCH;
        int y = 0;
        const int x = cups().ippGetResolution(resolution, 0, &y, &units);
        const QString unit = units == IPP_RES_PER_CM ? QStringLiteral("dpcm") : QStringLiteral("dpi");
        qint32 px = 0;
        qint32 py = 0;
        if (parseResolution(QStringLiteral("%1x%2").arg(x).arg(y) + unit, px, py))
            setResolution(info, px, py);
    }
    // A page of a size the queue does not list gets the smallest margins it reports.
    if (!info.sizes.isEmpty()) {
        PageMargins least{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
        for (const PaperSize& paper : info.sizes) {
            least.left = std::min(least.left, paper.left);
            least.top = std::min(least.top, paper.top);
            least.right = std::min(least.right, paper.width - paper.right);
            least.bottom = std::min(least.bottom, paper.height - paper.bottom);
        }
        info.customMargins = least;
    }
    cups_size_t defaultSize{};
    if (cups().cupsGetDestMediaDefault(http, dest, dinfo, CUPS_MEDIA_FLAGS_DEFAULT, &defaultSize)) {
        for (const PaperSize& paper : info.sizes) {
            if (paper.keyword == QString::fromUtf8(defaultSize.media))
                info.defaultPaperSize = paper.id;
        }
    }
    if (ipp_attribute_t* sources = cups().cupsFindDestSupported(http, dest, dinfo, "media-source")) {
        for (int i = 0; i < cups().ippGetCount(sources); ++i) {
            const char* keyword = cups().ippGetString(sources, i, nullptr);
            if (!keyword)
                continue;
            const char* localized = cups().cupsLocalizeDestValue(http, dest, dinfo, "media-source", keyword);
            info.bins.append({0, QString::fromUtf8(localized ? localized : keyword), QString::fromUtf8(keyword)});
        }
    }
    assignBinIds(info.bins);
    queue.ppdOptions = false;
    return true;
}

} // namespace

QStringList cupsQueueNames() {
    CupsConnection connection;
    QList<Queue> queues;
    QStringList names;
    if (fetchQueues(connection, false, queues)) {
        for (const Queue& queue : queues)
            names.append(QString::fromUtf8(queue.name));
    }
    return names;
}

bool cupsHasQueue(const QString& name) {
    CupsConnection connection;
    QList<Queue> queues;
    if (!fetchQueues(connection, false, queues)) {
        if (connection.serverFailed())
            connection.raiseServerFault(ErrPrinterInfo, name);
        return false;
    }
    return findQueue(queues, name) != nullptr;
}

QString cupsDefaultQueue() {
    CupsConnection connection;
    if (!connection.usable())
        return {};
    // The user's choice (LPDEST, PRINTER, lpoptions) or else the server's; without an instance.
    const char* name = cups().cupsGetDefault2(connection.http());
    return name ? QString::fromUtf8(name).section(QLatin1Char('/'), 0, 0) : QString();
}

CupsQueue cupsQueue(const QString& name) {
    CupsConnection connection;
    QList<Queue> queues;
    if (!fetchQueues(connection, true, queues)) {
        if (connection.serverFailed())
            connection.raiseServerFault(ErrPrinterInfo, name);
        vb::raise(ErrPrinterInfo, name);
    }
    const Queue* found = findQueue(queues, name);
    if (!found)
        raiseLasting(ErrPrinterInfo, texts::printerMissing(name));
    const Dest dest(*found);
    if (!dest.get())
        vb::raise(ErrPrinterInfo, name);
    CupsQueue queue;
    queue.info.name = name;
    for (const auto& [option, value] : found->options)
        queue.info.options.append({QString::fromUtf8(option), QString::fromUtf8(value)});
    queue.info.port =
        QString::fromUtf8(cups().cupsGetOption("device-uri", dest.get()->num_options, dest.get()->options));
    queue.info.resolution = 600;
    queue.info.webPage = webPage(name, dest.get());
    if (!readPpd(connection, name, queue) && !readIpp(connection, dest.get(), queue)) {
        if (connection.serverFailed())
            connection.raiseServerFault(ErrPrinterInfo, name);
        vb::raise(ErrPrinterInfo, name + QStringLiteral(": ") + QString::fromUtf8(cups().cupsLastErrorString()));
    }
    return queue;
}

namespace {

// A refusal for too many jobs: IPP's status for it, or the one CUPS gives it (a request not possible) with its own
// words, which the server writes in the language of the request (the library's default, as the request was made).
bool refusedForTooManyJobs(ipp_status_t status, const char* words) {
    if (status == IPP_STATUS_ERROR_TOO_MANY_JOBS)
        return true;
    if (status != IPP_STATUS_ERROR_NOT_POSSIBLE || !words)
        return false;
    static constexpr const char* TooManyJobs = "Too many active jobs.";
    if (std::strcmp(words, TooManyJobs) == 0)
        return true;
    const char* translated = cups().cupsLangDefault && cups().langString
                                 ? cups().langString(cups().cupsLangDefault(), TooManyJobs)
                                 : nullptr;
    return translated && std::strcmp(words, translated) == 0;
}

} // namespace

int cupsSubmit(const QString& queue, const QString& printerUri, const QString& pdfPath, const QString& title,
               const QList<QPair<QString, QString>>& options) {
    CupsConnection connection;
    if (connection.fault() == CupsConnection::Fault::NoLibrary)
        vb::raise(ErrPrinterError, texts::jobRefusedBecause(queue, cupsLibraryError()));
    if (!connection.usable())
        connection.raiseServerFault(ErrPrinterError, queue);
    // One Print-Job request with the document: the library's own job calls look the queue up again on its shared
    // connection, which waits for minutes on a server that does not answer.
    const QByteArray uri = cupsQueueUri(queue, printerUri);
    const QByteArray resource = QUrl::fromEncoded(uri).path(QUrl::FullyEncoded).toUtf8();
    ipp_t* request = cups().ippNewRequest(IPP_OP_PRINT_JOB);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups().cupsUser());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [key, value] : options)
        count = cups().cupsAddOption(key.toUtf8().constData(), value.toUtf8().constData(), count, &cupsOptions);
    cups().cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_OPERATION);
    cups().cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_JOB);
    cups().cupsFreeOptions(count, cupsOptions);
    ipp_t* response = cups().cupsDoFileRequest(
        connection.http(), request, resource.isEmpty() ? "/" : resource.constData(), pdfPath.toLocal8Bit().constData());
    const std::unique_ptr<ipp_t, void (*)(ipp_t*)> owner(response, cups().ippDelete);
    const ipp_status_t status = cups().cupsLastError();
    if (response && status <= IPP_STATUS_OK_CONFLICTING) {
        if (ipp_attribute_t* id = cups().ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            return cups().ippGetInteger(id, 0);
    }
    // The request went out on a connection the server had taken: without its answer, the job may have been made.
    if (!response && connection.noteFailedRequest())
        throw JobUnanswered(ErrPrinterError, connection.serverFaultText(queue));
    const char* words = cups().cupsLastErrorString();
    if (response && refusedForTooManyJobs(status, words))
        throw QueueFull(ErrPrinterError, QString::fromUtf8(words));
    const QString text = texts::jobRefusedBecause(queue, QString::fromUtf8(words));
    // A queue that is gone or takes no more jobs refuses every later slip as well (the server says so in its
    // response; without one the status is the library's own).
    if (response && (status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS))
        raiseLasting(ErrPrinterError, text);
    vb::raise(ErrPrinterError, text);
}

QString cupsCustomMediaName(int width, int height) {
    char name[IPP_MAX_NAME] = {};
    if (!cupsLibrary() || !cups().pwgFormatSizeName(name, sizeof name, "custom", nullptr, width, height, nullptr))
        return {};
    return QString::fromUtf8(name);
}

} // namespace platform::printer::qt
