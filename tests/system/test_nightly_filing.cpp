// The names the nightly script files a file under and shows it by, and the helper it asks them of, the program's
// own: a name taken in the done folder gets the number before its ending as the program's moves give it, on the
// night after 1,001 nights too; a name of 255 bytes, which takes no number, is cut before it, night after night; where
// every numbered name is taken, the file gets a unique one, and the night goes on. Names in the log and on standard
// error are shown as the program shows them (control, C1, bidirectional, format and default-ignorable characters
// escaped, a Shift-JIS name as its text, marked), as the batch run's own messages show them. Where the helper beside
// the script is missing or fails, the script moves nothing, or leaves a printed file where no later run prints it
// again and every one says so; the helper's words are in the line, and a name it did not show is written byte by
// byte. What a batch run's status means is the helper's to say.
#include "system/nightly_script_fixture.h"

#include <QDeadlineTimer>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QStandardPaths>
#include <csignal>

using namespace nightlytest;

class TestNightlyFiling : public NightlyScriptFixture {
    Q_OBJECT

    QString installed_;

    // The installed script copied into a folder of the case's own, beside a helper that is the shell script `helper`
    // ("%1" in it: the installed helper; none at all when null), and run instead of the installed one for the rest of
    // the test function.
    void useHelper(QString helper) {
        const QString bin = QFileInfo(drop_).path() + u"/script-bin"_s;
        QVERIFY(QDir().mkpath(bin));
        const QString script = bin + u"/quillory-nightly"_s;
        QVERIFY(QFile::copy(installed_, script));
        QVERIFY(::chmod(bytesOf(script).constData(), 0755) == 0);
        // The installation's lock beside it, as the install makes it.
        writeBytes(bin + u"/nights.lock"_s, QByteArray());
        QVERIFY(::chmod(bytesOf(bin + u"/nights.lock"_s).constData(), 0644) == 0);
        if (!helper.isNull()) {
            const QString fake = bin + u"/quillory-nightly-helper"_s;
            writeBytes(
                fake,
                (u"#!/bin/sh\n"_s + helper.replace(u"%1"_s, prefix_ + u"/quillory-nightly-helper"_s) + u'\n').toUtf8());
            QVERIFY(::chmod(bytesOf(fake).constData(), 0755) == 0);
        }
        extra_.insert(u"QUILLORY"_s, prefix_ + u"/quillory"_s);
        script_ = script;
    }

private slots:
    void initTestCase() {
        installScript();
        installed_ = script_;
    }
    void init() {
        prepareCase();
        script_ = installed_;
    }

