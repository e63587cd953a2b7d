// "cmake --install build --prefix <folder>" makes a complete program folder: the program, which holds its own code,
// stripped, the blank forms with their list, the help page, Version.INI and the data layout editor's sample files,
// each byte-identical to what the build holds, the nightly script's helper and the back-up and restore commands,
// stripped, and the sample's data layout with the data file it reads; under bin/ the commands quillory,
// quillory-nightly, quillory-backup and quillory-restore; under share/ the desktop's menu entry, its icon, the manual
// pages with the prefix filled in, and the README with the guides it names. The installed program takes that folder as
// its program folder, also when it is started through bin/, and the menu entry starts it in the clerk's own.
#include "common/first_run.h"
#include "layouteditor/sample_files.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString source(const QString& path) {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../../") + path);
}

struct Ran {
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

Ran run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Ran r;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.status = process.exitCode();
    r.output = process.readAllStandardOutput();
    r.errors = process.readAllStandardError();
    return r;
}

// Makes ja_JP.UTF-8 usable for the programs run with `environment`: the machine's own where it has generated it,
// else one made from the locale sources (the locales package) into a folder of the test's own (LOCPATH).
bool japaneseLocale(QProcessEnvironment& environment) {
    const Ran listed = run(u"locale"_s, {u"-a"_s});
    const QString locales = QString::fromUtf8(listed.output).toLower();
    if (locales.split(u'\n').contains(u"ja_jp.utf8"_s))
        return true;
    static QTemporaryDir made;
    const QString folder = made.filePath(u"ja_JP.UTF-8"_s);
    if (!QFileInfo::exists(folder)) {
        const Ran defined = run(u"localedef"_s, {u"-i"_s, u"ja_JP"_s, u"-f"_s, u"UTF-8"_s, folder});
        if (defined.status != 0 || !QFileInfo::exists(folder)) {
            qWarning("localedef could not make ja_JP.UTF-8 (scripts/install-deps --tests installs locales): %s",
                     defined.errors.constData());
            return false;
        }
    }
    environment.insert(u"LOCPATH"_s, made.path());
    return true;
}

// The keys of a desktop entry's [Desktop Entry] group, values unescaped as the entry's string rules say.
QMap<QString, QString> desktopEntry(const QString& path) {
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(bytesOf(path)).split(u'\n')) {
        if (line.startsWith(u'['))
            inGroup = line == u"[Desktop Entry]";
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals <= 0 || line.startsWith(u'#'))
            continue;
        QString value;
        const QString raw = line.mid(equals + 1);
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == u'\\' && i + 1 < raw.size()) {
                const QChar c = raw[++i];
                value += c == u's' ? u' ' : c == u'n' ? u'\n' : c == u't' ? u'\t' : c == u'r' ? u'\r' : c;
            } else {
                value += raw[i];
            }
        }
        keys.insert(line.left(equals).trimmed(), value);
    }
    return keys;
}

// An Exec value as a desktop starts it: arguments split at blanks, a quoted argument taken whole with its
// backslash escapes undone, "%%" a percent sign.
QStringList execArguments(const QString& exec) {
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size())
                current += exec[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == u' ') {
            if (any)
                arguments << current;
            current.clear();
            any = false;
        } else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
            current += c;
            ++i;
            any = true;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        arguments << current;
    return arguments;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    // A prefix about as long as an office's (/opt/quillory), whatever the temporary folder: the manual pages name the
    // installed files by their paths, and a path wider than a page's line cannot be set without a warning.
    QTemporaryDir prefix_{u"/tmp/quillory-install-XXXXXX"_s};

    QString installed(const QString& path) const { return prefix_.filePath(path); }

    // man reading the installed pages only, in `locale`, 100 columns wide, its words whole (no hyphen at a line's end).
    QProcessEnvironment manEnvironment(const QString& locale) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"MANPATH"_s, installed(u"share/man"_s));
        environment.insert(u"MANWIDTH"_s, u"100"_s);
        environment.insert(u"MANROFFOPT"_s, u"-rHY=0"_s);
        environment.remove(u"MAN_KEEP_FORMATTING"_s);
        environment.remove(u"LANGUAGE"_s);
        environment.insert(u"LC_ALL"_s, locale);
        return environment;
    }

