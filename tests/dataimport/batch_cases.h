#pragma once

// Cases of data files through the built program's batch run, for the tables that run it as a child process on a copy
// of the prepared sample folder: the layout a case reads its files through (the sample's, a CSV layout or a
// fixed-length layout written by the program's own layout writer), the lines of a layout-style-1 CSV file, the run
// itself, and what it said and printed held against a case's expectations (the PDFs read back with pdftotext -bbox).

#include "batch_slips.h"
#include "fixed_records.h"
#include "layoutfiles/layout_file.h"
#include "layoutfiles/layout_files.h"
#include "platform/printer/pdf_words.h"
#include "slipmodel/slipmodel_state.h"
#include "support/test_support.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <algorithm>

// The layout of a case: the sample's (style 0, the slip number as the key), a CSV layout written from the standard
// layouts, or a fixed-length layout of fixedrecords.
struct CaseLayout {
    enum Kind { Sample, Csv, Fixed } kind = Sample;
    int style = 1;                       // Csv: layout style
    bool footer = true;                  // Csv: フッター部データ有り
    bool numberKey = true;               // Csv, style 0: the slip number is the key (else データ確認)
    QString blankLine;                   // Csv: the blank-line text of offset 1 (empty: none)
    fixedrecords::Layout fixed{1, 0, 1}; // Fixed
    int skip = 0; // 先頭読み飛ばし行数 (of a fixed-length layout 先頭読み飛ばしレコード数)
    // Whether the case reads through a layout file of its own (the sample's with a skip count is one).
    bool ownFile() const { return kind != Sample || skip != 0; }
};

// A data file of a case: its name in the case's data folder and its bytes.
struct DataFile {
    QString name;
    QByteArray bytes;
};

Q_DECLARE_METATYPE(CaseLayout)
Q_DECLARE_METATYPE(DataFile)

