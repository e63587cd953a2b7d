// Saving the read-setting list (as the list dialog's OK does) and loading it (as the start-up does) for a list of
// many settings, thirteen keys each. Measured against a bare reference in the same run: the same bytes built in
// memory and written with QSaveFile, then read back and split into lines and key/value pairs into a hash. Each
// round saves and loads with the program, then bare (A B A B ...); prints the minimum and median time of each and
// of their ratio.
// Usage: bench_set_file_list [settings] [rounds]   (default 200 and 5)

#include "bench_rounds.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "platform/text/cp932.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Builds setting i with values that vary with i, so the settings differ from one another. For
// example, i = 5 gives ReadMode 2, RuleDateCheck false, RuleDateFormat 5, RuleDateMethod 1 and
// PatternNo 5.
dataimport::SetFileEntry entryOf(int i) {
    dataimport::SetFileEntry e;
    e.SetName = QStringLiteral("得意先%1 受注").arg(i);
    e.LayOutFileName = QStringLiteral("/home/clerk/レイアウト/得意先%1.DLF").arg(i);
    e.DataFileName = QStringLiteral("/home/clerk/受信データ/%1").arg(i);
    e.ReadMode = i % 3;
    e.RuleFixValue = QStringLiteral("ORD");
    e.RuleFixStartPos = 1;
    e.RuleDateCheck = i % 2 == 0;
    e.RuleDateFormat = i % 16;
    e.RuleDateMethod = i % 2;
    e.RuleDateStartPos = 8;
    e.FileExtension = QStringLiteral("csv,txt");
    e.PatternNo = i % 11;
    e.MoveFolder = QStringLiteral("/home/clerk/読込済み/%1").arg(i);
    return e;
}

// Writes the list text by hand: a section heading, the count, the start number, then one key=value
// line per key of each setting, all ending in CRLF and encoded to CP932. At the end, main compares
// these bytes with the program's file byte for byte.
QByteArray bareBytes(const dataimport::State& s) {
    using namespace dataimport;
    QString text = QStringLiteral("[設定ファイルリスト]\r\n件数=%1\r\n起動時の番号=%2\r\n")
                       .arg(s.SetFileCount)
                       .arg(s.StartSetFileNo);
    for (qint32 i = 0; i < s.SetFileCount; ++i) {
        const SetFileEntry& e = s.SetFileEntries[i];
        // Each value's position must match its SetFileKey value, because k picks both the key name
        // and the value. RuleDateCheck is written as -1 for true and 0 for false.
        const QString values[SetFileKeyCount] = {e.SetName,
                                                 e.LayOutFileName,
                                                 e.DataFileName,
                                                 QString::number(e.ReadMode),
                                                 e.RuleFixValue,
                                                 QString::number(e.RuleFixStartPos),
                                                 e.RuleDateCheck ? QStringLiteral("-1") : QStringLiteral("0"),
                                                 QString::number(e.RuleDateFormat),
                                                 QString::number(e.RuleDateMethod),
                                                 QString::number(e.RuleDateStartPos),
                                                 e.FileExtension,
                                                 QString::number(e.PatternNo),
                                                 e.MoveFolder};
        for (int k = 0; k < SetFileKeyCount; ++k)
            text += setFileKey(SetFileKey(k), i) + QLatin1Char('=') + values[k] + QStringLiteral("\r\n");
    }
    return platform::text::toCp932(text);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // atoi returns 0 for a non-numeric argument, so that case, like zero or a negative number, is
    // raised to 1.
    const int settings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // Points the program's home variable at this run's temporary folder before any save or load.
    qputenv("QUILLORY_HOME", dir.path().toLocal8Bit());
    const QString bareFile = dir.path() + QStringLiteral("/bare.SFL");

    dataimport::State& s = dataimport::state();
    QList<dataimport::SetFileEntry> entries;
    for (int i = 0; i < settings; ++i)
        entries << entryOf(i);

    benchrounds::Pairs save;
    benchrounds::Pairs load;
    bool same = true;
    for (int r = 0; r < rounds; ++r) {
        // Every round's save starts with no list file on disk.
        QFile::remove(dataimport::setFileListPath());
        // The load of the previous round replaced the state, so the entries, count and start
        // number are set again before each save.
        s.SetFileEntries = entries;
        s.SetFileCount = settings;
        s.StartSetFileNo = 1;
        QElapsedTimer t;
        t.start();
        dataimport::Fnc_WriteSetFileList();
        const double saveMs = t.nsecsElapsed() / 1e6;
        t.restart();
        dataimport::Fnc_ReadSetFileList();
        const double loadMs = t.nsecsElapsed() / 1e6;
        // A load must give back exactly the entries that were saved; one differing round marks the
        // whole result as differing.
        same = same && s.SetFileEntries == entries;

        t.restart();
        // QSaveFile writes to a temporary file and replaces the target only on commit.
        QSaveFile out(bareFile);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(bareBytes(s));
        out.commit();
        const double bareSaveMs = t.nsecsElapsed() / 1e6;
        t.restart();
        QFile in(bareFile);
        if (!in.open(QIODevice::ReadOnly))
            return 1;
        QHash<QString, QString> values;
        // Splitting on CRLF leaves an empty last piece after the final CRLF. That piece and the
        // section heading have no '=', so eq > 0 skips them, and it also skips a line that starts
        // with '='.
        for (const QString& line : platform::text::fromCp932(in.readAll()).split(QStringLiteral("\r\n"))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                values.insert(line.left(eq).trimmed().toUpper(), line.mid(eq + 1).trimmed());
        }
        const double bareLoadMs = t.nsecsElapsed() / 1e6;
        // The expected count is the two top keys plus thirteen per setting: 200 settings give
        // 2602. A duplicated key would collapse in the hash and fail this check.
        same = same && values.size() == 2 + settings * dataimport::SetFileKeyCount;
        save.add(saveMs, bareSaveMs);
        load.add(loadMs, bareLoadMs);
    }
    // After the last round, both files hold that round's output.
    same = same && [&] {
        QFile f(dataimport::setFileListPath());
        QFile b(bareFile);
        return f.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && f.readAll() == b.readAll();
    }();
    std::printf("bench_set_file_list: read-setting list, %d settings%s\n", settings, same ? "" : " (RESULTS DIFFER)");
    benchrounds::printHeading(rounds);
    std::printf("save\n");
    benchrounds::printPairs("program", "bare", save, "ms");
    std::printf("load\n");
    benchrounds::printPairs("program", "bare", load, "ms");
    // Exit code 2 tells a caller that the program's results differ from the bare reference, even
    // though the timings were printed.
    return same ? 0 : 2;
}
