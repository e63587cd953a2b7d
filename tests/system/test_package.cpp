// The Debian package, made by the office guide's command as it stands: it holds under /opt/quillory every file that
// cmake --install puts into a prefix and nothing else, with the prefix filled into its manual pages, beside them the
// profile file of the guide and the menu entry's link; every folder, file and program root's with the modes of the
// machine's own (0755, 0644, programs 0755); its version is the one the program says, and it depends on the packages
// of the libraries the program is linked with and of what it loads besides, each a package of this machine's release.
// Unpacked, its program runs and names its build. The package is made as the guide's command makes it once it has
// built what it packs: by cpack on the build folder's configuration, here on the build as it is, into a folder of the
// test's own. The test builds nothing: a build in the build folder would compile and link again the programs that the
// tests beside it are running. Where that folder is older than its sources, it skips.
#include "support/build_state.h"
#include "support/readme_blocks.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

using readme::Ran;

Ran run(const QString& program, const QStringList& arguments, const QString& folder = QString()) {
    return readme::run(QStringList{program} + arguments, QProcessEnvironment::systemEnvironment(), folder, 600000);
}

// An entry of the package as dpkg-deb -c lists it: "drwxr-xr-x root/root 0 2026-12-17 02:39 ./opt/ [-> target]".
struct Entry {
    QString mode;
    QString owner;
    QString target; // a link's
};