namespace batchcases {

using namespace batchslips;

// The CSV data layout file of a case, written by the program's layout writer from the standard layouts.
inline QByteArray csvLayoutFile(const CaseLayout& layout) {
    layoutfiles::setStartUpLayOuts();
    slipmodel::SlipModelState& s = slipmodel::state();
    s.LayOutHeader.DataFileKind = 0;
    s.LayOutHeader.LayOutStyle = layout.style;
    s.LayOutHeader.DenpyouNoCheck = layout.numberKey ? 1 : 0;
    s.LayOutHeader.TorihikisakiPriority = 1; // the partner from the data, as the sample's layout takes it
    s.DataLayOutItemLists(6, 1).FooterPresent = layout.footer ? -1 : 0;
    if (!layout.blankLine.isEmpty()) {
        s.LayOutHeader.BlankLineTextOn = -1;
        s.LayOutHeader.BlankLineText[0] = layout.blankLine;
    }
    s.LayOutHeader.SkipLines = layout.skip;
    return layoutfiles::layOutFileOf(6, 12);
}

// The data layout file of a case: the sample's (with its skip count), a CSV layout, or a fixed-length one.
inline QByteArray caseLayoutFile(const CaseLayout& layout) {
    switch (layout.kind) {
    case CaseLayout::Sample: {
        // The sample's own file, its skip count set.
        layoutfiles::LayOutFileImage image;
        if (layoutfiles::parseLayOutFile(testsupport::readBytes(samples() + QStringLiteral("e-format.DLF")), image) !=
            layoutfiles::LayOutFault::None)
            return {};
        image.Header.SkipLines = layout.skip;
        return layoutfiles::encodeLayOutFile(image.Header, image.PrintDenpyou, image.DenpyouKind,
                                             {&image.Items[0], &image.Items[1]}, {&image.Conds[0], &image.Conds[1]});
    }
    case CaseLayout::Csv:
        return csvLayoutFile(layout);
    case CaseLayout::Fixed:
        break;
    }
    return fixedrecords::layoutFile(layout.fixed, layout.skip);
}

using fixedrecords::sj;

// Lines of a layout-style-1 CSV file (tests/datafiles/record_bytes.h).
using recordbytes::fd;
using recordbytes::hd;
using recordbytes::md;

// The sample's lines (see batch_slips.h), in the order given, each with its fields changed.
inline QList<QByteArray> sampleLinesWith(const QList<int>& order,
                                         const QMap<int, QMap<int, QByteArray>>& changes = {}) {
    const QList<QByteArray> lines = sampleLines();
    QList<QByteArray> out;
    for (int i : order)
        out << withFields(lines[i], changes.value(i));
    return out;
}
inline QByteArray sampleLinesOf(const QList<int>& order, const QMap<int, QMap<int, QByteArray>>& changes = {}) {
    return csv(sampleLinesWith(order, changes));
}

// A printed slip: what its page shows, each compared without blanks (characters in cells wider than their glyphs
// come out as words of their own).
using Page = QStringList;

// The sample's three slips as their pages show them.
inline const QList<Page>& samplePages() {
    static const QList<Page> pages{
        {QStringLiteral("100001"), QStringLiteral(u"りんご101201200"), QStringLiteral(u"みかん580400"),
         QStringLiteral("151600")},
        {QStringLiteral("100002"), QStringLiteral(u"ぶどう34501350"), QStringLiteral(u"もも43001200"),
         QStringLiteral(u"なし6150900"), QStringLiteral("133450")},
        {QStringLiteral("100003"), QStringLiteral(u"いちご26001200"), QStringLiteral("21200")}};
    return pages;
}

// The text of a PDF's page from the words pdftotext -bbox finds, in rows from the top and from the left in each row,
// without blanks.
inline QString pageText(const QString& pdf) {
    QList<printertest::Word> words = printertest::pdfWords(pdf);
    std::sort(words.begin(), words.end(),
              [](const printertest::Word& a, const printertest::Word& b) { return a.yMin < b.yMin; });
    // A row: the words whose tops lie within two points of its first word's.
    QString text;
    for (qsizetype first = 0; first < words.size();) {
        qsizetype end = first;
        while (end < words.size() && words[end].yMin - words[first].yMin <= 2)
            ++end;
        std::sort(words.begin() + first, words.begin() + end,
                  [](const printertest::Word& a, const printertest::Word& b) { return a.xMin < b.xMin; });
        for (qsizetype i = first; i < end; ++i)
            text += words[i].text;
        first = end;
    }
    return text.remove(u' ');
}

// A case run: its data files' paths and what the batch run said and printed.
struct CaseRun {
    QStringList paths; // the data files, in the case's order
    BatchRun outcome;
    QString home;
};

// The case's layout and files written into `folder` (a copy of the prepared program folder beside them), and the
// batch run of the one file by its name, or of several by their folder.
inline CaseRun runCase(const QString& folder, const QString& preparedHome, const CaseLayout& layout,
                       const QList<DataFile>& files) {
    makeCaseFolder(folder, preparedHome);
    CaseRun run;
    run.home = folder + QStringLiteral("/home");
    QString layoutPath = samples() + QStringLiteral("e-format.DLF");
    if (layout.ownFile()) {
        layoutPath = folder + QStringLiteral("/case.DLF");
        testsupport::writeBytes(layoutPath, caseLayoutFile(layout));
    }
    for (const DataFile& file : files) {
        run.paths << folder + QStringLiteral("/data/") + file.name;
        testsupport::writeBytes(run.paths.last(), file.bytes);
    }
    run.outcome =
        batchRun(run.home, layoutPath, run.paths.size() == 1 ? run.paths.first() : folder + QStringLiteral("/data"));
    return run;
}

// The lines the run said, in order (each after "quillory: "; %1, %2 stand for the files, and a line names the file it
// is about at its end unless it names them so); status 1 exactly when one of them is an error; the slips printed,
// each page showing what `printed` gives it.
inline void verifyCase(const CaseRun& run, const QStringList& said, const QList<Page>& printed) {
    const bool error = std::any_of(said.cbegin(), said.cend(),
                                   [](const QString& line) { return line.startsWith(QStringLiteral("error: ")); });
    QVERIFY2(run.outcome.status == (error ? 1 : 0),
             qPrintable(QStringLiteral("exit status %1\n").arg(run.outcome.status) + run.outcome.errors));
    QStringList lines = run.outcome.errors.split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("QStandardPaths:")); });
    QVERIFY2(lines.size() == said.size(), qPrintable(run.outcome.errors));
    for (qsizetype i = 0; i < said.size(); ++i) {
        QString expected = QStringLiteral("quillory: ") + said[i];
        for (qsizetype f = 0; f < run.paths.size(); ++f)
            expected.replace(u'%' + QString::number(f + 1), run.paths[f]);
        if (!said[i].contains(u'%'))
            expected += QStringLiteral(": ") + run.paths.first();
        QVERIFY2(lines[i] == expected,
                 qPrintable(QStringLiteral("said:\n") + lines[i] + QStringLiteral("\nexpected:\n") + expected));
    }
    const QStringList pdfs = pdfFiles(run.home + QStringLiteral("/PDF"));
    QCOMPARE(pdfs.size(), printed.size());
    for (qsizetype i = 0; i < pdfs.size(); ++i) {
        const QString text = pageText(run.home + QStringLiteral("/PDF/") + pdfs[i]);
        for (QString shown : printed[i])
            QVERIFY2(text.contains(shown.remove(u' ')), qPrintable(shown + QStringLiteral(" not printed:\n") + text));
    }
}

// What the window's read (読込) of file `path` says where the batch run says `said` (each line as `verifyCase` takes
// it): each error in a message of its own, naming the file; then one message at the read's end that names again every
// slip refused (the errors that name a slip), whichever message said it first, and lists the notes.
inline QStringList windowMessages(const QString& path, const QStringList& said) {
    const QString error = QStringLiteral("error: ");
    QStringList messages;
    QStringList slips;
    QStringList notes;
    for (const QString& line : said) {
        const QString entry = QStringLiteral("\r\n") + path + QStringLiteral("\r\n　") +
                              line.mid(line.startsWith(error) ? error.size() : 0);
        if (!line.startsWith(error))
            notes << entry;
        else {
            messages << line.mid(error.size()) + QStringLiteral("\r\n") + path;
            if (line.contains(QStringLiteral("件目の伝票")))
                slips << entry;
        }
    }
    QString summary;
    if (!slips.isEmpty())
        summary = QStringLiteral("次の伝票は読み込みませんでした（%1 件）。").arg(slips.size()) + slips.join(QString());
    if (!notes.isEmpty())
        summary += (summary.isEmpty() ? QString() : QStringLiteral("\r\n")) +
                   QStringLiteral("次の値は、データのとおりではなく読み込みました（%1 件）。").arg(notes.size()) +
                   notes.join(QString());
    if (!summary.isEmpty())
        messages << summary;
    return messages;
}

} // namespace batchcases
