#pragma once

// What poppler reads out of a PDF: words with their boxes (pdftotext -bbox), the page count and size.

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace printertest {

struct Word {
    double xMin, yMin, xMax, yMax; // points from the top-left corner of the page
    QString text;
};

// What a started poppler tool writes, once it has ended: on a loaded machine it may take long, so the wait is generous.
inline QString toolOutput(QProcess& process) {
    if (!process.waitForFinished(180000) || process.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Runs a poppler tool to its end.
inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return toolOutput(process);
}

// A picture of the PDF's page, out + ".png", for the eye; whether it was made.
inline bool writePagePicture(const QString& pdf, const QString& out, int dpi = 100) {
    QFile::remove(out + QStringLiteral(".png"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-singlefile"), pdf, out});
    return QFile::exists(out + QStringLiteral(".png"));
}

// The PDF itself, out + ".pdf", and the picture of its page beside it, for the eye; whether both were made.
inline bool keepForTheEye(const QString& pdf, const QString& out) {
    QFile::remove(out + QStringLiteral(".pdf"));
    return QFile::copy(pdf, out + QStringLiteral(".pdf")) && writePagePicture(pdf, out);
}

inline QList<Word> pdfWords(const QString& pdf) {
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression pattern(QStringLiteral(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    QList<Word> result;
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        // The words come as XHTML: a quote, an ampersand or an angle bracket printed stands as its entity.
        QString text = match.captured(5);
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        result.append({match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
                       match.captured(4).toDouble(), text});
    }
    return result;
}

// The page count that pdfinfo gives, -1 when it gives none.
inline int pageCountOf(const QString& pdfInfo) {
    static const QRegularExpression pattern(QStringLiteral(R"(Pages:\s+(\d+))"));
    const auto match = pattern.match(pdfInfo);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

inline int pdfPageCount(const QString& pdf) {
    return pageCountOf(runTool(QStringLiteral("pdfinfo"), {pdf}));
}

// The page count of each PDF, pdfinfo run on eight at once: a check of hundreds of PDFs waits for one tool at a time
// no longer.
inline QList<int> pdfPageCounts(const QStringList& pdfs) {
    constexpr qsizetype AtOnce = 8;
    QList<int> counts;
    for (qsizetype first = 0; first < pdfs.size(); first += AtOnce) {
        std::vector<std::unique_ptr<QProcess>> tools;
        for (qsizetype i = first; i < std::min(first + AtOnce, pdfs.size()); ++i) {
            tools.push_back(std::make_unique<QProcess>());
            tools.back()->start(QStringLiteral("pdfinfo"), {pdfs[i]});
        }
        for (const auto& tool : tools)
            counts.append(pageCountOf(toolOutput(*tool)));
    }
    return counts;
}

// "720 x 360" for a page of 10 by 5 inches.
inline QString pdfPageSize(const QString& pdf) {
    static const QRegularExpression pattern(QStringLiteral(R"(Page size:\s+([\d.]+ x [\d.]+) pts)"));
    const auto match = pattern.match(runTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1) : QString();
}

inline QString wordListing(const QList<Word>& words) {
    QString listing;
    for (const Word& word : words)
        listing += QStringLiteral("%1@%2,%3 ").arg(word.text).arg(word.xMin).arg(word.yMin);
    return listing;
}

// A character expected at a position, in points from the top-left corner of the page (its cell's corner).
struct Glyph {
    double x, y;
    QString text;
};

// Checks that the words are exactly the glyphs, each within the tolerance of its cell's corner. pdftotext joins
// glyphs that nearly touch into one word: its left and top edges place the first glyph, and the others follow
// it on the same line in the order of their columns. Blank glyphs are not expected. The empty text when all is
// well, else what went wrong.
inline QString matchGlyphs(const QList<Word>& words, QList<Glyph> glyphs, double tolerance) {
    std::sort(glyphs.begin(), glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return std::abs(a.y - b.y) > 0.01 ? a.y < b.y : a.x < b.x; });
    QList<bool> seen(glyphs.size(), false);
    for (const Word& word : words) {
        qsizetype first = -1;
        for (qsizetype i = 0; i < glyphs.size() && first < 0; ++i) {
            if (!seen[i] && glyphs[i].text == word.text.left(1) && std::abs(word.xMin - glyphs[i].x) <= tolerance &&
                std::abs(word.yMin - glyphs[i].y) <= tolerance)
                first = i;
        }
        if (first < 0)
            return QStringLiteral("%1 at %2, %3 pt stands on no expected cell")
                .arg(word.text)
                .arg(word.xMin)
                .arg(word.yMin);
        for (qsizetype k = 0; k < word.text.size(); ++k) {
            const qsizetype i = first + k;
            if (i >= glyphs.size() || seen[i] || glyphs[i].text != word.text.mid(k, 1) ||
                std::abs(glyphs[i].y - glyphs[first].y) > 0.01)
                return QStringLiteral("%1 at %2, %3 pt: character %4 is not the next expected one")
                    .arg(word.text)
                    .arg(word.xMin)
                    .arg(word.yMin)
                    .arg(k + 1);
            seen[i] = true;
        }
    }
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (!seen[i])
            return QStringLiteral("%1 expected at %2, %3 pt is missing")
                .arg(glyphs[i].text)
                .arg(glyphs[i].x)
                .arg(glyphs[i].y);
    }
    return {};
}

} // namespace printertest
