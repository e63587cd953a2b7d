#include "common/first_run.h"
#include "common/kanri.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/sync_batch.h"
#include "platform/io/files.h"
#include "platform/io/record_io.h"
#include "platform/text/cp932.h"
#include "printing/printing_state.h"
#include "program/first_run.h"
#include "program/program_texts.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "support/fail_sync.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dialogs = platform::dialogs;

namespace {

QByteArray kanriRecord(const QByteArray& kanri, int n, int length = 256) {
    return kanri.mid(qsizetype(n - 1) * 256, length);
}

int kanriFlag(const QByteArray& kanri, int n, int flag) {
    return quint8(kanri.at(qsizetype(n - 1) * 256 + 140 + flag));
}

qint32 kanriValue(const QByteArray& kanri, int n, int value) {
    platform::io::RecordReader r(kanri.mid(qsizetype(n - 1) * 256 + 60 + value * 4, 4));
    return r.readInt32();
}

// Relative path -> (size, SHA-256) of every file below the folder, sorted by path.
QMap<QString, QPair<qint64, QByteArray>> listing(const QString& root) {
    QMap<QString, QPair<qint64, QByteArray>> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = testsupport::readBytes(path);
        out.insert(QDir(root).relativeFilePath(path),
                   {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()});
    }
    return out;
}

struct Stamp {
    qint64 inode;
    qint64 mtimeNs;
    QByteArray bytes;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

Stamp stamp(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            testsupport::readBytes(path)};
}

