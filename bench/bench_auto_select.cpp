// The automatic search of a read setting (read mode 2) over an inbox folder of many files: extensions "csv,txt",
// the fixed text "ORD" at position 1 and a date of format 6 counted from the end of the name, with the progress
// label of the window. Half of the files fit the rule, the others fail it on the extension, the fixed text or
// the date. Measured against a bare reference in the same run: QDir listing the folder sorted by name and the
// same three checks with QDate::isValid. The two run in turns (A B A B ...); prints the minimum and median time
// of a search of each and of their ratio.
// Usage: bench_auto_select [files] [rounds]   (default 5000 and 5)

#include "bench_rounds.h"
#include "dataimport/file_rules.h"
#include "platform/ui/ui.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QString nameOf(int i) {
    const QDate day = QDate(2014, 1, 1).addDays(i % 700);
    const QString date = day.toString(QStringLiteral("yyyyMMdd"));
    switch (i % 6) {
    case 0:
    case 1:
        return QStringLiteral("ORD%1_%2.csv").arg(i, 6, 10, QLatin1Char('0')).arg(date);
    case 2:
        return QStringLiteral("ord%1_%2.TXT").arg(i, 6, 10, QLatin1Char('0')).arg(date);
    case 3:
        return QStringLiteral("ORD%1_%2.bak").arg(i, 6, 10, QLatin1Char('0')).arg(date);
    case 4:
        return QStringLiteral("INV%1_%2.csv").arg(i, 6, 10, QLatin1Char('0')).arg(date);
    default:
        return QStringLiteral("ORD%1_%2.csv").arg(i, 6, 10, QLatin1Char('0')).arg(date.left(6) + QStringLiteral("32"));
    }
}

// The bare search: the folder's files by name, an extension from the list, the fixed text, a real calendar day.
int bareSearch(const QString& folder) {
    int found = 0;
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        const QString ext = file.mid(dot + 1);
        if (ext.compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0 &&
            ext.compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
            continue;
        const QString name = file.left(dot);
        if (name.left(3).compare(QLatin1String("ORD"), Qt::CaseInsensitive) != 0 || name.size() < 8)
            continue;
        const QString date = name.right(8);
        if (QDate(date.left(4).toInt(), date.mid(4, 2).toInt(), date.right(2).toInt()).isValid())
            ++found;
    }
    return found;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    for (int i = 0; i < files; ++i) {
        QFile f(dir.path() + QLatin1Char('/') + nameOf(i));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }

    platform::ui::Form form(QStringLiteral("Form1"));
    platform::ui::Label progress(&form, QStringLiteral("Lbl_Dummy"));
    form.load();
    dataimport::FileNameRule rule;
    rule.Folder = dir.path();
    rule.FileExtension = QStringLiteral("csv, txt");
    rule.RuleFixValue = QStringLiteral("ORD");
    rule.RuleFixStartPos = 1;
    rule.RuleDateCheck = true;
    rule.RuleDateFormat = 6;
    rule.RuleDateMethod = 1;
    rule.RuleDateStartPos = 8;
    rule.ProgressLabel = &progress;

    qint32 programFound = 0;
    int bareFound = 0;
    benchrounds::Pairs pairs;
    benchrounds::interleave(
        rounds, pairs,
        [&] {
            QElapsedTimer t;
            t.start();
            QStringList list;
            dataimport::Fnc_AutoSelectFileList(list, programFound, rule);
            return t.nsecsElapsed() / 1e6;
        },
        [&] {
            QElapsedTimer t;
            t.start();
            bareFound = bareSearch(dir.path());
            return t.nsecsElapsed() / 1e6;
        });
    std::printf("bench_auto_select: automatic search, %d files (program found %d, bare %d)\n", files, programFound,
                bareFound);
    benchrounds::printHeading(rounds);
    benchrounds::printPairs("program", "bare", pairs, "ms per search");
    return programFound == bareFound ? 0 : 2;
}
