// A failing disk under the program folder: each file of the data set that the batch run reads made unreadable (every
// read of it fails with EIO, injected by strace), cut to nothing or to half, and the management file removed or cut
// inside its last record, cut where a record ends before the last one, a byte longer than its records, a record of
// zeros appended or its first record zeroed; the user's paper forms cut after a line end; the common
// settings file cut inside its last line, after a CR LF, between CR and LF, two of its lines joined by a lone CR, a
// line ended by a lone LF, a key missing, a key or section twice, or holding a value no menu or dialog stores. The
// built program's batch run, as a child process on a copy of the prepared sample folder, stops before anything is
// printed: status 1, one line naming the file and the cause, no PDF, and every file and folder of the program folder as
// it was (no new data set over the old one, nothing rewritten from blanks).
#include "batch_slips.h"
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace batchslips;

namespace {

enum class Damage {
    Unreadable,
    Empty,
    Half,
    Missing,
    CutInALine,
    TaxRateMinus100,
    CutInsideLastRecord,
    CutAfter,
    Replaced,
    Length,     // `from` gives the file's new length: cut, or zero bytes added
    ZeroedHead, // the file's first 256 bytes zeroed
    Written,    // `from` written as the file (Shift-JIS)
};

// Every file (with its bytes) and folder below the program folder, hidden ones too, by relative path.
QMap<QString, QByteArray> contentsOf(const QString& home) {
    QMap<QString, QByteArray> contents;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(home).relativeFilePath(path);
        contents.insert(relative, it.fileInfo().isDir() ? QByteArray("<folder>") : testsupport::readBytes(path));
    }
    return contents;
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class TestBatchDataSet : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    QString strace_;
    int cases_ = 0;

    using Outcome = testsupport::ProgramRun;

    // The batch run of the sample on `home`, under strace when a file's reads are to fail.
    Outcome runBatch(const QString& home, const QString& unreadable = QString()) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString own = QFileInfo(home).path() + u"/user"_s;
        QDir().mkpath(own);
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(u"QUILLORY_HOME"_s, home);
        environment.insert(u"TMPDIR"_s, own);
        environment.insert(u"XDG_RUNTIME_DIR"_s, own);
        environment.insert(u"HOME"_s, own);
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        // The sanitized tree's leak check cannot run under a tracer.
        environment.insert(u"ASAN_OPTIONS"_s, testsupport::withoutLeakCheck(environment.value(u"ASAN_OPTIONS"_s)));
        process.setProcessEnvironment(environment);
        const QStringList arguments{u"/F:"_s + samples() + u"e-format.DLF"_s,
                                    u"/D:"_s + samples() + u"data/sample-slips.csv"_s};
        if (unreadable.isEmpty())
            process.start(program(), arguments);
        else
            process.start(strace_, QStringList{u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-P"_s, unreadable, u"-e"_s,
                                               u"inject=read,pread64:error=EIO"_s, program()} +
                                       arguments);
        return testsupport::awaitProgram(process);
    }