private slots:
    void initTestCase() {
        QVERIFY(prefix_.isValid());
        const Ran install = run(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                                {u"--install"_s, QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix_.path()});
        QVERIFY2(install.status == 0, install.errors.constData());
    }

    // The files an install puts beside the program and under share/, each as the sources hold it, readable by every
    // clerk and writable by none.
    void installedFiles_data() {
        QTest::addColumn<QString>("path");   // under the prefix
        QTest::addColumn<QString>("source"); // in the sources
        QTest::newRow("sample layout") << u"samples/e-format.DLF"_s << u"samples/e-format.DLF"_s;
        QTest::newRow("sample data") << u"samples/data/sample-slips.csv"_s << u"samples/data/sample-slips.csv"_s;
        QTest::newRow("icon") << u"share/icons/hicolor/scalable/apps/quillory.svg"_s
                              << u"src/app/install/quillory.svg"_s;
        QTest::newRow("manual page") << u"share/man/man1/quillory.1"_s << u"src/app/install/quillory.1"_s;
        QTest::newRow("nightly script's manual page")
            << u"share/man/man1/quillory-nightly.1"_s << u"src/app/quillory-nightly.1"_s;
        QTest::newRow("back-up's manual page")
            << u"share/man/man1/quillory-backup.1"_s << u"src/app/quillory-backup.1"_s;
        QTest::newRow("restore's manual page")
            << u"share/man/man1/quillory-restore.1"_s << u"src/app/quillory-restore.1"_s;
        for (const QString& document : {u"README.md"_s, u"DEVELOPMENT.md"_s, u"docs/office.md"_s, u"docs/reading.md"_s,
                                        u"docs/shared-machine.md"_s}) {
            QTest::newRow(qPrintable(document)) << u"share/doc/quillory/"_s + document << document;
        }
    }
    void installedFiles() {
        QFETCH(QString, path);
        QFETCH(QString, source);
        QVERIFY2(QFileInfo::exists(installed(path)), qPrintable(path));
        // A manual page names the installed files by their paths: the install fills in its prefix.
        QCOMPARE(bytesOf(installed(path)), bytesOf(::source(source)).replace("@PREFIX@", prefix_.path().toUtf8()));
        const QFileInfo info(installed(path));
        QVERIFY(info.permissions().testFlag(QFileDevice::ReadOther));
        QVERIFY(!info.permissions().testFlag(QFileDevice::WriteOther));
        QVERIFY(!info.permissions().testFlag(QFileDevice::WriteGroup));
    }

    void programIsStripped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("output"); // how its output begins
        QTest::addColumn<int>("lines");
        // The version, and the build on a line of its own.
        QTest::newRow("the program") << u"quillory"_s << QStringList{u"--version"_s}
                                     << u"Quillory 3.1.0\nビルド: "_s.toUtf8() << 2;
        // Beside the program and the nightly script that runs it, not on the search path.
        QTest::newRow("the nightly script's helper")
            << u"quillory-nightly-helper"_s << QStringList{u"shown"_s, u"a\u200bb"_s} << QByteArray("a\\u200bb\n") << 1;
        QTest::newRow("the back-up")
            << u"quillory-backup"_s << QStringList{u"--help"_s}
            << u"使い方: quillory-backup [--shared]\n"
               u"  事務員のデータ（~/quillory、バッチファイル、夜間印刷のフォルダとログ、ドロップフォルダ、crontab "
               u"の写し、"
               u"systemd のユニット）を ~/quillory-<日付>.tgz にバックアップします。\n"
               u"  --shared  QUILLORY_HOME の共有のプログラムフォルダを ~/quillory-shared-<日付>.tgz "
               u"にバックアップします。\n"
               u"  うまくいったときは何も出力しません（端末では一行）。作らなかったときはステータス 1 で終わります。\n"_s
                   .toUtf8()
            << 4;
        QTest::newRow("the restore")
            << u"quillory-restore"_s << QStringList{u"--help"_s}
            << u"使い方: quillory-restore [--shared] [--mail-to アドレス] アーカイブ\n"
               u"  quillory-backup のアーカイブ（- は標準入力）をホームフォルダにリストアし、crontab を戻します。\n"
               u"  --shared   共有のプログラムフォルダのアーカイブを QUILLORY_HOME にリストアします。\n"
               u"  --mail-to  crontab の MAILTO の行をこのアドレスにします（既定はログイン名）。\n"
               u"  リストアできなかったときはステータス 1 で終わります。\n"_s.toUtf8()
            << 5;
    }

    // The program, the nightly script's helper and the back-up and restore commands carry no debugging information and
    // no symbol table (the build keeps them), are the clerks' to run but not to change, and still run: each holds the
    // program's code it runs, and loads no library of the program's own, neither one the install would have to carry
    // nor one of the build.
    void programIsStripped() {
        QFETCH(QString, name);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, output);
        QFETCH(int, lines);
        const QString program = installed(name);
        QVERIFY(QFileInfo(program).isExecutable());
        const QFileInfo info(program);
        QVERIFY(info.permissions().testFlag(QFileDevice::ExeOther));
        QVERIFY(!info.permissions().testFlag(QFileDevice::WriteOther));
        QVERIFY(!info.permissions().testFlag(QFileDevice::WriteGroup));
        const Ran sections = run(u"readelf"_s, {u"--section-headers"_s, u"--wide"_s, program});
        QVERIFY2(sections.status == 0, sections.errors.constData());
        QVERIFY2(sections.output.contains(".text"), qPrintable(program));
        QVERIFY2(!sections.output.contains(".debug_"), qPrintable(u"debugging sections are installed: "_s + program));
        QVERIFY2(!sections.output.contains(".symtab"), qPrintable(u"the symbol table is installed: "_s + program));
        QVERIFY(QFileInfo(program).size() < QFileInfo(QStringLiteral(QUILLORY_BUILD_DIR "/") + name).size());
        const Ran loaded = run(u"ldd"_s, {program});
        QVERIFY2(loaded.status == 0, (loaded.output + loaded.errors).constData());
        QVERIFY2(!loaded.output.contains("libquillory_") && !loaded.output.contains("not found"),
                 loaded.output.constData());
        QVERIFY(!QFileInfo::exists(installed(u"lib"_s)));
        const Ran ran = run(program, arguments);
        QCOMPARE(ran.status, 0);
        QVERIFY2(ran.output.startsWith(output) && ran.output.endsWith('\n') && ran.output.count('\n') == lines,
                 ran.output.constData());
    }

    // The commands in bin/, which a profile file puts on every user's search path: links to the files beside the
    // program. Started by name through the search path, the program answers --help and --version; the nightly script
    // answers --help with its usage and refuses an argument it does not know with status 2, naming it as the program
    // names it, and neither touches the drop folder.
    void commandsOnTheSearchPath() {
        for (const char* name : {"quillory", "quillory-nightly", "quillory-backup", "quillory-restore"}) {
            const QFileInfo command(installed(u"bin/"_s + QString::fromLatin1(name)));
            QVERIFY2(command.isSymLink(), name);
            QCOMPARE(command.symLinkTarget(), installed(QString::fromLatin1(name)));
            QVERIFY(command.isExecutable());
        }
        QTemporaryDir user;
        QVERIFY(user.isValid());
        const QString drop = user.filePath(u"drop"_s);
        QVERIFY(QDir().mkpath(drop));
        QFile waiting(drop + u"/orders.csv"_s);
        QVERIFY(waiting.open(QIODevice::WriteOnly) && waiting.write("a waiting file\r\n") > 0);
        waiting.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PATH"_s, installed(u"bin"_s) + u':' + environment.value(u"PATH"_s));
        environment.insert(u"HOME"_s, user.path());
        environment.insert(u"DROP"_s, drop);
        environment.remove(u"QUILLORY_HOME"_s);
        environment.remove(u"DISPLAY"_s);
        const auto sh = [&](const QString& command) { return run(u"/bin/sh"_s, {u"-c"_s, command}, environment); };

        const Ran help = sh(u"quillory --help"_s);
        QCOMPARE(help.status, 0);
        QVERIFY2(help.output.contains("quillory /F:"), help.output.constData());
        const Ran version = sh(u"quillory --version"_s);
        QCOMPARE(version.status, 0);
        QVERIFY2(version.output.startsWith(u"Quillory 3.1.0\nビルド: "_s.toUtf8()), version.output.constData());

        const Ran usage = sh(u"quillory-nightly --help"_s);
        QVERIFY2(usage.status == 0, (usage.output + usage.errors).constData());
        QVERIFY2(usage.output.contains("quillory-nightly"), usage.output.constData());
        QVERIFY2(usage.errors.isEmpty(), usage.errors.constData());
        // The argument named as the program shows names: the script finds its helper through the link.
        const Ran refused = sh(u"quillory-nightly \"$(printf '%s\\342\\200\\213' --no-such-option)\""_s);
        QVERIFY2(refused.status == 2, (refused.output + refused.errors).constData());
        QVERIFY2(refused.errors.startsWith(u"quillory-nightly: 知らない引数です: --no-such-option\\u200b\n"_s.toUtf8()),
                 refused.errors.constData());
        QVERIFY2(refused.output.isEmpty(), refused.output.constData());
        QCOMPARE(QDir(drop).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"orders.csv"_s});
        QCOMPARE(bytesOf(drop + u"/orders.csv"_s), QByteArray("a waiting file\r\n"));
        QVERIFY(!QFileInfo::exists(user.filePath(u"quillory-nightly"_s)));
    }

    // The menu entry: valid as the desktops read it, named in Japanese, with the installed icon; its command starts
    // the installed program (the command in bin/) in the clerk's program folder (QUILLORY_HOME, else ~/quillory), which
    // the window makes.
    void desktopEntry() {
        const QString entry = installed(u"share/applications/quillory.desktop"_s);
        QVERIFY(QFileInfo::exists(entry));
        QVERIFY2(!QStandardPaths::findExecutable(u"desktop-file-validate"_s).isEmpty(),
                 "desktop-file-validate is missing (scripts/install-deps --tests installs desktop-file-utils)");
        const Ran validated = run(u"desktop-file-validate"_s, {entry});
        QVERIFY2(validated.status == 0 && validated.output.isEmpty(),
                 (validated.output + validated.errors).constData());

        const QMap<QString, QString> keys = ::desktopEntry(entry);
        QCOMPARE(keys.value(u"Type"_s), u"Application"_s);
        QCOMPARE(keys.value(u"Name"_s), u"伝票発行"_s);
        QVERIFY(keys.value(u"Keywords"_s).contains(u"Quillory;"_s));
        QCOMPARE(keys.value(u"Icon"_s), installed(u"share/icons/hicolor/scalable/apps/quillory.svg"_s));

        const QStringList command = execArguments(keys.value(u"Exec"_s));
        QCOMPARE(command.size(), 3);
        QCOMPARE(command.mid(0, 2), (QStringList{u"sh"_s, u"-c"_s}));
        QVERIFY2(command[2].endsWith(u"exec '"_s + installed(u"bin/quillory'"_s)), qPrintable(command[2]));
        for (const bool homeSet : {false, true}) {
            QTemporaryDir user;
            QVERIFY(user.isValid());
            const QString home = homeSet ? user.filePath(u"elsewhere"_s) : user.filePath(u"quillory"_s);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"HOME"_s, user.path());
            environment.insert(u"XDG_RUNTIME_DIR"_s, user.path());
            environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
            if (homeSet)
                environment.insert(u"QUILLORY_HOME"_s, home);
            else
                environment.remove(u"QUILLORY_HOME"_s);
            QProcess window;
            window.setProcessEnvironment(environment);
            window.start(command[0], command.mid(1));
            QVERIFY(window.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(testsupport::isLockHeld(home + u"/.quillory.lock"_s), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home + u"/DATA/KANRI.VKT"_s), 60000);
            window.terminate();
            QVERIFY(window.waitForFinished(30000));
        }
    }

    // Each manual page renders without a warning, as installed (`man quillory` with the install's manual pages on the
    // search path), with the prefix filled in where it names an installed file: in the C locale, which shows no
    // Japanese (the window's names said in ASCII), and in the UTF-8 locales, which show the names as the window does.
    // The program's page tells the switches, the exit statuses, the environment, every file of the program folder and
    // of the install, and points to the nightly script's page and the installed guides.
    void manualPage_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("parts");
        const QStringList program{u"NAME"_s,
                                  u"SYNOPSIS"_s,
                                  u"OPTIONS"_s,
                                  u"EXIT STATUS"_s,
                                  u"ENVIRONMENT"_s,
                                  u"FILES"_s,
                                  u"/F:"_s,
                                  u"/D:"_s,
                                  u"/P:"_s,
                                  u"--help, -h, /?"_s,
                                  u"--version"_s,
                                  u"QUILLORY_HOME"_s,
                                  u"DISPLAY"_s,
                                  u".quillory.lock"_s,
                                  u".quillory-ini.lock"_s,
                                  u"/bin/quillory-nightly"_s,
                                  u"SEE ALSO"_s,
                                  u"quillory-nightly(1)"_s};
        const QStringList inJapanese{u"the window's ファイル > コマンドライン用BATファイル作成 wrote"_s,
                                     u"The help page of the window (ヘルプ), and the guides"_s};
        const QStringList inAscii{u"the window's File > Create BAT file for the command line (Alt+F, C) wrote"_s,
                                  u"The help page of the window (Help > Help, Alt+H H), and the guides"_s};
        const QStringList nightly{u"NAME"_s, u"SYNOPSIS"_s, u"quillory-nightly"_s};
        for (const QString& locale : {u"C"_s, u"C.UTF-8"_s, u"ja_JP.UTF-8"_s}) {
            const QByteArray in = locale.toLatin1();
            QTest::addRow("quillory, %s", in.constData())
                << u"quillory"_s << locale << program + (locale == u"C"_s ? inAscii : inJapanese);
            QTest::addRow("quillory-nightly, %s", in.constData()) << u"quillory-nightly"_s << locale << nightly;
            for (const QString& page : {u"quillory-backup"_s, u"quillory-restore"_s}) {
                const QByteArray name = page.toLatin1();
                QTest::addRow("%s, %s", name.constData(), in.constData())
                    << page << locale << QStringList{u"NAME"_s, u"SYNOPSIS"_s, u"EXIT STATUS"_s, page};
            }
        }
    }
    void manualPage() {
        QFETCH(QString, page);
        QFETCH(QString, locale);
        QFETCH(QStringList, parts);
        QVERIFY2(!QStandardPaths::findExecutable(u"man"_s).isEmpty(), "man is missing (scripts/install-deps --tests)");
        const QByteArray source = bytesOf(installed(u"share/man/man1/"_s + page + u".1"_s));
        QVERIFY2(!source.contains("@PREFIX@") && !source.contains("PREFIX/"), source.constData());
        QProcessEnvironment environment = manEnvironment(locale);
        if (locale == u"ja_JP.UTF-8"_s)
            QVERIFY(japaneseLocale(environment));
        const Ran shown = run(u"man"_s, {u"--warnings"_s, page}, environment);
        QVERIFY2(shown.status == 0, shown.errors.constData());
        QVERIFY2(shown.errors.isEmpty(), shown.errors.constData());
        const QString text = QString::fromUtf8(shown.output).simplified();
        for (const QString& part : parts)
            QVERIFY2(text.contains(part), qPrintable(part + u'\n' + text));
        // The C locale's terminal shows ASCII only.
        if (locale == u"C"_s) {
            for (const QChar c : text)
                QVERIFY2(c.unicode() < 0x80, qPrintable(text));
        }
        if (page == u"quillory"_s) {
            for (const char* file :
                 {"/samples/e\\-format.DLF", "/share/applications/quillory.desktop", "/share/doc/quillory/README.md",
                  "/share/doc/quillory/docs/office.md", "/bin/quillory"})
                QVERIFY2(source.contains(".I " + prefix_.path().toUtf8() + file), file);
        }
    }

    // A clerk's session in ja_JP.UTF-8 on a machine that has not generated that locale (glibc reads none but the
    // empty folder LOCPATH names): man says so in the line the installed office guide quotes, and shows the page's
    // ASCII words; the guide says how the locale is generated.
    void manualPageWithoutTheJapaneseLocale() {
        QVERIFY2(!QStandardPaths::findExecutable(u"man"_s).isEmpty(), "man is missing (scripts/install-deps --tests)");
        QTemporaryDir noLocales;
        QVERIFY(noLocales.isValid());
        QProcessEnvironment environment = manEnvironment(u"ja_JP.UTF-8"_s);
        environment.insert(u"LOCPATH"_s, noLocales.path());
        const Ran shown = run(u"man"_s, {u"quillory"_s}, environment);
        QVERIFY2(shown.status == 0, shown.errors.constData());
        // man names itself as it was started: by the path the search found, or as "man" from a shell.
        const QString said = QString::fromUtf8(shown.errors).trimmed().remove(QRegularExpression(u"^\\S*/(?=man: )"_s));
        QVERIFY(!said.isEmpty());
        QVERIFY2(QString::fromUtf8(shown.output)
                     .simplified()
                     .contains(u"the window's File > Create BAT file for the command line (Alt+F, C) wrote"_s),
                 shown.output.constData());
        const QString guide =
            QString::fromUtf8(bytesOf(installed(u"share/doc/quillory/docs/office.md"_s))).simplified();
        for (const QString& part :
             {u'`' + said + u'`', u"sudo dpkg-reconfigure locales"_s, u"sudo locale-gen"_s, u"`ja_JP.UTF-8 UTF-8`"_s})
            QVERIFY2(guide.contains(part), qPrintable(part));
    }

    // Every file the program carries is installed as the build holds it. Started without QUILLORY_HOME, the installed
    // program makes its data set beside itself (an install a user may write) and leaves those files as they are.
    void installMakesAProgramFolder() {
        const QStringList delivered = common::carriedProgramFiles();
        QCOMPARE(delivered.size(), 21);
        QVERIFY(delivered.contains(u"Version.INI"_s));
        for (const QString& sample : layouteditor::deliveredSampleFiles())
            QVERIFY2(delivered.contains(sample), qPrintable(sample));
        QCOMPARE(layouteditor::deliveredSampleFiles().size(), 2);
        for (const QString& name : delivered)
            QVERIFY2(bytesOf(installed(name)) == bytesOf(QStringLiteral(QUILLORY_BUILD_DIR "/") + name),
                     qPrintable(name));

        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QUILLORY_HOME"_s);
        environment.remove(u"DISPLAY"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        window.setProcessEnvironment(environment);
        // Through the command in bin/: the kernel names the program by the file the link leads to.
        window.start(installed(u"bin/quillory"_s), QStringList());
        QVERIFY(window.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::isLockHeld(installed(u".quillory.lock"_s)), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(installed(u"DATA/KANRI.VKT"_s)), 60000);
        window.terminate();
        QVERIFY(window.waitForFinished(30000));
        for (const QString& name : delivered)
            QVERIFY2(bytesOf(installed(name)) == bytesOf(QStringLiteral(QUILLORY_BUILD_DIR "/") + name),
                     qPrintable(name));
        QCOMPARE(QDir(installed(u"bin"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{u"quillory"_s, u"quillory-backup"_s, u"quillory-nightly"_s, u"quillory-restore"_s}));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
