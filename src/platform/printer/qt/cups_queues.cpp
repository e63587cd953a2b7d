#include "platform/printer/qt/cups_queues.h"

#include "platform/printer/paper_ids.h"
#include "platform/printer/paper_names.h"
#include "platform/printer/qt/cups_library.h"
#include "platform/vb/runtime_error.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <memory>

// The PPD interface is marked deprecated but is the only one that gives a queue's own bin and paper names
// and its imageable areas.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace platform::printer::qt {

namespace {

// The loaded library; called only where a queue was found, which needs the library loaded.
const CupsLibrary& cups() {
    return *cupsLibrary();
}

constexpr double MicronsPerPoint = 25400.0 / 72.0;

qint32 pointsToMicrons(double points) {
    return qint32(std::lround(points * MicronsPerPoint));
}

// The queues installed on the server, sorted by name. Printers that DNS-SD discovery happens to find within its
// time window, and the temporary queues the scheduler makes for them, come and go between calls: they are left
// out, so that the list is the same at every call and a stored printer name is found or not found for good.
struct Dests {
    cups_dest_t* dests = nullptr;
    int count = 0;
    // Without the library no server can be reached: the list is empty.
    Dests() {
        if (cupsLibrary())
            cups().cupsEnumDests(CUPS_DEST_FLAGS_NONE, 0, nullptr, 0, CUPS_PRINTER_DISCOVERED, &Dests::add, this);
    }
    ~Dests() {
        if (dests)
            cups().cupsFreeDests(count, dests);
    }
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;
    cups_dest_t* find(const QString& name) const {
        const QByteArray utf8 = name.toUtf8();
        for (int i = 0; i < count; ++i) {
            if (!dests[i].instance && utf8 == dests[i].name)
                return &dests[i];
        }
        return nullptr;
    }

private:
    static int add(void* self, unsigned flags, cups_dest_t* dest) {
        auto* list = static_cast<Dests*>(self);
        const char* temporary = cups().cupsGetOption("printer-is-temporary", dest->num_options, dest->options);
        if (!(flags & CUPS_DEST_FLAGS_REMOVED) && !(temporary && qstrcmp(temporary, "true") == 0))
            list->count = cups().cupsCopyDest(dest, list->count, &list->dests);
        return 1;
    }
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

bool readPpd(const QString& name, CupsQueue& queue) {
    const char* path = cups().cupsGetPPD2(CUPS_HTTP_DEFAULT, name.toUtf8().constData());
    if (!path)
        return false;
    const QString ppdPath = QString::fromLocal8Bit(path);
    ppd_file_t* ppd = cups().ppdOpenFile(path);
    QFile::remove(ppdPath);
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

bool readIpp(cups_dest_t* dest, CupsQueue& queue) {
    cups_dinfo_t* dinfo = cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!dinfo)
        return false;
    const std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t*)> owner(dinfo, cups().cupsFreeDestInfo);
    PrinterInfo& info = queue.info;
    const auto hundredthsToMicrons = [](int value) { return qint32(value) * 10; };
    const int count = cups().cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, dinfo, CUPS_MEDIA_FLAGS_DEFAULT);
    QStringList seen;
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cups().cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, dinfo, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            continue;
        const QString keyword = QString::fromUtf8(size.media);
        if (seen.contains(keyword))
            continue;
        seen.append(keyword);
        PaperSize paper;
        paper.keyword = keyword;
        const char* localized =
            cups().cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, dest, dinfo, CUPS_MEDIA_FLAGS_DEFAULT, &size);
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
    if (ipp_attribute_t* media = cups().cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, "media")) {
        for (int i = 0; i < cups().ippGetCount(media); ++i) {
            const char* keyword = cups().ippGetString(media, i, nullptr);
            if (keyword && qstrncmp(keyword, "custom_min_", 11) == 0)
                info.customSizes = true;
        }
    }
    if (ipp_attribute_t* resolution =
            cups().cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, dinfo, "printer-resolution")) {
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
    if (cups().cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, dinfo, CUPS_MEDIA_FLAGS_DEFAULT, &defaultSize)) {
        for (const PaperSize& paper : info.sizes) {
            if (paper.keyword == QString::fromUtf8(defaultSize.media))
                info.defaultPaperSize = paper.id;
        }
    }
    if (ipp_attribute_t* sources = cups().cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, "media-source")) {
        for (int i = 0; i < cups().ippGetCount(sources); ++i) {
            const char* keyword = cups().ippGetString(sources, i, nullptr);
            if (!keyword)
                continue;
            const char* localized =
                cups().cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, dinfo, "media-source", keyword);
            info.bins.append({0, QString::fromUtf8(localized ? localized : keyword), QString::fromUtf8(keyword)});
        }
    }
    assignBinIds(info.bins);
    queue.ppdOptions = false;
    return true;
}

} // namespace

QStringList cupsQueueNames() {
    Dests dests;
    QStringList names;
    for (int i = 0; i < dests.count; ++i) {
        if (!dests.dests[i].instance)
            names.append(QString::fromUtf8(dests.dests[i].name));
    }
    return names;
}

QString cupsDefaultQueue() {
    Dests dests;
    for (int i = 0; i < dests.count; ++i) {
        if (dests.dests[i].is_default && !dests.dests[i].instance)
            return QString::fromUtf8(dests.dests[i].name);
    }
    return {};
}

CupsQueue cupsQueue(const QString& name) {
    Dests dests;
    cups_dest_t* dest = dests.find(name);
    if (!dest)
        vb::raise(ErrPrinterInfo, name);
    CupsQueue queue;
    queue.info.name = name;
    queue.info.port = QString::fromUtf8(cups().cupsGetOption("device-uri", dest->num_options, dest->options));
    queue.info.resolution = 600;
    queue.info.webPage = webPage(name, dest);
    for (int i = 0; i < dest->num_options; ++i)
        queue.info.options.append(
            {QString::fromUtf8(dest->options[i].name), QString::fromUtf8(dest->options[i].value)});
    if (!readPpd(name, queue) && !readIpp(dest, queue))
        vb::raise(ErrPrinterInfo, name + QStringLiteral(": ") + QString::fromUtf8(cups().cupsLastErrorString()));
    return queue;
}

int cupsSubmit(const QString& queue, const QString& pdfPath, const QString& title,
               const QList<QPair<QString, QString>>& options) {
    if (!cupsLibrary())
        vb::raise(ErrPrinterError, QStringLiteral("プリンタ ") + queue +
                                       QStringLiteral(" が印刷ジョブを受け付けません（") + cupsLibraryError() +
                                       QStringLiteral("）"));
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [key, value] : options)
        count = cups().cupsAddOption(key.toUtf8().constData(), value.toUtf8().constData(), count, &cupsOptions);
    const int jobId =
        cups().cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), pdfPath.toLocal8Bit().constData(),
                              title.toUtf8().constData(), count, cupsOptions);
    cups().cupsFreeOptions(count, cupsOptions);
    if (jobId == 0)
        vb::raise(ErrPrinterError, QStringLiteral("プリンタ ") + queue +
                                       QStringLiteral(" が印刷ジョブを受け付けません（") +
                                       QString::fromUtf8(cups().cupsLastErrorString()) + QStringLiteral("）"));
    return jobId;
}

QString cupsCustomMediaName(int width, int height) {
    char name[IPP_MAX_NAME] = {};
    if (!cupsLibrary() || !cups().pwgFormatSizeName(name, sizeof name, "custom", nullptr, width, height, nullptr))
        return {};
    return QString::fromUtf8(name);
}

} // namespace platform::printer::qt