private slots:
    void initTestCase() {
        strace_ = QStandardPaths::findExecutable(u"strace"_s);
        if (strace_.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared/home"_s);
        QVERIFY(prepareHome(preparedHome_));
        // A folder that has printed: every file a run writes is there, and the sample prints whole.
        const Outcome settled = runBatch(preparedHome_);
        QVERIFY2(settled.status == 0, qPrintable(settled.errors));
        QCOMPARE(pdfFiles(preparedHome_ + u"/PDF"_s).size(), 3);
        QVERIFY(QDir(preparedHome_ + u"/PDF"_s).removeRecursively());
    }

    void damagedFileStopsTheRun_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("from"); // CutAfter: the file ends after it; Replaced: `to` takes its place
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("said"); // the cause of CutAfter and Replaced
        const QStringList dataSet{u"DATA/KANRI.VKT"_s,
                                  u"DATA/DenpyouPrintInfo.VKT"_s,
                                  u"DATA/DPrintStateM_X.VKT"_s,
                                  u"DATA/DPrintStateM_Y.VKT"_s,
                                  u"DATA/DPrintState_X.VKT"_s,
                                  u"DATA/DPrintState_Y.VKT"_s,
                                  u"DATA/DPrintOk.VKT"_s,
                                  u"DATA/DPrintYmdKind.VKT"_s,
                                  u"DATA/DenpyouCustomer1Info.VKT"_s,
                                  u"DATA/DenpyouCustomer2Info.VKT"_s,
                                  u"DATA/DenpyouSyouhinInfo.VKT"_s,
                                  u"DATA/HeaderInfo6.VKT"_s,
                                  u"DATA/MeiasiInfo6.VKT"_s,
                                  u"DATA/FutterInfo6.VKT"_s};
        for (const QString& file : dataSet) {
            QTest::addRow("%s unreadable", qPrintable(file))
                << file << Damage::Unreadable << QString() << QString() << QString();
            QTest::addRow("%s empty", qPrintable(file)) << file << Damage::Empty << QString() << QString() << QString();
            QTest::addRow("%s cut to half", qPrintable(file))
                << file << Damage::Half << QString() << QString() << QString();
        }
        QTest::newRow("DATA/KANRI.VKT missing")
            << u"DATA/KANRI.VKT"_s << Damage::Missing << QString() << QString() << QString();
        // The settings files of the program folder are text: a read refused is damage, and so is a common settings
        // file with nothing in it, one whose last line was cut, or one holding a value no setting can take.
        QTest::newRow("Common.VKT unreadable")
            << u"Common.VKT"_s << Damage::Unreadable << QString() << QString() << QString();
        QTest::newRow("Common.VKT empty") << u"Common.VKT"_s << Damage::Empty << QString() << QString() << QString();
        QTest::newRow("Common.VKT cut in a line")
            << u"Common.VKT"_s << Damage::CutInALine << QString() << QString() << QString();
        QTest::newRow("Common.VKT tax rate -100")
            << u"Common.VKT"_s << Damage::TaxRateMinus100 << QString() << QString() << QString();
        // A common settings file cut at a line end, or holding a line or a value the program never writes, is damage
        // too, and so is a management file cut inside a record.
        const auto edit = [](const char* tag, Damage damage, const char* from, const char* to, const char* said) {
            QTest::newRow(tag) << u"Common.VKT"_s << damage << QString::fromUtf8(from) << QString::fromUtf8(to)
                               << QString::fromUtf8(said);
        };
        edit("Common.VKT cut after a CR LF", Damage::CutAfter, "SetCustomerLen=-1\r\n", "",
             "壊れています（[桁数] CustomerLen がありません）");
        edit("Common.VKT cut between CR and LF", Damage::CutAfter, "SetCustomerLen=-1\r", "",
             "壊れています（16 行目「SetCustomerLen=-1」の改行が CR だけです）");
        edit("Common.VKT two lines joined by a lone CR", Damage::Replaced, "SetCustomerLen=-1\r\n",
             "SetCustomerLen=-1\r", "壊れています（16 行目「SetCustomerLen=-1」の改行が CR だけです）");
        edit("Common.VKT without a key", Damage::Replaced, "\nGoodsLen=5\r\n", "\n",
             "壊れています（[桁数] GoodsLen がありません）");
        const auto value = [&](const char* tag, const char* from, const char* to, const char* named) {
            edit(tag, Damage::Replaced, from, to,
                 (QByteArray("壊れています（") + named + "は設定できる値ではありません）").constData());
        };
        value("Common.VKT start kind 42", "開始伝票種類=6", "開始伝票種類=42", "[伝票種類] 開始伝票種類 の値「42」");
        value("Common.VKT comma setting of two fields", "カンマ設定=1|1|1|1|1|1|", "カンマ設定=1|1|",
              "[請求書] カンマ設定 の値「1|1|」");
        value("Common.VKT empty text colour", "ForeColor=-2147483640",
              "ForeColor=", "[テキスト表示] ForeColor の値「」");
        value("Common.VKT WriteLastData 7", "WriteLastData=-1", "WriteLastData=7", "[登録] WriteLastData の値「7」");
        value("Common.VKT nine options", "E様式=1|8|0|1|1|0|0|", "E様式=1|8|0|1|1|0|0|0|0|",
              "[伝票登録] E様式 の値「1|8|0|1|1|0|0|0|0|」");
        value("Common.VKT customer code length 99", "CustomerLen=5", "CustomerLen=99", "[桁数] CustomerLen の値「99」");
        value("Common.VKT margin -99999", "マージン=480|0|", "マージン=-99999", "[請求書] マージン の値「-99999」");
        // Values and lines the program never writes, whichever of two the reader would take.
        value("Common.VKT tax rate 101", "E様式=5|0|0|0|", "E様式=101|0|0|0|", "[消費税] E様式 の値「101」");
        value("Common.VKT margin below 0", "マージン=480|0|", "マージン=-720|0|", "[請求書] マージン の値「-720」");
        value("Common.VKT margin past its range", "マージン=480|0|", "マージン=480|32768|",
              "[請求書] マージン の値「32768」");
        edit("Common.VKT a key twice", Damage::Replaced, "CustomerLen=5\r\n", "CustomerLen=5\r\nCustomerLen=7\r\n",
             "壊れています（18 行目「CustomerLen=7」は 17 行目と同じキーです）");
        edit("Common.VKT a section twice", Damage::Replaced, "[出力]\r\n", "[桁数]\r\n[出力]\r\n",
             "壊れています（20 行目「[桁数]」は 15 行目と同じセクションです）");
        edit("Common.VKT a line ended by LF", Damage::Replaced, "SetCustomerLen=-1\r\n", "SetCustomerLen=-1\n",
             "壊れています（16 行目「SetCustomerLen=-1」の改行が LF だけです）");
        QTest::newRow("DATA/KANRI.VKT cut inside its last record")
            << u"DATA/KANRI.VKT"_s << Damage::CutInsideLastRecord << QString() << QString() << QString();
        // A management file cut where a record ends still lacks the records after it, which would be read as zeros
        // and written back so; one a byte longer than its records ends inside none.
        const auto length = [](const char* tag, qint64 bytes, const char* said) {
            QTest::newRow(tag) << u"DATA/KANRI.VKT"_s << Damage::Length << QString::number(bytes) << QString()
                               << QString::fromUtf8(said);
        };
        length("DATA/KANRI.VKT cut after the version record", 23 * 256 + 240,
               "壊れています（6128 バイトしかありません）");
        length("DATA/KANRI.VKT cut after record 39", 38 * 256 + 240, "壊れています（9968 バイトしかありません）");
        length("DATA/KANRI.VKT cut after record 39's slot", 39 * 256, "壊れています（9984 バイトしかありません）");
        length("DATA/KANRI.VKT a byte too long", 39 * 256 + 241,
               "壊れています（10225 バイトで、レコードの区切りで終わっていません）");
        // A record of zeros appended, or one the program wrote replaced by zeros (its blanks padding its texts gone).
        length("DATA/KANRI.VKT a zero record appended", 40 * 256 + 240,
               "壊れています（10480 バイトで、レコード 40 の後ろにもレコードがあります）");
        QTest::newRow("DATA/KANRI.VKT its first 256 bytes zeroed")
            << u"DATA/KANRI.VKT"_s << Damage::ZeroedHead << QString() << QString()
            << u"壊れています（レコード 1 の文字の欄に NUL 文字（0x00）があります）"_s;
        // The user's paper forms, cut after a line end: the forms after the cut would be gone, and the next form added
        // would be written over them.
        QTest::newRow("PaperForms.ini cut after a line end")
            << u"PaperForms.ini"_s << Damage::Written
            << u"[Form1]\r\nName=\"ゆうパック\"\r\nWidth=254000\r\nHeight=127000\r\nLeft=0\r\nTop=0\r\nRight=254000\r\n"
               u"Bottom=127000\r\n[Forms]\r\nCount=2\r\n[Form2]\r\nName=\"長尺\"\r\nWidth=381000\r\nHeight=127000\r\n"_s
            << QString() << u"壊れています（[Form2] Left がありません）"_s;
        QTest::newRow("CommonV2_5.INI unreadable")
            << u"CommonV2_5.INI"_s << Damage::Unreadable << QString() << QString() << QString();
    }

    void damagedFileStopsTheRun() {
        QFETCH(QString, file);
        QFETCH(Damage, damage);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, said);
        const QString home = root_.filePath(u"case%1/home"_s.arg(++cases_));
        testsupport::copyTree(preparedHome_, home);
        // The data folder's setting names this copy's own folder, as the start writes it for a folder moved.
        const QString setting = home + u"/CommonV2_5.INI"_s;
        testsupport::writeBytes(setting, testsupport::readBytes(setting).replace(QFile::encodeName(preparedHome_),
                                                                                 QFile::encodeName(home)));
        const QString path = home + u'/' + file;
        if (damage == Damage::Written)
            testsupport::writeBytes(path, platform::text::toCp932(from));
        const QByteArray whole = testsupport::readBytes(path);
        QVERIFY(!whole.isEmpty());
        QString cause;
        switch (damage) {
        case Damage::Unreadable:
            cause = u"読み込めません（入出力エラー）"_s;
            break;
        case Damage::Empty:
            testsupport::writeBytes(path, QByteArray());
            cause = u"壊れています（0 バイトしかありません）"_s;
            break;
        case Damage::Half:
            testsupport::writeBytes(path, whole.left(whole.size() / 2));
            cause = u"壊れています（%1 バイトしかありません）"_s.arg(whole.size() / 2);
            break;
        case Damage::Missing:
            QVERIFY(QFile::remove(path));
            cause = u"見つかりません"_s;
            break;
        case Damage::CutInALine:
            QVERIFY(whole.endsWith("\r\n"));
            testsupport::writeBytes(path, whole.left(whole.size() - 3));
            cause = u"壊れています（最後の行に改行がありません）"_s;
            break;
        case Damage::CutInsideLastRecord:
            testsupport::writeBytes(path, whole.left(whole.size() - 100));
            cause = u"壊れています（%1 バイトしかありません）"_s.arg(whole.size() - 100);
            break;
        case Damage::CutAfter:
        case Damage::Replaced: {
            const QByteArray found = platform::text::toCp932(from);
            const qsizetype at = whole.indexOf(found);
            QVERIFY2(at > 0 && whole.indexOf(found, at + 1) < 0, qPrintable(from));
            testsupport::writeBytes(path, damage == Damage::CutAfter
                                              ? whole.left(at + found.size())
                                              : QByteArray(whole).replace(found, platform::text::toCp932(to)));
            cause = said;
            break;
        }
        case Damage::Length: {
            const qint64 bytes = from.toLongLong();
            QCOMPARE(whole.size(), 10224);
            testsupport::writeBytes(path, bytes <= whole.size() ? whole.left(bytes)
                                                                : whole + QByteArray(bytes - whole.size(), '\0'));
            cause = said;
            break;
        }
        case Damage::ZeroedHead:
            testsupport::writeBytes(path, QByteArray(256, '\0') + whole.mid(256));
            cause = said;
            break;
        case Damage::Written:
            cause = said;
            break;
        case Damage::TaxRateMinus100:
            // In the section's own line: a second [消費税] section before it would be damage of its own.
            QVERIFY(whole.count(platform::text::toCp932(u"E様式=5|0|0|0|"_s)) == 1);
            testsupport::writeBytes(path, QByteArray(whole).replace(platform::text::toCp932(u"E様式=5|0|0|0|"_s),
                                                                    platform::text::toCp932(u"E様式=-100|0|0|0|"_s)));
            cause = u"壊れています（[消費税] E様式 の値「-100」は設定できる値ではありません）"_s;
            break;
        }
        const QMap<QString, QByteArray> before = contentsOf(home);

        const Outcome run = runBatch(home, damage == Damage::Unreadable ? path : QString());
        QVERIFY2(run.status == 1, qPrintable(u"status %1\n"_s.arg(run.status) + run.errors));
        // One line names the file and the cause, and no line speaks of a save or a version for what was a read.
        const QStringList lines = run.errors.split(u'\n', Qt::SkipEmptyParts).filter(path);
        QVERIFY2(!lines.filter(cause).isEmpty(), qPrintable(run.errors));
        // The common settings file says what to do.
        if (file == u"Common.VKT"_s)
            QVERIFY2(!lines.filter(cause).filter(u"バックアップから戻してください"_s).isEmpty(),
                     qPrintable(run.errors));
        for (const QString& wrong : {u"登録に失敗しました"_s, u"データのバージョンが違います"_s,
                                     u"印刷に使用するプリンタが選択されていません"_s})
            QVERIFY2(!run.errors.contains(wrong), qPrintable(run.errors));
        QVERIFY(pdfFiles(home + u"/PDF"_s).isEmpty());

        const QMap<QString, QByteArray> after = contentsOf(home);
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + u" changed"_s));
    }
};

QTEST_GUILESS_MAIN(TestBatchDataSet)
#include "test_batch_data_set.moc"
