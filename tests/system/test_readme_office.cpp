// The office's guide (docs/office.md), step by step as an office's IT person runs it, in a scratch machine: every
// shell block that runs without a printer or a display runs here as written (the install into a scratch prefix, the
// profile file that puts the commands on the search path, the menu link into a scratch data folder, the drop folder,
// the removal), with the machine's own folders (/opt/quillory, /etc/profile.d, /usr/local/share/applications) put
// below a temporary folder and sudo standing in for itself. The crontab lines are parsed as cron reads them, the
// systemd units' commands checked, and every installed path the section names must exist after the install. A block
// that this test does not know fails it: a new step is run here or says why it cannot be. The removal leaves the
// machine's folders as they were before the install and removes every file of the clerk's it names; what it leaves to
// be done by hand (the crontab's settings, the linger of a user timer) it names. The crontab examples are the manual
// pages' own, line for line. A shell block of any guide that no test runs is named here with the reason.
#include "support/readme_blocks.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using readme::Ran;

// What cron makes of one field of a time: numbers in range, "*", lists, ranges and steps, and names for months and
// days of the week.
bool cronField(const QString& field, int low, int high, const QStringList& names = {}) {
    const auto value = [&](const QString& text, int& number) {
        bool ok = false;
        number = text.toInt(&ok);
        if (!ok && !names.isEmpty()) {
            const qsizetype at = names.indexOf(text.toLower());
            ok = at >= 0;
            number = int(at) + low;
        }
        return ok && number >= low && number <= high;
    };
    for (const QString& item : field.split(u',')) {
        const QStringList stepped = item.split(u'/');
        if (stepped.size() > 2)
            return false;
        int step = 1;
        if (stepped.size() == 2 && (!(step = stepped[1].toInt()) || step < 1))
            return false;
        if (stepped[0] == u"*"_s)
            continue;
        const QStringList range = stepped[0].split(u'-');
        int first = 0;
        int last = 0;
        if (range.size() > 2 || !value(range[0], first) || (range.size() == 2 && !value(range[1], last)))
            return false;
        if (range.size() == 2 && last < first)
            return false;
    }
    return true;
}

// A crontab line of jobs: five time fields, then the command.
bool isCronJob(const QString& line) {
    static const QStringList months{u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"may"_s, u"jun"_s,
                                    u"jul"_s, u"aug"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dec"_s};
    static const QStringList days{u"sun"_s, u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s, u"fri"_s, u"sat"_s};
    const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    return fields.size() > 5 && cronField(fields[0], 0, 59) && cronField(fields[1], 0, 23) &&
           cronField(fields[2], 1, 31) && cronField(fields[3], 1, 12, months) && cronField(fields[4], 0, 7, days);
}

// The unfilled blocks (.nf to .fi) of a manual page, as the reader sees them: escapes of the roff source undone.
QStringList manualPageBlocks(const QString& page) {
    QStringList found;
    const QStringList lines = QString::fromUtf8(testsupport::readBytes(page)).split(u'\n');
    QString block;
    bool in = false;
    for (QString line : lines) {
        if (line == u".nf"_s) {
            in = true;
            block.clear();
        } else if (line == u".fi"_s && in) {
            in = false;
            found << block;
        } else if (in) {
            line.replace(u"\\-"_s, u"-"_s).replace(u"\\&"_s, QString()).replace(u"\\(aq"_s, u"'"_s);
            line.replace(u"\\(dq"_s, u"\""_s).replace(u"\\e"_s, u"\\"_s);
            block += line + u'\n';
        }
    }
    return found;
}

} // namespace