    void doneFileOfTheSameNameIsKept_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken"); // in the done folder before the night
        QTest::addColumn<QString>("filed");     // the name the night's file gets there
        QTest::newRow("orders.csv") << u"orders.csv"_s << QStringList{u"orders.csv"_s} << u"orders.1.csv"_s;
        QTest::newRow("orders.csv and orders.1.csv")
            << u"orders.csv"_s << QStringList{u"orders.csv"_s, u"orders.1.csv"_s} << u"orders.2.csv"_s;
        QTest::newRow("no ending") << u"ORDERS"_s << QStringList{u"ORDERS"_s} << u"ORDERS.1"_s;
        QTest::newRow("two dots") << u"orders.2026.csv"_s << QStringList{u"orders.2026.csv"_s}
                                  << u"orders.2026.1.csv"_s;
        QTest::newRow("a blank and a line break before the ending")
            << u"a b\nc.csv"_s << QStringList{u"a b\nc.csv"_s} << u"a b\nc.1.csv"_s;
        QTest::newRow("a last dot") << u"orders."_s << QStringList{u"orders."_s} << u"orders.1."_s;
        // One name sent on 1,001 nights: the names of the first 1,001 are there, as they were once all the script had.
        QStringList nights{u"orders.csv"_s};
        for (int n = 1; n <= 1000; ++n)
            nights << u"orders.%1.csv"_s.arg(n);
        QTest::newRow("the night after 1,001 nights") << u"orders.csv"_s << nights << u"orders.1001.csv"_s;
        // A name that takes no number within the 255 bytes of a folder entry: cut before the number.
        const QString long255 = QString(251, u'x') + u".csv"_s;
        QTest::newRow("255 bytes") << long255 << QStringList{long255} << QString(249, u'x') + u".1.csv"_s;
    }

    // A name taken in the done folder (the same file name on another night) is kept: the new file gets the first free
    // number, before its ending, so that it still opens as what it is (a CSV file as a CSV file).
    void doneFileOfTheSameNameIsKept() {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, filed);
        QVERIFY(QDir().mkpath(own(u"done"_s)));
        for (const QString& before : taken)
            writeBytes(own(u"done/"_s) + before, "printed on another night");
        QVERIFY(giveTree(user_, clerk_, clerkGroup_));
        for (const QString& folder : {user_ + u"/quillory-nightly"_s, own(u"done"_s)})
            QVERIFY(::chmod(bytesOf(folder).constData(), 0700) == 0);
        putSample(name);

        QCOMPARE(runScript().status, 0);
        QStringList names = taken + QStringList{filed};
        names.sort();
        QCOMPARE(namesIn(own(u"done"_s)), names);
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        for (const QString& before : taken)
            QCOMPARE(readBytes(own(u"done/"_s) + before), QByteArray("printed on another night"));
        QCOMPARE(readBytes(own(u"done/"_s) + filed), readBytes(samples() + u"data/sample-slips.csv"_s));
        const QString shown = platform::text::escapeControls(name);
        QVERIFY2(log().contains(u' ' + shown + u": 印刷しました。今は "_s + own(u"done/"_s) +
                                platform::text::escapeControls(filed) + u" にあります\n"_s),
                 qPrintable(log()));
        checkSampleSlipsPrinted();
        // A program that opens files by their ending (a file manager, a desktop's default) sees a CSV file.
        if (name.endsWith(u".csv"_s)) {
            QVERIFY(filed.endsWith(u".csv"_s));
            const QMimeDatabase types;
            if (!types.mimeTypeForName(u"text/csv"_s).isValid())
                QSKIP("this Qt knows no text/csv (shared-mime-info)");
            QCOMPARE(types.mimeTypeForFile(own(u"done/"_s) + filed, QMimeDatabase::MatchExtension).name(),
                     u"text/csv"_s);
            // As the name went before.
            QVERIFY(types.mimeTypeForFile(own(u"done/"_s) + name + u".1"_s, QMimeDatabase::MatchExtension).name() !=
                    u"text/csv"_s);
        }
    }

    void namesAreShownAsTheProgramShowsThem_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("decoded"); // the name as the program decodes it (a byte that is no UTF-8 as
                                              // U+DC00 + the byte)
        QTest::addColumn<QString>("shown");
        QTest::newRow("right-to-left override")
            << QByteArray("rlo-\xe2\x80\xaevsc.exe") << u"rlo-\u202evsc.exe"_s << u"rlo-\\u202evsc.exe"_s;
        QTest::newRow("next line (C1)") << QByteArray("nel-\xc2\x85-.csv") << u"nel-\u0085-.csv"_s
                                        << u"nel-\\u0085-.csv"_s;
        QTest::newRow("CSI (C1)") << QByteArray("csi-\xc2\x9b"
                                                "2J.csv")
                                  << u"csi-\u009b2J.csv"_s << u"csi-\\u009b2J.csv"_s;
        QTest::newRow("line separator, isolate, Arabic letter mark")
            << QByteArray("\xe2\x80\xa8-\xe2\x81\xa6-\xd8\x9c.csv") << u"\u2028-\u2066-\u061c.csv"_s
            << u"\\u2028-\\u2066-\\u061c.csv"_s;
        QTest::newRow("escape, tab, return, DEL") << QByteArray("e\x1b[2Jt\tr\rd\x7f.csv")
                                                  << u"e\x1b[2Jt\tr\rd\x7f.csv"_s << u"e\\x1b[2Jt\\tr\\rd\\x7f.csv"_s;
        QTest::newRow("bytes that are no UTF-8") << QByteArray("raw-\xff\xfe-\xed\xa0\x80.csv")
                                                 << u"raw-"_s + QChar(0xDCFF) + QChar(0xDCFE) + u'-' + QChar(0xDCED) +
                                                        QChar(0xDCA0) + QChar(0xDC80) + u".csv"_s
                                                 << u"raw-\\xff\\xfe-\\xed\\xa0\\x80.csv"_s;
        // Characters that show nothing make one name look like another.
        QTest::newRow("zero width space, byte order mark")
            << QByteArray("zw\xe2\x80\x8b-\xef\xbb\xbf.csv") << u"zw\u200b-\ufeff.csv"_s << u"zw\\u200b-\\ufeff.csv"_s;
        // Format characters and default-ignorable code points show nothing either.
        QTest::newRow("word joiner, soft hyphen, joiners")
            << QByteArray("wj\xe2\x81\xa0-\xc2\xad-\xe2\x80\x8c-\xe2\x80\x8d.csv")
            << u"wj\u2060-\u00ad-\u200c-\u200d.csv"_s << u"wj\\u2060-\\u00ad-\\u200c-\\u200d.csv"_s;
        QTest::newRow("Mongolian vowel separator, Hangul filler, combining grapheme joiner")
            << QByteArray("mv\xe1\xa0\x8e-\xe3\x85\xa4-\xcd\x8f.csv") << u"mv\u180e-\u3164-\u034f.csv"_s
            << u"mv\\u180e-\\u3164-\\u034f.csv"_s;
        QTest::newRow("language tag") << QByteArray("tag\xf3\xa0\x80\x81.csv") << u"tag\U000E0001.csv"_s
                                      << u"tag\\U000e0001.csv"_s;
        // A Shift-JIS name from a Windows share reads as the program reads it, not as its bytes, and is marked: a
        // UTF-8 name of the same characters gives another line.
        QTest::newRow("Shift-JIS") << QByteArray("\x93\x60\x95\x5b.csv") << u"伝票.csv"_s << u"伝票.csv（Shift-JIS）"_s;
        QTest::newRow("UTF-8 of the same characters") << u"伝票.csv"_s.toUtf8() << u"伝票.csv"_s << u"伝票.csv"_s;
        QTest::newRow("Japanese, a backslash and an emoji stay")
            << QByteArray("受注\\伝票\xf0\x9f\x93\x84.csv") << u"受注\\伝票\U0001F4C4.csv"_s
            << u"受注\\伝票\U0001F4C4.csv"_s;
    }

    // File names from the drop folder reach the log and standard error as the program shows names: what could break
    // the line, move the cursor, turn the writing direction or show nothing is escaped, character by character (not
    // byte by byte), a name held in Shift-JIS is marked, and the rest stands as it is. The batch run's own line names
    // the file alike, by the place it is in now.
    void namesAreShownAsTheProgramShowsThem() {
        QFETCH(QByteArray, name);
        QFETCH(QString, decoded);
        QFETCH(QString, shown);
        QCOMPARE(platform::text::escapeControls(decoded, name), shown);
        // Qt cannot name a file whose name is no UTF-8, so the test's folder removes it only by its bytes.
        const auto removeRawNames = qScopeGuard([&] {
            for (const QString& folder : {drop_, own(u"failed"_s)})
                ::unlink((bytesOf(folder) + '/' + name).constData());
        });
        putRawFile(name, "no slip in this line\r\n");

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(drop_), QStringList());
        struct stat st;
        QVERIFY(::lstat((bytesOf(own(u"failed"_s)) + '/' + name).constData(), &st) == 0 && S_ISREG(st.st_mode));
        const QString line =
            shown + u": "_s + NoSlipNotPrinted + u"。今は "_s + own(u"failed/"_s) + shown + u" にあります"_s;
        QVERIFY2(log().contains(u' ' + line + u'\n'), qPrintable(log()));
        QVERIFY2(run.errors.contains(u'\n' + line + u'\n'), qPrintable(run.errors));
        const QString programLine = u"明細行が入力されていません。: "_s + own(u"failed/"_s) + shown + u'\n';
        QVERIFY2(log().contains(programLine), qPrintable(log()));
        QVERIFY2(run.errors.contains(programLine), qPrintable(run.errors));
        QVERIFY2(showsNothingRaw(readBytes(user_ + u"/quillory-nightly.log"_s)), qPrintable(log()));
        QVERIFY2(showsNothingRaw(run.rawErrors), qPrintable(run.errors));
        checkLogOfARun(1);
    }

    void longNameFiledEveryNight_data() {
        QTest::addColumn<QByteArray>("name"); // of 255 bytes, the most a folder entry holds
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("folder");    // where each night files it
        QTest::addColumn<QStringList>("filed"); // the names of the three nights
        const QByteArray good = readBytes(samples() + u"data/sample-slips.csv"_s);
        const QByteArray bad = "no slip in this line\r\n";
        const QString ascii = QString(251, u'x');
        QTest::newRow("printed") << QByteArray(251, 'x') + ".csv" << good << u"done"_s
                                 << QStringList{ascii + u".csv"_s, QString(249, u'x') + u".1.csv"_s,
                                                QString(249, u'x') + u".2.csv"_s};
        const QString japanese = u"a"_s + QString(83, u'伝');
        QTest::newRow("printed, cut at a whole character")
            << (japanese + u"b.csv"_s).toUtf8() << good << u"done"_s
            << QStringList{japanese + u"b.csv"_s, japanese.chopped(1) + u".1.csv"_s, japanese.chopped(1) + u".2.csv"_s};
        QTest::newRow("not printed") << QByteArray(251, 'x') + ".csv" << bad << u"failed"_s
                                     << QStringList{ascii + u".csv"_s, QString(249, u'x') + u".1.csv"_s,
                                                    QString(249, u'x') + u".2.csv"_s};
    }

    // A name of 255 bytes sent on three nights: each night's file is filed, the second and third under the name cut
    // before the number, as the program's numbered names do not fit; its line says where, the night ends as the batch
    // run did, and no later run finds anything left behind.
    void longNameFiledEveryNight() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, folder);
        QFETCH(QStringList, filed);
        QCOMPARE(name.size(), 255);
        const QString decoded = QString::fromUtf8(name);
        const int status = folder == u"done"_s ? 0 : 1;
        const QString said = status == 0 ? u": 印刷しました。今は "_s : u": "_s + NoSlipNotPrinted + u"。今は "_s;
        for (int night = 0; night < filed.size(); ++night) {
            putFile(decoded, bytes);
            const Outcome run = runScript();
            QCOMPARE(run.status, status);
            QVERIFY2(!run.errors.contains(u"移せません"_s), qPrintable(run.errors));
            QCOMPARE(namesIn(drop_), QStringList());
            QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
            QStringList names = filed.mid(0, night + 1);
            names.sort();
            QCOMPARE(namesIn(own(folder)), names);
            QCOMPARE(readBytes(own(folder) + u'/' + filed[night]), bytes);
            QVERIFY2(log().contains(u' ' + decoded + said + own(folder) + u'/' + filed[night] + u" にあります\n"_s),
                     qPrintable(log()));
            checkLogOfARun(status);
        }
        const Outcome after = runScript();
        QCOMPARE(after.status, 0);
        QCOMPARE(after.errors, QString());
        if (status == 0)
            QCOMPARE(pdfs().size(), 3 * filed.size());
    }

    // Every numbered name is taken (the same name on 10,000 nights): the file gets a unique name, keeps its ending, and
    // the night goes on.
    void everyNumberedNameTakenGetsAUniqueName() {
        QVERIFY(QDir().mkpath(own(u"done"_s)));
        QStringList taken{u"orders.csv"_s};
        for (int n = 1; n <= 9999; ++n)
            taken << u"orders.%1.csv"_s.arg(n);
        for (const QString& before : taken)
            writeBytes(own(u"done/"_s) + before, "printed on another night");
        QVERIFY(giveTree(user_, clerk_, clerkGroup_));
        for (const QString& folder : {user_ + u"/quillory-nightly"_s, own(u"done"_s)})
            QVERIFY(::chmod(bytesOf(folder).constData(), 0700) == 0);
        putSample(u"orders.csv"_s);
        putSample(u"next.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 0);
        QCOMPARE(namesIn(drop_), QStringList());
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        QStringList names = namesIn(own(u"done"_s));
        QVERIFY(names.removeOne(u"next.csv"_s));
        for (const QString& before : taken)
            QVERIFY(names.removeOne(before));
        QCOMPARE(names.size(), 1);
        QVERIFY2(QRegularExpression(u"^orders\\.[0-9a-f]{16}\\.csv$"_s).match(names[0]).hasMatch(),
                 qPrintable(names[0]));
        QCOMPARE(readBytes(own(u"done/"_s) + names[0]), readBytes(samples() + u"data/sample-slips.csv"_s));
        QVERIFY2(
            log().contains(u" orders.csv: 印刷しました。今は "_s + own(u"done/"_s) + names[0] + u" にあります\n"_s),
            qPrintable(log()));
        QVERIFY2(log().contains(u" next.csv: 印刷しました。今は "_s + own(u"done/next.csv"_s)), qPrintable(log()));
        checkLogOfARun(0);
    }

    void helperThatDoesNotRunRefuses_data() {
        QTest::addColumn<QString>("helper"); // the helper beside the script (%1: the installed one); none when null
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // {home}: the clerk's home, {slot}: the file in the run's folder, {done}
        const QString none =
            u"quillory-nightly-helper がスクリプトの横で動きません（インストールし直してください）。何も移動していません"_s;
        QTest::newRow("missing") << QString() << 2 << none;
        QTest::newRow("failing") << u"exit 1"_s << 2 << none;
        QTest::newRow("killed") << u"kill -KILL $$"_s << 2 << none;
        QTest::newRow("showing nothing") << u"[ \"$1\" != shown ] || exit 1\nexec '%1' \"$@\""_s << 2 << none;
        // The helper's own words go into the line that needed it.
        QTest::newRow("its trust walk failing")
            << u"[ \"$1\" != trust ] || { echo 'the walk fell over' >&2; exit 1; }\nexec '%1' \"$@\""_s << 2
            << u"LOG のフォルダ {home} を調べられません（quillory-nightly-helper trust がステータス 1 で終わりました: "
               u"the "
               "walk fell over）。何も移動していません"_s;
        QTest::newRow("its folders failing") << u"[ \"$1\" != folder ] || exit 3\nexec '%1' \"$@\""_s << 2
                                             << u"DONE のフォルダ {home}/quillory-nightly/done "
                                                u"を調べられません（quillory-nightly-helper folder がステータス 3 "
                                                "で終わりました）。何も移動していません"_s;
        // A file printed whole, but not filed: said so, with the helper's words, every night.
        QTest::newRow("its moves failing")
            << u"[ \"$1\" != move ] || { echo 'out of names' >&2; exit 1; }\nexec '%1' \"$@\""_s << 1
            << u"{slot}: 印刷しました。フォルダに移していません: {done} に移せませんでした（quillory-nightly-helper "
               u"move が"
               "ステータス 1 で終わりました: out of names）"_s;
        QTest::newRow("its statuses failing")
            << u"[ \"$1\" != status ] || exit 5\nexec '%1' \"$@\""_s << 1
            << u"{slot}: quillory がステータス 0 で終わりました（その意味は分かりません）。フォルダに移していません: "
               "quillory-nightly-helper status がステータス 5 で終わりました"_s;
        // An answer it does not understand files nothing: no guess sends a printed file back to the drop folder.
        QTest::newRow("its statuses unclear")
            << u"[ \"$1\" != status ] || { echo 'somewhere 0 log 何か'; exit 0; }\nexec '%1' \"$@\""_s << 1
            << u"{slot}: quillory がステータス 0 で終わりました（その意味は分かりません）。フォルダに移していません: "
               "quillory-nightly-helper status の答えが分かりません: somewhere 0 log 何か"_s;
    }

    // The script's names, escaping, words, trust walk, folders and moves come from the program's helper beside it:
    // where it is missing or fails, the check that cannot run refuses, and the helper's words are in the line. Without
    // it, nothing is moved; a move it cannot make leaves the printed file where every later run says what became of it
    // and never prints it again.
    void helperThatDoesNotRunRefuses() {
        QFETCH(QString, helper);
        QFETCH(int, status);
        QFETCH(QString, said);
        useHelper(helper);
        putSample(u"orders.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, status);
        const QString slot =
            QRegularExpression::escape(own(u"printing/"_s)) + u"[0-9]{8}-[0-9]{6}-[0-9]+/orders\\.csv"_s;
        const QString line =
            QRegularExpression::escape(said)
                .replace(QRegularExpression::escape(u"{home}"_s), QRegularExpression::escape(user_))
                .replace(QRegularExpression::escape(u"{slot}"_s), slot)
                .replace(QRegularExpression::escape(u"{done}"_s), QRegularExpression::escape(own(u"done"_s)));
        QVERIFY2(QRegularExpression(u"(^|\n)"_s + line + u'\n').match(run.errors).hasMatch(), qPrintable(run.errors));
        QCOMPARE(namesIn(own(u"done"_s)), QStringList());
        if (status == 2) {
            QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
            QCOMPARE(pdfs(), QStringList());
            QCOMPARE(filesBelow(user_ + u"/quillory-nightly"_s), QStringList());
            return;
        }
        QVERIFY2(QRegularExpression(u"(^|\n)[-0-9: ]{20}"_s + line + u'\n').match(log()).hasMatch(), qPrintable(log()));
        // Printed, then kept in the run's own folder: every later run says what became of it, and never prints it
        // again.
        checkSampleSlipsPrinted();
        QCOMPARE(filesBelow(own(u"printing"_s)).filter(QRegularExpression(u"/orders\\.csv$"_s)).size(), 1);
        script_ = installed_;
        for (int night = 0; night < 2; ++night) {
            const Outcome later = runScript();
            QCOMPARE(later.status, 1);
            QVERIFY2(QRegularExpression(u"(^|\n)"_s + line + u'\n').match(later.errors).hasMatch(),
                     qPrintable(later.errors));
            QVERIFY2(!later.errors.contains(u"終わらなかった実行"_s), qPrintable(later.errors));
            checkEndedCounts(0, 0, 0, 0, 1);
        }
        QCOMPARE(pdfs().size(), 3);
    }

    // The helper ended after its rename, before it said where the file went: the line says where it is (the done
    // folder, under the name the helper gave it), not the empty folder of the run, and no later night names it.
    void helperKilledAfterItsRename() {
        useHelper(uR"([ "$1" = move ] || exec '%1' "$@"
'%1' "$@" >/dev/null
kill -KILL $$)"_s);
        QVERIFY(QDir().mkpath(own(u"done"_s)));
        writeBytes(own(u"done/orders.csv"_s), "printed on another night");
        QVERIFY(giveTree(user_, clerk_, clerkGroup_));
        for (const QString& folder : {user_ + u"/quillory-nightly"_s, own(u"done"_s)})
            QVERIFY(::chmod(bytesOf(folder).constData(), 0700) == 0);
        putSample(u"orders.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(own(u"done"_s)), (QStringList{u"orders.1.csv"_s, u"orders.csv"_s}));
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        checkSampleSlipsPrinted();
        const QString said = u"orders.csv: 印刷しました。今は "_s + own(u"done/orders.1.csv"_s) +
                             u" にあります（quillory-nightly-helper move がステータス 137 で終わりました）"_s;
        QVERIFY2(run.errors.contains(said + u'\n'), qPrintable(run.errors));
        QVERIFY2(log().contains(said + u'\n'), qPrintable(log()));
        QVERIFY2(!log().contains(u"/printing/"_s), qPrintable(log()));
        checkEndedCounts(1, 0, 0, 0, 0);

        script_ = installed_;
        const Outcome later = runScript();
        QCOMPARE(later.status, 0);
        QCOMPARE(later.errors, QString());
        QCOMPARE(pdfs().size(), 3);
    }

    void killedWhileFilingIsSaidLater_data() {
        QTest::addColumn<QString>("step"); // the helper's "$1:$2" at which the night stops; "sync": the record's sync
        QTest::addColumn<bool>("afterIt"); // the helper's step done first
        QTest::addColumn<bool>("printed"); // the sample, or a file of no slip (not printed in whole)
        QTest::addColumn<QString>("said"); // what the next night says of it ({slot}: its place in the printing folder)
        QTest::addColumn<bool>("sayingKilled"); // the next night is killed after saying it, before its record goes
        const QString left =
            u"{slot}: 終わらなかった実行が残したファイルです。一部を印刷したかもしれないので、もう印刷しません"_s;
        const QString recovered = u"orders.csv: %1。今は %2 にあります（前の実行は、この行を書く前に終わりました）"_s;
        QTest::newRow("on the status question") << u"status:*"_s << false << true << left << false;
        QTest::newRow("writing the record") << u"sync"_s << false << true << left << false;
        QTest::newRow("on the move, before its rename")
            << u"move:*"_s << false << true << u"{slot}: 印刷しました。{done} に移す前に実行が終わりました"_s << false;
        QTest::newRow("just after the move answered")
            << u"move:*"_s << true << true << recovered.arg(u"印刷しました"_s, u"{done}/orders.csv"_s) << false;
        QTest::newRow("just after the move answered, the next night killed after saying it")
            << u"move:*"_s << true << true << recovered.arg(u"印刷しました"_s, u"{done}/orders.csv"_s) << true;
        QTest::newRow("just after the move answered, not printed in whole")
            << u"move:*"_s << true << false << recovered.arg(NoSlipNotPrinted, u"{failed}/orders.csv"_s) << false;
        QTest::newRow("showing the place it went")
            << u"shown:*/failed/*"_s << false << false << recovered.arg(NoSlipNotPrinted, u"{failed}/orders.csv"_s)
            << false;
    }

    // The night killed (SIGKILL: no trap runs, no line is written) at each step of filing a file whose batch run has
    // ended: on the helper's status question, while its record is written, on the helper's move before and just after
    // its rename, on the helper's showing of the place the file went. The next night says what became of the file,
    // from the record made before the move: where it is now (a file printed in whole in the log, one that was not on
    // standard error as well), or that it is left in the printing folder, printed never again, and under it the batch
    // run's own lines, which name the slips and why, as the night that was killed would have said them; it sweeps the
    // record's temporary; and a night after that says nothing more of a file that was filed, unless the night that said
    // it was killed before its record went.
    void killedWhileFilingIsSaidLater() {
        QFETCH(QString, step);
        QFETCH(bool, afterIt);
        QFETCH(bool, printed);
        QFETCH(QString, said);
        QFETCH(bool, sayingKilled);
        const QString stopped = user_ + u"/stopped"_s;
        extra_.insert(u"NIGHT_STOPPED"_s, stopped);
        const QString stop = u"echo $$ >>\"$NIGHT_STOPPED\"\n    exec sleep 600"_s;
        if (step == u"sync") {
            useHelper(uR"(exec '%1' "$@")"_s);
            const QString bin = QFileInfo(drop_).path() + u"/sync-bin"_s;
            QVERIFY(QDir().mkpath(bin));
            const QString sync = QStandardPaths::findExecutable(u"sync"_s);
            QVERIFY(!sync.isEmpty());
            writeBytes(bin + u"/sync"_s, (u"#!/bin/sh\ncase $2 in\n*/.filing-*.new)\n    "_s + stop +
                                          u"\n    ;;\nesac\nexec '"_s + sync + u"' \"$@\"\n"_s)
                                             .toUtf8());
            QVERIFY(::chmod(bytesOf(bin + u"/sync"_s).constData(), 0755) == 0);
            extra_.insert(u"PATH"_s, bin + u':' + qEnvironmentVariable("PATH"));
        } else {
            useHelper(u"case \"$1:$2\" in\n"_s + step + u")\n    "_s +
                      (afterIt ? u"'%1' \"$@\" || exit\n    "_s : QString()) + stop +
                      u"\n    ;;\nesac\nexec '%1' \"$@\""_s);
        }
        if (printed)
            putSample(u"orders.csv"_s);
        else
            putFile(u"orders.csv"_s, "no slip in this line\r\n");

        // A night started and killed once it reaches its step (a night that ends first never reached it): the night
        // and the processes stopped at the step, only they, by their ids (never a group).
        const auto killedAtTheStep = [&]() -> QString {
            QFile::remove(stopped);
            const auto stoppedIds = [&] {
                QFile file(stopped);
                return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
            };
            QProcess night;
            startScript(night);
            QDeadlineTimer deadline(300000);
            while (stoppedIds().isEmpty() && night.state() != QProcess::NotRunning && !deadline.hasExpired())
                QTest::qWait(100);
            if (stoppedIds().isEmpty()) {
                night.kill();
                night.waitForFinished();
                return u"the night did not stop at the step"_s;
            }
            const auto killOne = [](qint64 pid) { return pid > 1 && ::kill(pid_t(pid), SIGKILL) == 0; };
            bool killed = killOne(night.processId());
            for (const QByteArray& helper : stoppedIds().split('\n'))
                killed = killOne(helper.trimmed().toLongLong()) && killed;
            return killed && night.waitForFinished(60000) ? QString() : u"the night was not killed"_s;
        };
        const QString stoppedAt = killedAtTheStep();
        QVERIFY2(stoppedAt.isEmpty(), qPrintable(stoppedAt));
        QVERIFY2(!log().contains(u"orders.csv"_s), qPrintable(log()));
        const qsizetype pdfsOfTheNight = pdfs().size();
        QCOMPARE(pdfsOfTheNight, printed ? 3 : 0);

        script_ = installed_;
        extra_.remove(u"PATH"_s);
        const QString slot =
            QRegularExpression::escape(own(u"printing/"_s)) + u"[0-9]{8}-[0-9]{6}-[0-9]+/orders\\.csv"_s;
        const QString line =
            QRegularExpression::escape(said)
                .replace(QRegularExpression::escape(u"{slot}"_s), slot)
                .replace(QRegularExpression::escape(u"{done}"_s), QRegularExpression::escape(own(u"done"_s)))
                .replace(QRegularExpression::escape(u"{failed}"_s), QRegularExpression::escape(own(u"failed"_s)));
        const QRegularExpression logged(u"(^|\n)[-0-9: ]{20}"_s + line + u'\n');
        const QRegularExpression told(u"(^|\n)"_s + line + u'\n');
        const bool filed = !said.contains(u"{slot}"_s);
        if (sayingKilled) {
            // The next night stops on removing the record, once it has said the file: the record stays, and the night
            // after it says the file once more.
            const QString bin = QFileInfo(drop_).path() + u"/rm-bin"_s;
            QVERIFY(QDir().mkpath(bin));
            const QString rm = QStandardPaths::findExecutable(u"rm"_s);
            QVERIFY(!rm.isEmpty());
            writeBytes(bin + u"/rm"_s,
                       (u"#!/bin/sh\nfor name; do\n    case $name in\n    */.filing-*.new) ;;\n"_s +
                        u"    */.filing-*)\n        "_s + QString(stop).replace(u"\n    "_s, u"\n        "_s) +
                        u"\n        ;;\n    esac\ndone\nexec '"_s + rm + u"' \"$@\"\n"_s)
                           .toUtf8());
            QVERIFY(::chmod(bytesOf(bin + u"/rm"_s).constData(), 0755) == 0);
            extra_.insert(u"PATH"_s, bin + u':' + qEnvironmentVariable("PATH"));
            const QString sayingStopped = killedAtTheStep();
            QVERIFY2(sayingStopped.isEmpty(), qPrintable(sayingStopped));
            extra_.remove(u"PATH"_s);
            QCOMPARE(log().count(logged), 1);
        }
        const Outcome later = runScript();
        QVERIFY2(logged.match(log()).hasMatch(), qPrintable(log()));
        if (filed && printed) {
            // Printed in whole: the log says it; nobody needs to be told.
            QCOMPARE(later.status, 0);
            QCOMPARE(later.errors, QString());
            QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        } else {
            QCOMPARE(later.status, 1);
            QVERIFY2(told.match(later.errors).hasMatch(), qPrintable(later.errors));
        }
        // The batch run's line of the file not printed, which its record kept, under the file's line: naming the file
        // where it is now.
        if (filed && !printed) {
            const QString runLine =
                u"1 件目の伝票は読み込みません。明細行が入力されていません。: "_s + own(u"failed/orders.csv"_s) + u'\n';
            for (const QString& text : {log(), later.errors})
                QVERIFY2(text.indexOf(runLine) > text.indexOf(QRegularExpression(line)), qPrintable(text));
        }
        if (!filed)
            QCOMPARE(filesBelow(own(u"printing"_s)).filter(QRegularExpression(u"/orders\\.csv$"_s)).size(), 1);
        else
            QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        QCOMPARE(filesBelow(own(u"printing"_s)).filter(u".new"_s), QStringList());
        QCOMPARE(pdfs().size(), pdfsOfTheNight);

        // Said once: the record goes once its line is written.
        const Outcome third = runScript();
        QCOMPARE(third.status, filed ? 0 : 1);
        if (filed) {
            QCOMPARE(third.errors, QString());
            QCOMPARE(log().count(QRegularExpression(line)), sayingKilled ? 2 : 1);
        }
        QCOMPARE(pdfs().size(), pdfsOfTheNight);
    }

    // Where the helper fails to show a name, the line holds the name byte by byte (nothing of it raw, nothing of it
    // lost), never a stand-in, and the next line says that the helper failed, with its words.
    void failingShownLeavesNoPlaceholder() {
        useHelper(uR"(case $1 in
shown | text)
    for argument; do
        case $argument in *bad*) echo 'no memory' >&2; exit 9 ;; esac
    done
    ;;
esac
exec '%1' "$@")"_s);
        putFile(u"bad\n.csv"_s, "no slip in this line\r\n");

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"bad\n.csv"_s});
        QVERIFY2(!log().contains(u"did not show"_s) && !log().contains(u"(a name"_s), qPrintable(log()));
        QVERIFY2(showsNothingRaw(readBytes(user_ + u"/quillory-nightly.log"_s)), qPrintable(log()));
        const auto bytesShown = [](const QByteArray& text) {
            QString out;
            for (const char c : text)
                out += u"\\x"_s + QString::number(uchar(c), 16).rightJustified(2, u'0');
            return out;
        };
        // The file's line: the names byte by byte, where the helper gave no line for them.
        const QString line = u"quillory-nightly-helper text filed がステータス 9 で終わりました（no memory）: "_s +
                             bytesShown("bad\n.csv") + u' ' + bytesShown(NoSlipNotPrinted.toUtf8()) + u' ' +
                             bytesShown(bytesOf(own(u"failed/bad\n.csv"_s)));
        QVERIFY2(log().contains(line + u'\n'), qPrintable(log()));
        QVERIFY2(run.errors.contains(line + u'\n'), qPrintable(run.errors));
        const QString why = u"quillory-nightly-helper shown がステータス 9 で終わったため、名前をバイトごとに \\xNN で"
                            "書きました: no memory"_s;
        QVERIFY2(log().contains(why), qPrintable(log()));
        QVERIFY2(run.errors.contains(why), qPrintable(run.errors));
        checkLogOfARun(1);
    }

    // What a batch run's status means, and so where its file goes, is the helper's to say, not the script's: a helper
    // that gave status 0 another meaning has the file filed by it, in its words.
    void statusMeaningComesFromTheHelper() {
        useHelper(uR"(case $1:$2 in status:0) echo 'failed 0 tell 見なし不良' ; exit 0 ;; esac
exec '%1' "$@")"_s);
        putSample(u"orders.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"orders.csv"_s});
        const QString said = u"orders.csv: 見なし不良。今は "_s + own(u"failed/orders.csv"_s) + u" にあります"_s;
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        checkEndedCounts(0, 1, 0, 0, 0);
    }

    // The batch run's own message names a file as the night does: every character of the rule escaped, a Shift-JIS
    // name marked.
    void batchRunMessageShowsNamesAlike_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("invisible characters")
            << QByteArray(
                   "x\xe2\x81\xa0\xc2\xad\xe2\x80\x8c\xe2\x80\x8d\xe1\xa0\x8e\xe3\x85\xa4\xcd\x8f\xf3\xa0\x80\x81.csv")
            << u"x\\u2060\\u00ad\\u200c\\u200d\\u180e\\u3164\\u034f\\U000e0001.csv"_s;
        QTest::newRow("Shift-JIS") << QByteArray("\x93\x60\x95\x5b.csv") << u"伝票.csv（Shift-JIS）"_s;
        QTest::newRow("UTF-8 of the same characters") << u"伝票.csv"_s.toUtf8() << u"伝票.csv"_s;
    }

    void batchRunMessageShowsNamesAlike() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        const auto removeRawNames = qScopeGuard([&] { ::unlink((bytesOf(drop_) + '/' + name).constData()); });
        putRawFile(name, "no slip in this line\r\n");
        // The name as its bytes, through the environment and the shell: Qt would pass an argument as text.
        qputenv("NIGHTLY_DATA_FILE", bytesOf(drop_) + '/' + name);
        const auto unset = qScopeGuard([] { qunsetenv("NIGHTLY_DATA_FILE"); });
        QProcess program;
        program.setProcessEnvironment(environment());
        const QStringList command =
            asClerk({u"/bin/sh"_s, u"-c"_s, u"exec \"$0\" \"/F:$1\" \"/D:$NIGHTLY_DATA_FILE\""_s,
                     prefix_ + u"/quillory"_s, home_ + u"/orders.DLF"_s});
        program.start(command.first(), command.mid(1));
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitCode(), 1);
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(showsNothingRaw(errors), errors.constData());
        QVERIFY2(QString::fromUtf8(errors).contains(u"明細行が入力されていません。: "_s + drop_ + u'/' + shown + u'\n'),
                 errors.constData());
    }
};

QTEST_GUILESS_MAIN(TestNightlyFiling)
#include "test_nightly_filing.moc"