// A file's permission bits, -1 where it cannot be looked at.
int modeOf(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString package_;
    QMap<QString, Entry> entries_; // by path, "/opt/quillory/quillory"
    QString unpacked_;

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        // The guide's command: the package target, which builds what the package holds and runs cpack on the build.
        const QString command = readme::shellBlock(readme::Office, u"cmake --build build --target quillory_package"_s);
        QCOMPARE(command, u"cmake --build build --target quillory_package\n"_s);
        const QString stale =
            testsupport::buildOutOfDate(QStringLiteral(QUILLORY_CMAKE_COMMAND), QStringLiteral(QUILLORY_MAKE_PROGRAM),
                                        QStringLiteral(QUILLORY_GENERATOR), QStringLiteral(QUILLORY_BUILD_DIR),
                                        {u"quillory"_s, u"quillory-nightly-helper"_s, u"quillory-backup"_s,
                                         u"quillory-restore"_s, u"sample.stamp"_s, u"editor-samples.stamp"_s});
        if (!stale.isEmpty())
            QSKIP(qPrintable(u"the build is older than its sources, and the package is made of what is built (build "
                             u"it again to make it): "_s +
                             stale));
        const QString folder = root_.filePath(u"package"_s);
        const Ran made = run(QStringLiteral(QUILLORY_CPACK_COMMAND),
                             {u"--config"_s, QStringLiteral(QUILLORY_BUILD_DIR "/CPackConfig.cmake"), u"-B"_s, folder},
                             root_.path());
        QVERIFY2(made.status == 0, qPrintable(made.output + made.errors));
        const Ran version = run(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {u"--version"_s});
        QVERIFY(version.output.startsWith(u"Quillory "_s));
        const QString number = version.output.section(u'\n', 0, 0).mid(9);
        const QString architecture = run(u"dpkg"_s, {u"--print-architecture"_s}).output.trimmed();
        package_ = folder + u"/quillory_%1_%2.deb"_s.arg(number, architecture);
        QVERIFY2(QFileInfo::exists(package_), qPrintable(package_));

        const Ran listed = run(u"dpkg-deb"_s, {u"--contents"_s, package_});
        QVERIFY2(listed.status == 0, qPrintable(listed.errors));
        static const QRegularExpression line(u"^(\\S+) (\\S+) +\\d+ \\S+ \\S+ \\.(/\\S*?)/?(?: -> (\\S+))?$"_s);
        for (const QString& text : listed.output.split(u'\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = line.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(text));
            entries_.insert(m.captured(3), {m.captured(1), m.captured(2), m.captured(4)});
        }
        unpacked_ = root_.filePath(u"unpacked"_s);
        const Ran extracted = run(u"dpkg-deb"_s, {u"--extract"_s, package_, unpacked_});
        QVERIFY2(extracted.status == 0, qPrintable(extracted.errors));
    }

    // Under /opt/quillory, what cmake --install puts into a prefix, file for file and link for link.
    void holdsWhatTheInstallPuts() {
        const QString prefix = root_.filePath(u"prefix"_s);
        const Ran installed = run(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                                  {u"--install"_s, QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix});
        QVERIFY2(installed.status == 0, qPrintable(installed.errors));
        QStringList expected;
        QDirIterator it(prefix, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            expected << u"/opt/quillory/"_s + QDir(prefix).relativeFilePath(it.next());
        // The installation's lock is made by the install and by the package's preinst, never shipped: dpkg would
        // replace it while an upgrade holds it.
        QVERIFY(expected.removeOne(u"/opt/quillory/nights.lock"_s));
        QFileInfo lock(prefix + u"/nights.lock"_s);
        QVERIFY(lock.isFile() && !lock.isSymLink() && lock.size() == 0);
        QCOMPARE(modeOf(lock.filePath()), 0644);
        expected << u"/opt/quillory"_s;
        QStringList packed;
        for (const QString& path : entries_.keys()) {
            if (path.startsWith(u"/opt/quillory"_s))
                packed << path;
        }
        expected.sort();
        QCOMPARE(packed, expected);
        for (const QString& program : {u"quillory"_s, u"quillory-nightly"_s, u"quillory-nightly-helper"_s,
                                       u"quillory-backup"_s, u"quillory-restore"_s})
            QVERIFY2(entries_.contains(u"/opt/quillory/"_s + program), qPrintable(program));
        for (const QString& command :
             {u"quillory"_s, u"quillory-nightly"_s, u"quillory-backup"_s, u"quillory-restore"_s})
            QCOMPARE(entries_.value(u"/opt/quillory/bin/"_s + command).target, u"../"_s + command);
    }

    // Beside the program, what an install from the sources leaves to the administrator: the guide's profile file for
    // /opt/quillory, and the menu's link to the installed entry.
    void holdsTheProfileFileAndTheMenuLink() {
        QString block = readme::officeShellBlock(u"sudo tee /etc/profile.d/quillory.sh"_s);
        QVERIFY(!block.isEmpty());
        const QString profile = block.section(u'\n', 1).section(u"\nEND\n"_s, 0, 0) + u'\n';
        QCOMPARE(QString::fromUtf8(testsupport::readBytes(unpacked_ + u"/etc/profile.d/quillory.sh"_s)), profile);
        QCOMPARE(entries_.value(u"/usr/share/applications/quillory.desktop"_s).target,
                 u"/opt/quillory/share/applications/quillory.desktop"_s);
        const QString entry = QString::fromUtf8(
            testsupport::readBytes(unpacked_ + u"/opt/quillory/share/applications/quillory.desktop"_s));
        QVERIFY2(entry.contains(u"/opt/quillory/bin/quillory"_s), qPrintable(entry));
        QVERIFY2(entry.contains(u"\nIcon=/opt/quillory/share/icons/hicolor/scalable/apps/quillory.svg\n"_s),
                 qPrintable(entry));
        for (const QString& path : entries_.keys()) {
            QVERIFY2(path.startsWith(u"/opt/"_s) || path == u"/opt"_s || path.startsWith(u"/etc"_s) ||
                         path.startsWith(u"/usr"_s),
                     qPrintable(path));
        }
    }

    // Root's, folders 0755, programs 0755, every other file 0644: what a clerk runs and reads, and nobody but root
    // changes.
    void modesAndOwners() {
        static const QStringList programs{u"/opt/quillory/quillory"_s, u"/opt/quillory/quillory-nightly"_s,
                                          u"/opt/quillory/quillory-nightly-helper"_s,
                                          u"/opt/quillory/quillory-backup"_s, u"/opt/quillory/quillory-restore"_s};
        for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
            const QString& mode = it->mode;
            QVERIFY2(it->owner == u"root/root"_s, qPrintable(it.key()));
            if (mode.startsWith(u'd'))
                QVERIFY2(mode == u"drwxr-xr-x"_s, qPrintable(it.key() + u' ' + mode));
            else if (mode.startsWith(u'l'))
                QVERIFY2(!it->target.isEmpty(), qPrintable(it.key()));
            else if (programs.contains(it.key()))
                QVERIFY2(mode == u"-rwxr-xr-x"_s, qPrintable(it.key() + u' ' + mode));
            else
                QVERIFY2(mode == u"-rw-r--r--"_s, qPrintable(it.key() + u' ' + mode));
        }
    }

    // The manual pages name the package's paths; no hidden file of the install went into the package.
    void manualPagesFilled() {
        for (const QString& page :
             {u"quillory.1"_s, u"quillory-nightly.1"_s, u"quillory-backup.1"_s, u"quillory-restore.1"_s}) {
            const QByteArray text = testsupport::readBytes(unpacked_ + u"/opt/quillory/share/man/man1/"_s + page);
            QVERIFY2(!text.isEmpty() && !text.contains("@PREFIX@"), qPrintable(page));
            QVERIFY2(text.contains(" /opt/quillory/bin/quillory"), qPrintable(page));
        }
        for (const QString& path : entries_.keys())
            QVERIFY2(!QFileInfo(path).fileName().startsWith(u'.'), qPrintable(path));
    }

    // The control file: the package's name and the program's version, and as dependencies the packages of the
    // libraries the program is linked with (found by dpkg-shlibdeps) and those it loads besides, each one that this
    // machine's release has (installed here by scripts/install-deps).
    void control() {
        const Ran fields = run(u"dpkg-deb"_s, {u"--field"_s, package_});
        QVERIFY2(fields.status == 0, qPrintable(fields.errors));
        QMap<QString, QString> field;
        for (const QString& line : fields.output.split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.startsWith(u' '))
                field.insert(line.section(u':', 0, 0), line.section(u':', 1).trimmed());
        }
        QCOMPARE(field.value(u"Package"_s), u"quillory"_s);
        const QString version = run(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {u"--version"_s}).output;
        QCOMPARE(u"Quillory "_s + field.value(u"Version"_s), version.section(u'\n', 0, 0));
        QStringList depends;
        for (const QString& alternative : field.value(u"Depends"_s).split(u',', Qt::SkipEmptyParts))
            depends << alternative.trimmed().section(u' ', 0, 0);
        for (const QString& needed :
             {u"libqt6core6"_s, u"libqt6gui6"_s, u"libqt6widgets6"_s, u"libcups2"_s, u"libfontconfig1"_s,
              u"fonts-ipafont-gothic"_s, u"fonts-ipafont-mincho"_s, u"libxcb-cursor0"_s, u"qt6-translations-l10n"_s,
              u"xdg-user-dirs"_s, u"util-linux"_s, u"gzip"_s, u"tar"_s})
            QVERIFY2(depends.contains(needed), qPrintable(needed + u": "_s + field.value(u"Depends"_s)));
        QVERIFY2(depends.filter(QRegularExpression(u"^libicu\\d+$"_s)).size() == 1, qPrintable(depends.join(u' ')));
        for (const QString& name : depends) {
            const Ran known = run(u"dpkg-query"_s, {u"--show"_s, u"--showformat=${Status}"_s, name});
            QVERIFY2(known.output == u"install ok installed"_s, qPrintable(name));
        }
    }

    // The maintainer scripts that hold the nights while dpkg replaces or removes the program: those of the sources,
    // for the package's prefix and version, each a program of root's.
    void maintainerScripts() {
        const QString control = root_.filePath(u"control"_s);
        const Ran extracted = run(u"dpkg-deb"_s, {u"--control"_s, package_, control});
        QVERIFY2(extracted.status == 0, qPrintable(extracted.errors));
        const QString version =
            run(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {u"--version"_s}).output.section(u'\n', 0, 0).mid(9);
        for (const QString& script : {u"preinst"_s, u"postinst"_s, u"prerm"_s, u"postrm"_s}) {
            QString source = QString::fromUtf8(
                testsupport::readBytes(readme::sourceRoot() + u"/src/app/install/package/"_s + script + u".in"_s));
            source.replace(u"@PREFIX@"_s, u"/opt/quillory"_s).replace(u"@VERSION@"_s, version);
            QCOMPARE(QString::fromUtf8(testsupport::readBytes(control + u'/' + script)), source);
            QCOMPARE(modeOf(control + u'/' + script), 0755);
            const Ran parsed = run(u"sh"_s, {u"-n"_s, control + u'/' + script});
            QVERIFY2(parsed.status == 0, qPrintable(script + parsed.errors));
        }
    }

    // Unpacked, the program runs from the package's files and names its build as the built program does.
    void unpackedProgramRuns() {
        const Ran built = run(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {u"--version"_s});
        const Ran packed = run(unpacked_ + u"/opt/quillory/bin/quillory"_s, {u"--version"_s});
        QCOMPARE(packed.status, 0);
        QCOMPARE(packed.output, built.output);
        QVERIFY2(packed.output.section(u'\n', 1, 1).startsWith(u"ビルド: "_s), qPrintable(packed.output));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