class TestReadmeOffice : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString prefix_;                    // /opt/quillory
    QString profileFile_;               // /etc/profile.d/quillory.sh
    QString applications_;              // /usr/local/share/applications
    QString home_;                      // the clerk's home
    QString bin_;                       // the stand-ins for sudo, journalctl and sendmail
    QMap<QString, QByteArray> machine_; // the machine's folders before the install

    // Every file, link and folder of the machine's folders (the scratch /etc, /opt and /usr), by its path below the
    // scratch root ("x/" for a folder), with a file's bytes or a link's target.
    QMap<QString, QByteArray> machineTree() const {
        QMap<QString, QByteArray> tree;
        for (const QString& top : {u"etc"_s, u"opt"_s, u"usr"_s}) {
            if (!QFileInfo::exists(root_.filePath(top)))
                continue;
            tree.insert(top + u'/', QByteArray());
            QDirIterator it(root_.filePath(top), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo info(it.next());
                const QString relative = QDir(root_.path()).relativeFilePath(info.filePath());
                if (info.isSymLink())
                    tree.insert(relative, u"-> "_s.toUtf8() + QFile::encodeName(info.symLinkTarget()));
                else if (info.isDir())
                    tree.insert(relative + u'/', QByteArray());
                else
                    tree.insert(relative, testsupport::readBytes(info.filePath()));
            }
        }
        return tree;
    }

    // A block as it runs here: the machine's folders below the scratch root.
    QString onScratchMachine(QString text) const {
        text.replace(u"/opt/quillory"_s, prefix_);
        text.replace(u"/etc/profile.d"_s, root_.filePath(u"etc/profile.d"_s));
        text.replace(u"/usr/local/share/applications"_s, applications_);
        return text;
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home_);
        environment.insert(u"PATH"_s, bin_ + u':' + environment.value(u"PATH"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, home_ + u"/.config"_s);
        environment.remove(u"QUILLORY_HOME"_s);
        environment.remove(u"XDG_STATE_HOME"_s);
        environment.remove(u"MANPATH"_s);
        environment.remove(u"DISPLAY"_s);
        return environment;
    }

    Ran sh(const QString& script, const QProcessEnvironment& environment, const QString& folder = QString()) const {
        return readme::run({u"/bin/sh"_s, u"-c"_s, script}, environment, folder.isEmpty() ? home_ : folder, 300000);
    }

    // Runs the office guide's shell block that begins so, on the scratch machine.
    Ran runBlock(const QString& start, const QString& folder = QString()) {
        const QString block = readme::officeShellBlock(start);
        if (block.isEmpty())
            return Ran{-2, QString(), u"no block begins with "_s + start};
        return sh(onScratchMachine(block), environment(), folder);
    }

    static void tool(const QString& path, const QByteArray& script) {
        testsupport::writeBytes(path, "#!/bin/sh\n" + script);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                QFile::ExeOther));
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        prefix_ = root_.filePath(u"opt/quillory"_s);
        profileFile_ = root_.filePath(u"etc/profile.d/quillory.sh"_s);
        applications_ = root_.filePath(u"usr/local/share/applications"_s);
        home_ = root_.filePath(u"home/clerk"_s);
        bin_ = root_.filePath(u"bin"_s);
        // A Debian machine has /etc/profile.d and /opt; a fresh one has no /usr/local/share/applications.
        for (const QString& folder : {root_.filePath(u"etc/profile.d"_s), root_.filePath(u"opt"_s),
                                      root_.filePath(u"usr/local/share"_s), home_, bin_, root_.filePath(u"sources"_s)})
            QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(QStringLiteral(QUILLORY_BUILD_DIR), root_.filePath(u"sources/build"_s)));
        tool(bin_ + u"/sudo"_s, "exec \"$@\"\n");
        tool(bin_ + u"/journalctl"_s, "printf 'journal line 1\\njournal line 2\\n'\n");
        tool(bin_ + u"/sendmail"_s, "{ printf '%s\\n' \"$*\"; cat; } >\"$HOME/sent-mail\"\n");
        machine_ = machineTree();
    }

    // Every shell block of the README and its guides is one that this test or another runs, or one that no test can
    // run for a reason given here.
    void everyShellBlockIsKnown() {
        QList<readme::Block> blocks;
        for (const QString& document : readme::documents())
            blocks += readme::shellBlocks(document);
        QVERIFY(readme::officeShellBlocks().size() >= 10);
        static const QStringList known{
            // The two set-up commands: the first is the build itself and the sample's run, which test_sample_batch
            // runs as written; the second is .ci/run's command (testCommandIsCis).
            u"scripts/install-deps && cmake -S . -B build -G Ninja"_s,
            u"scripts/install-deps --tests && cmake -S . -B build -G Ninja"_s,
            // The Debian package: test_package makes it with this command and looks into it.
            u"cmake --build build --target quillory_package"_s,
            // Run here.
            u"sudo cmake --install build --prefix /opt/quillory"_s,
            u"sudo tee /etc/profile.d/quillory.sh"_s,
            u"sudo mkdir -p /usr/local/share/applications"_s,
            u"mkdir -p ~/drop"_s,
            // The drop folder for senders who are other users, made and written to as the guide says: run by
            // test_nightly_script, as the superuser, a clerk and a sender of the test's own.
            u"sudo groupadd senders"_s,
            u"install -m 0640 orders.csv /srv/drop/<clerk>/.orders.csv"_s,
            u"sudo rm -rf /opt/quillory"_s,
            u"desktop=$(xdg-user-dir DESKTOP"_s,
            // Packages, locales and printers of the machine itself, which the test leaves alone: the mail transfer
            // agent's answer, the office's packages, the Japanese locale, the printer's queue and its paper.
            u"echo 'postfix postfix/main_mailer_type select Local only' | sudo debconf-set-selections"_s,
            u"sudo apt-get install cups cron postfix bsd-mailx man-db locales xdg-utils"_s,
            u"sudo dpkg-reconfigure locales"_s,
            u"sudo locale-gen"_s,
            u"lpinfo -v"_s,
            u"sudo lpadmin -p office -P office.ppd"_s,
            u"sudo lpadmin -x office"_s,
            // The package installed, asked for and removed by the machine's package manager.
            u"sudo apt install ./quillory_<version>_amd64.deb"_s,
            // The upgrade over the clerks' held nights: test_night_hold runs it as written, as the superuser over three
            // clerks, with an apt of its own.
            u"sudo /opt/quillory/bin/quillory-nightly --hold apt install"_s,
            u"dpkg-query -W quillory"_s,
            u"sudo apt remove quillory"_s,
            // A user timer and its linger, and the clerk's crontab: a session of systemd and a cron daemon of the
            // clerk's; the removal names them (removalNamesWhatItLeavesToTheHand).
            u"systemctl --user enable --now quillory-nightly.timer"_s,
            u"systemctl --user disable --now quillory-nightly.timer"_s,
            u"crontab -r"_s,
            // The office's shared folder and group, and the senders' drop folders and group, which the office removes
            // when it decides to.
            u"sudo rm -rf /srv/quillory"_s,
            u"sudo rm -rf /srv/drop"_s,
            // A folder that becomes its group's: test_shared_program_folder runs it.
            u"cd /srv/quillory && find"_s,
            // A record of a move that could not be told, cleared by hand as its message names it.
            u"rm ~/.local/state/quillory/moves/<key>/unfinished-move-XXXXXX"_s,
            // The back-up and the restores: test_readme_backup runs them; the shared folder's back-up and restore
            // (which begin with the same commands), test_readme_two_clerks.
            u"quillory-backup"_s,
            u"quillory-restore"_s,
            u"cat quillory-<date>.tgz | runuser -u <clerk> -- quillory-restore"_s,
            // Two clerks on one program folder: the group, the folder and each clerk's profile line; run by
            // test_readme_two_clerks, as the clerks of a group made by the superuser.
            u"sudo groupadd office"_s,
            u"echo 'export QUILLORY_HOME=/srv/quillory' >>~/.profile"_s,
            // The developer's guide's runs of the tests themselves, which a test of the suite does not run again: one
            // test, the tests a machine without the superuser or a display runs (.ci/run's second step), and CI's
            // long temporary folder.
            u"cmake --build build --target test_csv_columns && ctest --test-dir build -R"_s,
            u"ctest --test-dir build -LE 'x11|cups'"_s,
            u"t=$(mktemp -d \"/tmp/q-$(printf"_s,
        };
        for (const readme::Block& block : blocks) {
            bool isKnown = false;
            for (const QString& start : known)
                isKnown = isKnown || block.firstLine().startsWith(start);
            QVERIFY2(isKnown, qPrintable(u"a shell block this test does not know:\n"_s + block.text));
        }
    }

    // A reader puts a value in for each placeholder (<clerk>, <date>): a placeholder in the word a redirection names
    // would leave the shell to take its brackets for redirections of their own where one is left standing.
    void noPlaceholderInARedirection() {
        static const QRegularExpression redirection(uR"((?:^|[\s;|&(])\d*(?:<|>|>>)\s*[^\s;|&<>]*<[^<>\s][^<>]*>)"_s);
        for (const readme::Block& block : readme::officeShellBlocks()) {
            for (const QString& line : block.text.split(u'\n'))
                QVERIFY2(!redirection.match(line).hasMatch(), qPrintable(line));
        }
    }

    // The README's test command is the one CI runs.
    void testCommandIsCis() {
        const QString readmeCommand =
            readme::shellBlock(u"README.md"_s, u"scripts/install-deps --tests && cmake"_s).trimmed();
        QVERIFY(!readmeCommand.isEmpty());
        const QString ci = QString::fromUtf8(testsupport::readBytes(readme::sourceRoot() + u"/.ci/run"_s));
        QVERIFY2(ci.split(u'\n').contains(readmeCommand), qPrintable(readmeCommand));
    }

    // The developer's guide's command for a machine without the superuser or a display is .ci/run's second pass, and it
    // leaves out only what needs an X server or a print server of its own: the programs labelled root run too, their
    // rows that need the superuser skipping with their reason.
    void laptopCommandIsCisSecondPass() {
        const QString laptop = readme::shellBlock(u"DEVELOPMENT.md"_s, u"ctest --test-dir build -LE "_s).trimmed();
        static const QRegularExpression leftOut(u"-LE '([^']*)'"_s);
        const QRegularExpressionMatch labels = leftOut.match(laptop);
        QVERIFY2(labels.hasMatch(), qPrintable(laptop));
        // As ctest takes it: a label is left out where the expression matches inside it.
        const QRegularExpression leaves(labels.captured(1));
        QVERIFY(leaves.isValid());
        for (const QString& label : {u"x11"_s, u"cups"_s})
            QVERIFY2(leaves.match(label).hasMatch(), qPrintable(label));
        for (const QString& label : {u"root"_s, u"slow"_s, u"system"_s})
            QVERIFY2(!leaves.match(label).hasMatch(), qPrintable(label));
        const QString ci = QString::fromUtf8(testsupport::readBytes(readme::sourceRoot() + u"/.ci/run"_s));
        const qsizetype second = ci.indexOf(u"runuser -u \"$user\""_s);
        QVERIFY(second > 0);
        QVERIFY2(ci.mid(second).contains(labels.captured(0)), qPrintable(labels.captured(0)));
    }

    void install() {
        const Ran ran = runBlock(u"sudo cmake --install build"_s, root_.filePath(u"sources"_s));
        QVERIFY2(ran.status == 0, qPrintable(ran.output + ran.errors));
        QVERIFY(QFileInfo(prefix_ + u"/bin/quillory"_s).isExecutable());
    }

    // The profile file as a new login reads it: the commands by name, their manual pages through the search path
    // with MANPATH unset (and the machine's own pages still on it), and the clerk's program folder. Read twice (a
    // login shell that reads it again), it leaves one entry on the search path.
    void profileFile() {
        Ran ran = runBlock(u"sudo tee /etc/profile.d/quillory.sh"_s);
        QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.output + ran.errors));
        QVERIFY(QFileInfo(profileFile_).permissions().testFlag(QFileDevice::ReadOther));
        QProcessEnvironment login;
        login.insert(u"HOME"_s, home_);
        login.insert(u"PATH"_s, u"/usr/local/bin:/usr/bin:/bin"_s);
        login.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        ran = sh(u". '%1' && . '%1' && printf '%s\\n' \"$PATH\" \"$QUILLORY_HOME\" && command -v quillory && "
                 "command -v quillory-nightly && quillory --version && manpath 2>/dev/null && man -w quillory && "
                 "man -w quillory-nightly"_s.arg(profileFile_),
                 login);
        QVERIFY2(ran.status == 0, qPrintable(ran.output + ran.errors));
        const QStringList lines = ran.output.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], prefix_ + u"/bin:/usr/local/bin:/usr/bin:/bin"_s);
        QCOMPARE(lines[1], home_ + u"/quillory"_s);
        QCOMPARE(lines[2], prefix_ + u"/bin/quillory"_s);
        QCOMPARE(lines[3], prefix_ + u"/bin/quillory-nightly"_s);
        QCOMPARE(lines[4], u"Quillory 3.1.0"_s);
        QVERIFY2(lines[5].startsWith(u"ビルド: "_s), qPrintable(lines[5]));
        QVERIFY2(lines[6].split(u':').contains(prefix_ + u"/share/man"_s), qPrintable(lines[6]));
        QVERIFY2(lines[6].split(u':').contains(u"/usr/share/man"_s), qPrintable(lines[6]));
        QCOMPARE(lines[7], prefix_ + u"/share/man/man1/quillory.1"_s);
        QCOMPARE(lines[8], prefix_ + u"/share/man/man1/quillory-nightly.1"_s);

        // A program folder the session names stays.
        login.insert(u"QUILLORY_HOME"_s, u"/srv/quillory"_s);
        ran = sh(u". '%1' && printf '%s\\n' \"$QUILLORY_HOME\""_s.arg(profileFile_), login);
        QCOMPARE(ran.output, u"/srv/quillory\n"_s);
    }

    // The menu step on a machine without the folder, and again on one that has the link: the machine's menu folder
    // then holds the installed entry, which validates as the desktops read it.
    void menuLink() {
        QVERIFY(!QFileInfo::exists(applications_));
        for (int time = 0; time < 2; ++time) {
            const Ran ran = runBlock(u"sudo mkdir -p /usr/local/share/applications"_s);
            QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.output + ran.errors));
        }
        const QFileInfo link(applications_ + u"/quillory.desktop"_s);
        QVERIFY(link.isSymLink());
        QCOMPARE(link.canonicalFilePath(),
                 QFileInfo(prefix_ + u"/share/applications/quillory.desktop"_s).canonicalFilePath());
        QProcess validate;
        validate.start(u"desktop-file-validate"_s, {link.filePath()});
        QVERIFY(validate.waitForFinished(60000));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    }

    // The drop folder, made once and again.
    void dropFolder() {
        for (int time = 0; time < 2; ++time) {
            const Ran ran = runBlock(u"mkdir -p ~/drop"_s);
            QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.errors));
        }
        QVERIFY(QFileInfo(home_ + u"/drop"_s).isDir());
    }

    // Each crontab line as cron reads it: a setting, or five time fields and a shell command. The commands are
    // valid shell, name installed programs that exist, and leave standard error to cron, which mails it; the nightly
    // script's job has the queue named.
    void crontabLines() {
        int jobs = 0;
        bool nightly = false;
        for (const readme::Block& block : readme::blocks(readme::text(readme::Office))) {
            if (block.language != u"crontab"_s)
                continue;
            QStringList settings;
            for (const QString& line : onScratchMachine(block.text).split(u'\n', Qt::SkipEmptyParts)) {
                if (line.startsWith(u'#'))
                    continue;
                static const QRegularExpression setting(u"^([A-Za-z_][A-Za-z0-9_]*)=(.*)$"_s);
                if (const QRegularExpressionMatch m = setting.match(line); m.hasMatch()) {
                    settings << m.captured(1);
                    continue;
                }
                QVERIFY2(isCronJob(line), qPrintable(line));
                // Cron gives the rest of the line to the shell; a "%" would end it.
                const QString command = line.section(u' ', 5, -1, QString::SectionSkipEmpty);
                QVERIFY2(!command.contains(u'%'), qPrintable(line));
                QVERIFY2(!command.contains(u"2>"_s), qPrintable(line));
                QProcess check;
                check.start(u"/bin/sh"_s, {u"-n"_s, u"-c"_s, command});
                QVERIFY(check.waitForFinished(10000));
                QVERIFY2(check.exitCode() == 0, qPrintable(line));
                for (QString word : command.split(u' ', Qt::SkipEmptyParts)) {
                    word.remove(u'"');
                    if (word.startsWith(prefix_))
                        QVERIFY2(QFileInfo(word).isExecutable(), qPrintable(word));
                }
                if (command.contains(prefix_ + u"/bin/quillory-nightly"_s)) {
                    nightly = true;
                    QVERIFY2(settings.contains(u"QUEUE"_s), qPrintable(block.text));
                    QVERIFY2(settings.contains(u"MAILTO"_s), qPrintable(block.text));
                }
                ++jobs;
            }
        }
        QVERIFY(jobs >= 2);
        QVERIFY(nightly);
    }

    // The systemd units: their programs exist, the service names the queue, and the failure unit mails the journal
    // through sendmail -t with the clerk as its recipient (%u is the user, %% a percent sign).
    void systemdUnits() {
        QMap<QString, QString> units;
        for (const readme::Block& block : readme::blocks(readme::text(readme::Office))) {
            if (block.language != u"ini"_s)
                continue;
            static const QRegularExpression named(u"^# ~/\\.config/systemd/user/(\\S+)$"_s);
            const QRegularExpressionMatch m = named.match(block.firstLine());
            QVERIFY2(m.hasMatch(), qPrintable(block.text));
            units.insert(m.captured(1), onScratchMachine(block.text));
        }
        QCOMPARE(units.keys(), (QStringList{u"quillory-nightly-failed.service"_s, u"quillory-nightly.service"_s,
                                            u"quillory-nightly.timer"_s}));
        const QString service = units.value(u"quillory-nightly.service"_s);
        QVERIFY(service.contains(u"\nExecStart="_s + prefix_ + u"/bin/quillory-nightly\n"_s));
        QVERIFY(QFileInfo(prefix_ + u"/bin/quillory-nightly"_s).isExecutable());
        QVERIFY(service.contains(u"\nEnvironment=QUEUE=office\n"_s));
        QVERIFY(service.contains(u"\nOnFailure=quillory-nightly-failed.service\n"_s));

        static const QRegularExpression exec(u"\\nExecStart=/bin/sh -c '(.*)'\\n"_s);
        const QRegularExpressionMatch m = exec.match(units.value(u"quillory-nightly-failed.service"_s));
        QVERIFY(m.hasMatch());
        QString command = m.captured(1);
        command.replace(u"%u"_s, u"clerk"_s).replace(u"%%"_s, u"%"_s);
        command.replace(u"/usr/sbin/sendmail"_s, bin_ + u"/sendmail"_s);
        const Ran ran = sh(command, environment());
        QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.errors));
        QCOMPARE(QString::fromUtf8(testsupport::readBytes(home_ + u"/sent-mail"_s)),
                 u"-t\nTo: clerk\nSubject: quillory-nightly failed\n\njournal line 1\njournal line 2\n"_s);
    }

    // Every installed file or folder the section names is there after the install.
    void namedPathsInstalled() {
        static const QRegularExpression path(u"/opt/quillory(/[A-Za-z0-9._/-]*[A-Za-z0-9_/])?"_s);
        QSet<QString> named;
        for (QRegularExpressionMatchIterator it = path.globalMatch(readme::text(readme::Office)); it.hasNext();)
            named.insert(it.next().captured(0));
        QVERIFY(named.size() >= 5);
        for (const QString& p : named)
            QVERIFY2(QFileInfo::exists(onScratchMachine(p)), qPrintable(p));
    }

    // Removal: the program, the profile file, the menu link and the menu folder that the menu step made go, and the
    // machine's folders are as they were before the install; a menu folder that holds another program's entry stays.
    // Then each clerk's own files, those the section lists and nothing else of the clerk's.
    void removal() {
        Ran ran = runBlock(u"sudo rm -rf /opt/quillory"_s);
        QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.errors));
        QVERIFY(!QFileInfo::exists(prefix_));
        QVERIFY(!QFileInfo::exists(profileFile_));
        QVERIFY(!QFileInfo(applications_ + u"/quillory.desktop"_s).isSymLink());
        QCOMPARE(machineTree(), machine_);

        QVERIFY(QDir().mkpath(applications_));
        testsupport::writeBytes(applications_ + u"/other.desktop"_s, "another program's entry");
        QVERIFY(QFile::link(root_.filePath(u"nowhere"_s), applications_ + u"/quillory.desktop"_s));
        ran = runBlock(u"sudo rm -rf /opt/quillory"_s);
        QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.errors));
        QCOMPARE(QDir(applications_).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{u"other.desktop"_s});
        QVERIFY(QDir(applications_).removeRecursively());

        const QStringList made{u"quillory/DATA/KANRI.VKT"_s,
                               u"orders.BAT"_s,
                               u"Desktop/evening.BAT"_s,
                               u"quillory-nightly/done/a.csv"_s,
                               u"quillory-nightly.log"_s,
                               u".quillory-nightly.lock"_s,
                               u"drop/b.csv"_s,
                               u"quillory-crontab.txt"_s,
                               u"quillory-2026-12-15.tgz"_s,
                               u"quillory-2026-12-16.tgz.part-Ab12Cd"_s,
                               u".local/state/quillory/moves/0123456789abcdef0123456789abcdef/program-folder"_s,
                               u".config/systemd/user/quillory-nightly.service"_s,
                               u".config/systemd/user/quillory-nightly.timer"_s,
                               u".config/systemd/user/quillory-nightly-failed.service"_s,
                               u".config/QtProject.conf"_s};
        const QStringList kept{u"notes.txt"_s, u"Desktop/photo.png"_s, u".config/systemd/user/other.service"_s};
        for (const QString& file : made + kept) {
            QVERIFY(QDir().mkpath(QFileInfo(home_ + u'/' + file).path()));
            testsupport::writeBytes(home_ + u'/' + file, "x");
        }
        ran = runBlock(u"desktop=$(xdg-user-dir DESKTOP"_s);
        QVERIFY2(ran.status == 0 && ran.errors.isEmpty(), qPrintable(ran.errors));
        for (const QString& file : made)
            QVERIFY2(!QFileInfo::exists(home_ + u'/' + file), qPrintable(file));
        for (const QString& top : {u"quillory"_s, u"quillory-nightly"_s, u"drop"_s, u".local/state/quillory"_s})
            QVERIFY2(!QFileInfo::exists(home_ + u'/' + top), qPrintable(top));
        for (const QString& file : kept)
            QVERIFY2(QFileInfo::exists(home_ + u'/' + file), qPrintable(file));
    }

    // What the removal leaves to be done by hand it names: every setting that the guide puts in a clerk's crontab (a
    // line of its crontab examples, or a line its text has the clerk add: `DROP=/srv/drop/<clerk>`), and the linger
    // that a user timer was given. And it undoes what the administrator made for the office: every group the guide's
    // steps make goes, and every folder they make outside the homes.
    void removalNamesWhatItLeavesToTheHand() {
        const QString removal = readme::section(readme::Office, u"## Removal"_s);
        QVERIFY(!removal.isEmpty());
        const QString guide = readme::text(readme::Office);
        QStringList settings;
        for (const readme::Block& block : readme::blocks(guide)) {
            if (block.language != u"crontab"_s)
                continue;
            static const QRegularExpression setting(u"^([A-Za-z_][A-Za-z0-9_]*)="_s);
            for (const QString& line : block.text.split(u'\n', Qt::SkipEmptyParts)) {
                if (const QRegularExpressionMatch m = setting.match(line); m.hasMatch())
                    settings << m.captured(1);
            }
        }
        static const QRegularExpression added(u"line `([A-Za-z_][A-Za-z0-9_]*)=[^`]*`"_s);
        for (QRegularExpressionMatchIterator it = added.globalMatch(guide.simplified()); it.hasNext();)
            settings << it.next().captured(1);
        QVERIFY(settings.contains(u"MAILTO"_s) && settings.contains(u"QUEUE"_s) && settings.contains(u"DROP"_s));
        for (const QString& name : settings)
            QVERIFY2(removal.contains(u'`' + name + u"=`"_s), qPrintable(name + u"\n"_s + removal));
        if (guide.contains(u"loginctl enable-linger"_s))
            QVERIFY2(removal.contains(u"loginctl disable-linger"_s), qPrintable(removal));

        QStringList removed; // the removal's folders, each ended by "/"
        for (const readme::Block& block : readme::blocks(removal)) {
            for (const QString& line : block.text.split(u'\n', Qt::SkipEmptyParts)) {
                if (line.startsWith(u"sudo rm -rf "_s))
                    removed << line.mid(12).split(u' ', Qt::SkipEmptyParts);
            }
        }
        for (QString& folder : removed)
            folder += u'/';
        int groups = 0;
        int folders = 0;
        for (const readme::Block& block : readme::officeShellBlocks()) {
            for (const QString& line : block.text.split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
                if (words.size() == 3 && words[0] == u"sudo"_s && words[1] == u"groupadd"_s) {
                    ++groups;
                    QVERIFY2(removal.contains(u"sudo groupdel "_s + words[2] + u'\n'), qPrintable(line));
                } else if (words.size() > 3 && words[0] == u"sudo"_s && words[1] == u"install"_s &&
                           words.contains(u"-d"_s) && words.last().startsWith(u"/srv/"_s)) {
                    ++folders;
                    bool gone = false;
                    for (const QString& folder : removed)
                        gone = gone || (words.last() + u'/').startsWith(folder);
                    QVERIFY2(gone, qPrintable(line));
                }
            }
        }
        QVERIFY(groups >= 2);
        QVERIFY(folders >= 3);
    }

    // The statuses of the night say of a stop what the script's manual page says: within how long the batch run ends,
    // what becomes of one that waits in an open, and how long the night waits for it.
    void stopSaidAsTheManualPageSaysIt() {
        QString page =
            QString::fromUtf8(testsupport::readBytes(readme::sourceRoot() + u"/src/app/quillory-nightly.1"_s));
        page.replace(u"\\-"_s, u"-"_s);
        static const QRegularExpression stop(
            u"at any step within (\\d+) seconds \\(([^)]*)\\); the night waits for it at most (\\d+) seconds"_s);
        const QRegularExpressionMatch paged = stop.match(page.simplified());
        QVERIFY(paged.hasMatch());
        const QString statuses = readme::section(readme::Office, u"### The log and the statuses"_s).simplified();
        QVERIFY2(statuses.contains(u"at any step within "_s + paged.captured(1) + u" seconds; "_s + paged.captured(2) +
                                   u"; the night waits for it at most "_s + paged.captured(3) + u" seconds"_s),
                 qPrintable(statuses));
    }

    // The crontab examples of the section and those of the manual pages are the same, line for line (the pages name
    // the install's prefix, which the install fills in).
    void crontabExamplesAreTheManualPages() {
        QStringList fromReadme;
        for (const readme::Block& block : readme::blocks(readme::text(readme::Office))) {
            if (block.language == u"crontab"_s)
                fromReadme << block.text;
        }
        QStringList fromPages;
        for (const QString& page :
             {u"/src/app/install/quillory.1"_s, u"/src/app/quillory-nightly.1"_s, u"/src/app/quillory-backup.1"_s}) {
            const QStringList blocks = manualPageBlocks(readme::sourceRoot() + page);
            QVERIFY2(!blocks.isEmpty(), qPrintable(page));
            for (QString block : blocks) {
                bool crontab = false;
                for (const QString& line : block.split(u'\n', Qt::SkipEmptyParts))
                    crontab = crontab || isCronJob(line);
                if (crontab)
                    fromPages << block.replace(u"@PREFIX@"_s, u"/opt/quillory"_s);
            }
        }
        QVERIFY(fromReadme.size() >= 2);
        fromReadme.sort();
        fromPages.sort();
        QCOMPARE(fromPages, fromReadme);
    }
};

QTEST_GUILESS_MAIN(TestReadmeOffice)
#include "test_readme_office.moc"