// Child process: holds a lock on one record of a management file until its standard input closes.
int holdRecord(const char* path, int record) {
    namespace io = platform::io;
    try {
        const int n = io::FreeFile(1);
        io::Open(QString::fromLocal8Bit(path), io::OpenMode::Random, n, io::Access::ReadWrite, io::Share::Shared, 256);
        io::Lock(n, record);
        std::fputs("locked\n", stdout);
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        io::Close(n);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace

class TestFirstRun : public QObject {
    Q_OBJECT

    QTemporaryDir* home_ = nullptr;

    QString home() const { return home_->path(); }
    QString data() const { return home() + QStringLiteral("/DATA"); }

    int messagesWith(const QString& text) const {
        int n = 0;
        for (const auto& m : dialogs::shownMessages())
            n += m.text == text ? 1 : 0;
        return n;
    }

    // A fresh start of the program in this folder: program-wide state as the start-up leaves it before the step.
    void freshStart() {
        common::resetState();
        slipmodel::resetState();
        printing::resetState();
        common::resetFirstRunReport();
        slipmodel::Fnc_InitDenpyouKind();
        dialogs::clearShownMessages();
    }

private slots:
    void init() {
        delete home_;
        home_ = new QTemporaryDir;
        QVERIFY(home_->isValid());
        qputenv("QUILLORY_HOME", home().toLocal8Bit());
        freshStart();
    }

    void cleanupTestCase() { delete home_; }

    void firstRunCreatesTheDataSet() {
        QVERIFY(program::Fnc_KanriWrite());
        QVERIFY(dialogs::shownMessages().isEmpty());

        const auto files = listing(data());
        QStringList expected{QStringLiteral("KANRI.VKT"),
                             QStringLiteral("DenpyouCustomer1Info.VKT"),
                             QStringLiteral("DenpyouCustomer2Info.VKT"),
                             QStringLiteral("DenpyouSyouhinInfo.VKT"),
                             QStringLiteral("DenpyouPrintInfo.VKT"),
                             QStringLiteral("DPrintStateM_X.VKT"),
                             QStringLiteral("DPrintStateM_Y.VKT"),
                             QStringLiteral("DPrintState_X.VKT"),
                             QStringLiteral("DPrintState_Y.VKT"),
                             QStringLiteral("DPrintOk.VKT"),
                             QStringLiteral("DPrintYmdKind.VKT")};
        for (int k = 0; k <= 10; ++k)
            for (const char* base : {"HeaderInfo", "MeiasiInfo", "FutterInfo"})
                expected << QStringLiteral("%1%2.VKT").arg(QLatin1String(base)).arg(k);
        for (const char* hm : {"H", "M"})
            for (int part = 1; part <= 2; ++part)
                for (int n = 1; n <= 2; ++n)
                    expected << QStringLiteral("DenpyouOutInfo%1%2-%3.VKT").arg(QLatin1String(hm)).arg(part).arg(n);
        QStringList actual = files.keys();
        expected.sort();
        actual.sort();
        QCOMPARE(actual, expected);
        QCOMPARE(expected.size(), 52);

        QCOMPARE(files.value(QStringLiteral("DenpyouCustomer1Info.VKT")).first, 561);
        QCOMPARE(files.value(QStringLiteral("DenpyouCustomer2Info.VKT")).first, 561);
        QCOMPARE(files.value(QStringLiteral("DenpyouSyouhinInfo.VKT")).first, 3146);
        for (const QString& name : expected)
            if (name.startsWith(QStringLiteral("DenpyouOutInfo")))
                QCOMPARE(files.value(name).first, 2424);
        QCOMPARE(files.value(QStringLiteral("DenpyouPrintInfo.VKT")).first, 191488);
        QCOMPARE(files.value(QStringLiteral("DPrintStateM_X.VKT")).first, 748);
        QCOMPARE(files.value(QStringLiteral("DPrintStateM_Y.VKT")).first, 748);
        QCOMPARE(files.value(QStringLiteral("DPrintState_X.VKT")).first, 75548);
        QCOMPARE(files.value(QStringLiteral("DPrintState_Y.VKT")).first, 75548);
        QCOMPARE(files.value(QStringLiteral("DPrintOk.VKT")).first, 37774);
        QCOMPARE(files.value(QStringLiteral("DPrintYmdKind.VKT")).first, 374);

        // The data-folder setting and the Data2 files.
        QString folder;
        QVERIFY(platform::io::isOpen(0) == false);
        const QByteArray ini = testsupport::readBytes(home() + QStringLiteral("/CommonV2_5.INI"));
        QVERIFY2(ini.contains("[FILE]"), ini.constData());
        QVERIFY2(ini.contains(QByteArray("FOLDER=") + data().toLocal8Bit() + "\r\n"), ini.constData());
        const auto data2 = listing(home() + QStringLiteral("/Data2"));
        QCOMPARE(data2.keys(), (QStringList{QStringLiteral("KANRI2.VKT"), QStringLiteral("SPRINT.VKT"),
                                            QStringLiteral("SPRINT2.VKT")}));
        for (const auto& f : data2)
            QCOMPARE(f.first, 0);

        // Every management file is closed again; the paths and the print settings are set.
        for (int slot : {0, 1, 46, 47})
            QCOMPARE(common::state().FileNoTable[slot], qint16(0));
        QCOMPARE(common::state().DataFolderPath, data() + u'/');
        QCOMPARE(slipmodel::state().DenpyouPrintInfoWork(10, 15), slipmodel::state().DenpyouPrintInfo(10, 15));
        QCOMPARE(slipmodel::state().DenpyouPrintInfo(10, 15).FontSize, 11.0f);
    }

    void managementRecords() {
        common::state().StartMode = 0;
        QVERIFY(program::Fnc_KanriWrite());
        const QByteArray k = testsupport::readBytes(data() + QStringLiteral("/KANRI.VKT"));
        QVERIFY(k.size() >= 39 * 256 + 240);
        const QByteArray blank = QByteArray(60, ' ') + QByteArray(180, '\0');
        for (int n : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 22, 38, 39})
            QCOMPARE(kanriRecord(k, n, 240), blank);
        QCOMPARE(kanriValue(k, 4, 3), 0);
        QCOMPARE(kanriRecord(k, 4, 240), blank);
        QCOMPARE(kanriRecord(k, 12, 256), QByteArray(256, ' '));
        const QByteArray font = kanriRecord(k, 13, 100);
        QCOMPARE(font.left(64), platform::text::toCp932(QStringLiteral("ＭＳ 明朝")) + QByteArray(55, ' '));
        platform::io::RecordReader fr(font.mid(64));
        QCOMPARE(fr.readFloat(), 11.0f);
        QCOMPARE(fr.readInt32(), 11);
        QCOMPARE(fr.readInt32(), 5);
        QCOMPARE(fr.readBytes(24), QByteArray(24, '\0'));
        for (int n : {14, 15, 16}) {
            QCOMPARE(kanriRecord(k, n, 60), QByteArray(60, ' '));
            QCOMPARE(kanriRecord(k, n, 240).mid(140), QByteArray(100, char(127)));
        }
        // Function keys (commands 1, 2, 3, 5, 6, 7, 8, 9, 11, 16 on F2, F3, F4, F6 .. F10, F12, Esc).
        platform::io::RecordReader kr(kanriRecord(k, 23, 80));
        const qint16 commands[] = {1, 2, 3, 5, 6, 7, 8, 9, 11, 16};
        const qint16 keys[] = {113, 114, 115, 117, 118, 119, 120, 121, 123, 27};
        QList<qint16> cmd, key;
        for (int i = 0; i < 20; ++i)
            cmd << kr.readInt16();
        for (int i = 0; i < 20; ++i)
            key << kr.readInt16();
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(cmd[i], commands[i]);
            QCOMPARE(key[i], keys[i]);
        }
        QCOMPARE(kanriFlag(k, 24, 97), 2);
        QCOMPARE(kanriFlag(k, 40, 97), 1);
        QCOMPARE(kanriFlag(k, 24, 96), 0);
        QCOMPARE(kanriValue(k, 37, 0), 5);
        QCOMPARE(kanriValue(k, 37, 1), 1);
        for (int n : {17, 18, 19, 20, 21, 25, 30, 36})
            QCOMPARE(kanriRecord(k, n), QByteArray(256, '\0'));
    }

    void printSettingsOfAFirstRun() {
        QVERIFY(program::Fnc_KanriWrite());
        const QByteArray b = testsupport::readBytes(data() + QStringLiteral("/DenpyouPrintInfo.VKT"));
        for (int t = 0; t <= 16; ++t) {
            for (int p = 0; p <= 10; ++p) {
                platform::io::RecordReader r(b.mid((p + 11 * t) * 1024, 1024));
                const auto rec = slipmodel::DenpyouPrintInfoRecord::decode(r);
                if (t == 16) {
                    QCOMPARE(b.mid((p + 11 * t) * 1024, 1024), QByteArray(1024, '\0'));
                    continue;
                }
                float w = 0, h = 0;
                slipmodel::Fnc_GetDefaultPaperSize(t, w, h);
                QCOMPARE(rec.PaperWidth, w);
                QCOMPARE(rec.PaperHeight, h);
                QCOMPARE(rec.FontName.trimmed(), QStringLiteral("ＭＳ 明朝"));
                QCOMPARE(rec.FontSize, 11.0f);
                QCOMPARE(rec.PrinterName, QString(255, QChar(0)));
            }
        }
    }

    // The whole first run against the checked manifest (names, sizes, SHA-256 of DATA and Data2).
    void manifest() {
        QVERIFY(program::Fnc_KanriWrite());
        QStringList lines;
        for (const QString& root : {QStringLiteral("DATA"), QStringLiteral("Data2")}) {
            const auto files = listing(home() + u'/' + root);
            for (auto it = files.cbegin(); it != files.cend(); ++it)
                lines << QStringLiteral("%1/%2 %3 %4")
                             .arg(root, it.key())
                             .arg(it.value().first)
                             .arg(QString::fromLatin1(it.value().second));
        }
        const QString text = lines.join(u'\n') + u'\n';
        const QByteArray out = qgetenv("QUILLORY_WRITE_FIRST_RUN_MANIFEST");
        if (!out.isEmpty())
            testsupport::writeBytes(QString::fromLocal8Bit(out), text.toUtf8());
        const QByteArray expected =
            testsupport::readBytes(QStringLiteral(QUILLORY_TEST_DATA "/first_run/manifest.txt"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(text, QString::fromUtf8(expected));
    }

    void secondRunRewritesNothing() {
        QVERIFY(program::Fnc_KanriWrite());
        QMap<QString, Stamp> before;
        QDirIterator it(home(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            before.insert(p, stamp(p));
        }
        QTest::qSleep(20);
        freshStart();
        QVERIFY(program::Fnc_KanriWrite());
        QVERIFY(dialogs::shownMessages().isEmpty());
        QStringList after;
        QDirIterator it2(home(), QDir::Files, QDirIterator::Subdirectories);
        while (it2.hasNext())
            after << it2.next();
        QCOMPARE(QSet<QString>(after.begin(), after.end()), QSet<QString>(before.keyBegin(), before.keyEnd()));
        for (auto b = before.cbegin(); b != before.cend(); ++b) {
            const Stamp now = stamp(b.key());
            if (!b.key().endsWith(QStringLiteral("CommonV2_5.INI"))) {
                QVERIFY2(now == b.value(), qPrintable(b.key()));
            } else {
                QCOMPARE(now.bytes, b.value().bytes);
            }
        }
    }

    // A print settings file that is missing, empty or cut within a record cannot be read: the start writes nothing
    // over it (no settings of blanks), and notes it for the batch run, the print and the dialogs to refuse.
    void secondRunKeepsUnreadPrintSettings_data() {
        QTest::addColumn<int>("keep"); // bytes of the file left before the start; -1: no file
        QTest::newRow("missing") << -1;
        QTest::newRow("empty") << 0;
        QTest::newRow("part of a record") << 1500;
    }
    void secondRunKeepsUnreadPrintSettings() {
        QFETCH(int, keep);
        QVERIFY(program::Fnc_KanriWrite());
        const QString printInfo = data() + QStringLiteral("/DenpyouPrintInfo.VKT");
        const QByteArray whole = testsupport::readBytes(printInfo);
        QVERIFY(QFile::remove(printInfo));
        if (keep >= 0)
            testsupport::writeBytes(printInfo, whole.left(keep));
        freshStart();
        QVERIFY(program::Fnc_KanriWrite());
        QCOMPARE(QFile::exists(printInfo), keep >= 0);
        if (keep >= 0)
            QCOMPARE(testsupport::readBytes(printInfo), whole.left(keep));
        const std::optional<platform::io::ReadFault> fault = common::dataSetReadFault(printInfo);
        QVERIFY(fault);
        QCOMPARE(fault->kind, keep < 0 ? platform::io::ReadFault::Kind::Missing : platform::io::ReadFault::Kind::Short);
    }

    void existingDataSetIsNotRebuilt() {
        QVERIFY(program::Fnc_KanriWrite());
        QVERIFY(QFile::remove(data() + QStringLiteral("/DenpyouSyouhinInfo.VKT")));
        testsupport::writeBytes(data() + QStringLiteral("/DPrintOk.VKT"), QByteArray("x"));
        freshStart();
        QVERIFY(program::Fnc_KanriWrite());
        QVERIFY(!QFile::exists(data() + QStringLiteral("/DenpyouSyouhinInfo.VKT")));
        QCOMPARE(testsupport::readBytes(data() + QStringLiteral("/DPrintOk.VKT")), QByteArray("x"));
    }

    // An empty management file alone in the data folder (a first run killed between its open and its mark) is a new
    // data set.
    void emptyKanriAloneIsNew() {
        QVERIFY(QDir().mkpath(data()));
        testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"), QByteArray());
        QVERIFY(program::Fnc_KanriWrite());
        QCOMPARE(QFileInfo(data() + QStringLiteral("/DPrintOk.VKT")).size(), 37774);
        QCOMPARE(kanriFlag(testsupport::readBytes(data() + QStringLiteral("/KANRI.VKT")), 24, 97), 2);
    }

    // Beside the other files of a data set, a management file that is missing, empty, shorter than its records or cut
    // inside one is damage: said with the file and what to do, and nothing is written (no new data set over the
    // settings those files hold, not even the data folder's setting).
    void damagedKanriIsNeverReplaced_data() {
        QTest::addColumn<int>("keep"); // bytes of the management file left; -1: no file
        QTest::addColumn<QString>("said");
        const QString restore = QStringLiteral("バックアップから管理ファイルを戻してください。");
        const QString others =
            QStringLiteral("データフォルダにはほかのデータのファイルがあるため、新しいデータは作成しません。") +
            restore;
        QTest::newRow("missing") << -1 << QStringLiteral("管理ファイルが見つかりません。") + others;
        QTest::newRow("empty") << 0
                               << QStringLiteral("管理ファイルが壊れています（0 バイトしかありません）。") + others;
        QTest::newRow("half") << 5112
                              << QStringLiteral("管理ファイルが壊れています（5112 バイトしかありません）。") + restore;
        // Cut inside its last record, or inside a record's slot: what followed the cut is gone.
        QTest::newRow("cut inside its last record")
            << 10124 << QStringLiteral("管理ファイルが壊れています（10124 バイトしかありません）。") + restore;
        QTest::newRow("cut inside a slot")
            << 9976 << QStringLiteral("管理ファイルが壊れています（9976 バイトしかありません）。") + restore;
    }
    void damagedKanriIsNeverReplaced() {
        QFETCH(int, keep);
        QFETCH(QString, said);
        QVERIFY(program::Fnc_KanriWrite());
        const QString kanri = data() + QStringLiteral("/KANRI.VKT");
        const QByteArray whole = testsupport::readBytes(kanri);
        QCOMPARE(whole.size(), 10224);
        QVERIFY(QFile::remove(kanri));
        if (keep >= 0)
            testsupport::writeBytes(kanri, whole.left(keep));
        const auto before = listing(home());
        freshStart();
        QVERIFY(!program::Fnc_KanriWrite());
        const auto shown = dialogs::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, said + QStringLiteral("\r\n") + kanri);
        QCOMPARE(shown[0].icon, int(dialogs::vbCritical));
        QVERIFY(common::firstRunReportedWriteFailure());
        QCOMPARE(listing(home()), before);
    }

    // A first run that did not reach its end (its mark still there, the management file already written, files
    // missing, others from an older run, temporary files left) is done again: the files of a clean first run. Its own
    // mark names the management file it was written for, and the set is made again without a word; a mark that names
    // another management file, or an earlier edition's empty mark, cannot tell the first run's files from a data set
    // that stood there, and the new set is said.
    void interruptedFirstRunIsDoneAgain_data() {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("said");
        QTest::newRow("its own mark") << QStringLiteral("own") << false;
        QTest::newRow("a mark of another management file") << QStringLiteral("other") << true;
        QTest::newRow("an earlier edition's empty mark") << QStringLiteral("empty") << true;
    }
    void interruptedFirstRunIsDoneAgain() {
        QFETCH(QString, mark);
        QFETCH(bool, said);
        QVERIFY(program::Fnc_KanriWrite());
        const auto clean = listing(home());
        QVERIFY(!clean.contains(QStringLiteral("DATA/.first-run-incomplete")));
        QVERIFY(QFile::remove(data() + QStringLiteral("/DenpyouSyouhinInfo.VKT")));
        QVERIFY(QFile::remove(data() + QStringLiteral("/HeaderInfo6.VKT")));
        testsupport::writeBytes(data() + QStringLiteral("/DPrintOk.VKT"), QByteArray("x"));
        testsupport::writeBytes(data() + QStringLiteral("/.DPrintOk.VKT.tmp-Ab12Cd"), QByteArray("half"));
        testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"), QByteArray(300, '\x7f'));
        struct stat kanri {};
        QVERIFY(::stat(QFile::encodeName(data() + QStringLiteral("/KANRI.VKT")).constData(), &kanri) == 0);
        const QByteArray text =
            mark == QStringLiteral("empty")
                ? QByteArray()
                : common::firstRunMarkText(kanri.st_dev, kanri.st_ino + (mark == QStringLiteral("own") ? 0 : 1));
        testsupport::writeBytes(data() + QStringLiteral("/.first-run-incomplete"), text);
        freshStart();
        QVERIFY(program::Fnc_KanriWrite());
        QCOMPARE(listing(home()), clean);
        const auto shown = dialogs::shownMessages();
        QCOMPARE(shown.size(), said ? 1 : 0);
        if (said) {
            QCOMPARE(shown[0].text, program::texts::dataSetMadeAnew(data() + u'/'));
            QCOMPARE(shown[0].icon, int(dialogs::vbExclamation));
        }
    }

    // Only the mark the program writes is taken for a first run in progress: anything else at its name (a link, a
    // FIFO, a folder, a second name of a file, another text, another user's file) is named with what it is, and the
    // start ends writing nothing, the data set that stands there kept as it is.
    void foreignMarkIsNamed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a link") << QStringLiteral("link") << QStringLiteral("シンボリックリンクです");
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("通常のファイルではありません");
        QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("フォルダです");
        QTest::newRow("a second name") << QStringLiteral("hardlink")
                                       << QStringLiteral("ほかの名前もあるファイル（ハードリンク）です");
        QTest::newRow("another text") << QStringLiteral("text") << program::texts::firstRunMarkNotWritten();
        QTest::newRow("another user's file (root)") << QStringLiteral("other") << QString();
    }
    void foreignMarkIsNamed() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        if (kind == QStringLiteral("other") && ::geteuid() != 0)
            QSKIP("a file of another user's needs the superuser to make it");
        QVERIFY(program::Fnc_KanriWrite());
        const QString mark = data() + QStringLiteral("/.first-run-incomplete");
        const QByteArray path = QFile::encodeName(mark);
        const QString kanri = data() + QStringLiteral("/KANRI.VKT");
        if (kind == QStringLiteral("link")) {
            QVERIFY(QFile::link(kanri, mark));
        } else if (kind == QStringLiteral("fifo")) {
            QVERIFY(::mkfifo(path.constData(), 0600) == 0);
        } else if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(mark));
        } else if (kind == QStringLiteral("hardlink")) {
            testsupport::writeBytes(home() + QStringLiteral("/empty"), QByteArray());
            QVERIFY(::link(QFile::encodeName(home() + QStringLiteral("/empty")).constData(), path.constData()) == 0);
        } else if (kind == QStringLiteral("text")) {
            testsupport::writeBytes(mark, QByteArray("first-run-of 1 2 \n"));
        } else {
            testsupport::writeBytes(mark, QByteArray());
            QVERIFY(::chown(path.constData(), 65534, 65534) == 0);
            cause = program::texts::firstRunMarkOfOther(platform::fs::accountName(65534));
        }
        const auto before = listing(home());
        freshStart();
        QVERIFY(!program::Fnc_KanriWrite());
        const auto shown = dialogs::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, program::texts::firstRunMarkRefused(mark, cause));
        QCOMPARE(shown[0].icon, int(dialogs::vbCritical));
        QVERIFY(common::firstRunReportedWriteFailure());
        QCOMPARE(listing(home()), before);
    }

    // The management files a first run makes are in their folders only once the folders are synced: a sync that fails
    // at their close is a write that failed, said with the file and the cause, and the start ends.
    void unsyncedNewManagementFileIsSaid_data() {
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<QString>("file");
        QTest::newRow("DATA") << QByteArray("/DATA$") << QStringLiteral("DATA/KANRI.VKT");
        QTest::newRow("Data2") << QByteArray("/Data2$") << QStringLiteral("Data2/SPRINT2.VKT");
    }
    void unsyncedNewManagementFileIsSaid() {
        QFETCH(QByteArray, failing);
        QFETCH(QString, file);
        {
            const testsupport::FailingSync sync(failing);
            QVERIFY(!program::Fnc_KanriWrite());
            QVERIFY(sync.failed() > 0);
        }
        const auto shown = dialogs::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("登録に失敗しました。\r\n") + home() + u'/' + file +
                                    QStringLiteral("（装置の入出力エラーです）"));
        QCOMPARE(shown[0].icon, int(dialogs::vbCritical));
        QVERIFY(common::firstRunReportedWriteFailure());
    }

    // A first run whose write fails (here a folder where a file of the set goes, as a full disk would fail it) stops
    // at once with the file and the cause, leaves its mark, and is not taken for a data set: every later start makes
    // the set again until one can, and that set is the one a clean first run writes.
    void failedFirstRunSaysWhyAndIsDoneAgain() {
        QVERIFY(program::Fnc_KanriWrite());
        const auto clean = listing(home());
        QVERIFY(QDir(home()).removeRecursively());
        QVERIFY(QDir().mkpath(data() + QStringLiteral("/DPrintOk.VKT")));
        const QString mark = data() + QStringLiteral("/.first-run-incomplete");
        const QString shownText = QStringLiteral("登録に失敗しました。\r\n") + data() +
                                  QStringLiteral("/DPrintOk.VKT（同じ名前のフォルダがあります）");
        for (int start = 0; start < 2; ++start) {
            freshStart();
            QVERIFY(!program::Fnc_KanriWrite());
            const auto shown = dialogs::shownMessages();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, shownText);
            QCOMPARE(shown[0].icon, int(dialogs::vbCritical));
            QVERIFY(common::firstRunReportedWriteFailure());
            QVERIFY(QFileInfo::exists(mark));
            QVERIFY(QFileInfo(data() + QStringLiteral("/KANRI.VKT")).size() > 0);
            QCOMPARE(common::state().FileNoTable[0], qint16(0));
        }
        QVERIFY(QDir().rmdir(data() + QStringLiteral("/DPrintOk.VKT")));
        freshStart();
        QVERIFY(program::Fnc_KanriWrite());
        QVERIFY(dialogs::shownMessages().isEmpty());
        QCOMPARE(listing(home()), clean);
    }

    // The files of a first run are synced together, once all of them are written and before the mark goes: a start
    // after a power cut finds the whole set on disk, or the mark that has the set written again.
    void firstRunSyncsItsFilesTogether() {
        namespace fs = platform::fs;
        struct Sync {
            fs::SyncKind kind;
            QByteArray name;
            bool marked;      // the mark of the first run on disk
            QStringList data; // the files of DATA at that moment
        };
        std::vector<Sync> syncs;
        const QString mark = data() + QStringLiteral("/.first-run-incomplete");
        fs::setSyncObserver([&](fs::SyncKind kind, const QByteArray& name) {
            syncs.push_back(
                {kind, name, QFileInfo::exists(mark), QDir(data()).entryList(QDir::Files | QDir::Hidden, QDir::Name)});
        });
        const bool made = program::Fnc_KanriWrite();
        fs::setSyncObserver(nullptr);
        QVERIFY(made);
        QVERIFY(dialogs::shownMessages().isEmpty());

        // While the mark is on disk, the only syncs are of its own name and of the whole set.
        std::vector<Sync> marked;
        for (const Sync& s : syncs) {
            if (s.marked)
                marked.push_back(s);
        }
        QCOMPARE(marked.size(), size_t(2));
        QCOMPARE(marked[0].kind, fs::SyncKind::Folder);
        QCOMPARE(marked[0].name, QFile::encodeName(data()));
        QCOMPARE(marked[1].kind, fs::SyncKind::FileSystem);
        // By then every file of the set is written; the removal of the mark is synced after it.
        QStringList set = QDir(data()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(set.size(), 52);
        set << QStringLiteral(".first-run-incomplete");
        set.sort();
        QStringList atSync = marked[1].data;
        atSync.sort();
        QCOMPARE(atSync, set);
        const auto last = std::find_if(syncs.rbegin(), syncs.rend(), [&](const Sync& s) {
            return s.kind == fs::SyncKind::Folder && s.name == QFile::encodeName(data());
        });
        QVERIFY(last != syncs.rend() && !last->marked);
    }

    void folderSettingElsewhereIsReset() {
        testsupport::writeBytes(home() + QStringLiteral("/CommonV2_5.INI"),
                                QByteArray("[FILE]\r\nFOLDER=/somewhere/else\r\n[OTHER]\r\nA=1\r\n"));
        QVERIFY(program::Fnc_KanriWrite());
        const QByteArray ini = testsupport::readBytes(home() + QStringLiteral("/CommonV2_5.INI"));
        QVERIFY2(ini.contains(QByteArray("FOLDER=") + data().toLocal8Bit() + "\r\n"), ini.constData());
        QVERIFY(!ini.contains("somewhere"));
        QVERIFY(ini.contains("A=1"));
        QCOMPARE(common::state().KanriFilePath, data() + QStringLiteral("/KANRI.VKT"));
    }

    void existingData2IsKept() {
        QVERIFY(QDir().mkpath(home() + QStringLiteral("/Data2")));
        testsupport::writeBytes(home() + QStringLiteral("/Data2/SPRINT.VKT"), QByteArray(300, 'q'));
        QVERIFY(program::Fnc_KanriWrite());
        QCOMPARE(testsupport::readBytes(home() + QStringLiteral("/Data2/SPRINT.VKT")), QByteArray(300, 'q'));
        QVERIFY(QFile::exists(home() + QStringLiteral("/Data2/SPRINT2.VKT")));
    }

    void oldPrintSettingsAreUpgraded() {
        QVERIFY(program::Fnc_KanriWrite());
        // Turn the data set into one of 16 print form types with a chosen printer.
        QByteArray kanri = testsupport::readBytes(data() + QStringLiteral("/KANRI.VKT"));
        kanri[39 * 256 + 140 + 97] = 0;
        testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"), kanri);
        QByteArray settings = testsupport::readBytes(data() + QStringLiteral("/DenpyouPrintInfo.VKT")).left(180224);
        settings.replace(12 * 11 * 1024, 3, "PDF");
        testsupport::writeBytes(data() + QStringLiteral("/DenpyouPrintInfo.VKT"), settings);

        freshStart();
        QVERIFY(program::Fnc_KanriWrite());
        const QByteArray now = testsupport::readBytes(data() + QStringLiteral("/DenpyouPrintInfo.VKT"));
        QCOMPARE(now.size(), 191488);
        QCOMPARE(now.left(15 * 11 * 1024), settings.left(15 * 11 * 1024));
        QCOMPARE(kanriFlag(testsupport::readBytes(data() + QStringLiteral("/KANRI.VKT")), 40, 97), 1);
        QCOMPARE(slipmodel::state().DenpyouPrintInfoWork(0, 12).PrinterName.left(3), QStringLiteral("PDF"));
    }

    // Record 40 held by another process: the mark cannot be read, so nothing is upgraded and the stored
    // printer settings are not overwritten.
    void unreadableMarkKeepsThePrintSettings() {
        QVERIFY(program::Fnc_KanriWrite());
        QByteArray settings = testsupport::readBytes(data() + QStringLiteral("/DenpyouPrintInfo.VKT"));
        settings.replace(5 * 1024, 3, "PDF");
        testsupport::writeBytes(data() + QStringLiteral("/DenpyouPrintInfo.VKT"), settings);

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--hold-record"), data() + QStringLiteral("/KANRI.VKT"), QStringLiteral("40")});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("locked"));

        freshStart();
        QVERIFY(program::Fnc_KanriWrite());
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);

        QCOMPARE(testsupport::readBytes(data() + QStringLiteral("/DenpyouPrintInfo.VKT")), settings);
        QCOMPARE(kanriFlag(testsupport::readBytes(data() + QStringLiteral("/KANRI.VKT")), 40, 97), 1);
    }

    void otherVersionShowsItsMessageOnce() {
        QVERIFY(program::Fnc_KanriWrite());
        QByteArray kanri = testsupport::readBytes(data() + QStringLiteral("/KANRI.VKT"));
        kanri[23 * 256 + 140 + 97] = 1;
        testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"), kanri);
        freshStart();
        program::Fnc_KanriWrite();
        // The message names the management file it read.
        const QString text = QStringLiteral("データのバージョンが違います。\r\n管理台帳登録を先に行って下さい。\r\n") +
                             data() + QStringLiteral("/KANRI.VKT");
        QCOMPARE(messagesWith(text), 1);
        QVERIFY(common::firstRunReportedDataPath());
        // The start-up's own check stays quiet after this report.
        QVERIFY(!common::Fnc_SetDataFilePath(common::firstRunReportedDataPath() ? 1 : 0));
        QCOMPARE(messagesWith(text), 1);
    }

    void dataIsAFile() {
        testsupport::writeBytes(data(), QByteArray("not a folder"));
        QVERIFY(!program::Fnc_KanriWrite());
        const auto shown = dialogs::shownMessages();
        QCOMPARE(shown.size(), 1);
        // The data folder is held before anything is written in it: a file at its name is said of the folder, as what
        // it is.
        QCOMPARE(shown[0].text,
                 QStringLiteral("登録に失敗しました。\r\n") + data() + QStringLiteral("（フォルダではありません）"));
        QCOMPARE(shown[0].icon, int(dialogs::vbCritical));
        QCOMPARE(common::state().FileNoTable[0], qint16(0));
        QVERIFY(common::firstRunReportedWriteFailure());
    }

    void folderCannotBeCreated() {
        testsupport::writeBytes(home() + QStringLiteral("/file"), QByteArray("x"));
        qputenv("QUILLORY_HOME", (home() + QStringLiteral("/file/sub")).toLocal8Bit());
        QVERIFY(!program::Fnc_KanriWrite());
        const auto shown = dialogs::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("フォルダの作成に失敗しました。\r\n") + home() +
                                    QStringLiteral("/file（フォルダではありません）"));
        QCOMPARE(shown[0].icon, int(dialogs::vbCritical));
        QVERIFY(common::firstRunReportedWriteFailure());
    }

    void blankAndDefaultRecords() {
        common::KanriRecord r;
        r.KanriFlag[3] = 9;
        r.KanriValue2[9] = 4;
        QVERIFY(common::Fnc_SetBlankKanriRecord(r));
        QCOMPARE(r.KanriName[2], QString(20, u' '));
        QCOMPARE(r.KanriFlag[3], quint8(0));
        QCOMPARE(r.KanriValue2[9], 0);
        QVERIFY(common::Fnc_SetKanriRecordDefault(24, r));
        QCOMPARE(r.KanriFlag[97], quint8(2));
        QVERIFY(common::Fnc_SetKanriRecordDefault(40, r));
        QCOMPARE(r.KanriFlag[97], quint8(1));
        QVERIFY(common::Fnc_SetKanriRecordDefault(7, r));
        QCOMPARE(r.KanriFlag[97], quint8(0));
    }
};

int main(int argc, char** argv) {
    if (argc >= 4 && qstrcmp(argv[1], "--hold-record") == 0)
        return holdRecord(argv[2], std::atoi(argv[3]));
    QCoreApplication app(argc, argv);
    // A first run into a given program folder, to inspect the data set by hand.
    if (argc >= 3 && qstrcmp(argv[1], "--first-run-into") == 0) {
        qputenv("QUILLORY_HOME", argv[2]);
        slipmodel::Fnc_InitDenpyouKind();
        return program::Fnc_KanriWrite() ? 0 : 1;
    }
    TestFirstRun test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_first_run.moc"
