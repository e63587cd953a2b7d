#pragma once

// The code blocks of the README and of the guides it names (docs/office.md and the others) as they give them, for the
// tests that run their steps: a step that does not work as written fails the suite, and so does a step that a test
// looks for and no longer finds where the guide holds it.

#include "support/test_support.h"

#include <QDir>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace readme {

// A README step run to its end: its exit status (-1: ended by a signal, or killed when it had not ended in time) and
// what it wrote.
struct Ran {
    int status = -1;
    QString output;
    QString errors;
};

inline Ran run(const QStringList& command, const QProcessEnvironment& environment, const QString& folder,
               int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(command.first(), command.mid(1));
    Ran ran;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return ran;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        ran.status = process.exitCode();
    ran.output = QString::fromUtf8(process.readAllStandardOutput());
    ran.errors = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

struct Block {
    QString language; // what follows the opening fence: "sh", "crontab", "ini", or empty
    QString text;     // its lines, each ended by a line feed
    QString firstLine() const { return text.section(u'\n', 0, 0); }
};

inline QString sourceRoot() {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../.."));
}

// The guide that holds the office's steps, from the sources' top folder.
inline const QString Office = QStringLiteral("docs/office.md");

// A document of the sources by its path from their top folder ("README.md", "docs/office.md").
inline QString text(const QString& document) {
    return QString::fromUtf8(testsupport::readBytes(sourceRoot() + u'/' + document));
}

// The README and every document it names: the top folder's Markdown files and those of docs/.
inline QStringList documents() {
    QStringList found;
    for (const QString& name : QDir(sourceRoot()).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        found << name;
    for (const QString& name :
         QDir(sourceRoot() + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        found << QStringLiteral("docs/") + name;
    return found;
}

// The section of a document that begins with the heading ("## Removal", "### The drop folder") up to the next heading
// of its level or a higher one; empty when there is none.
inline QString section(const QString& document, const QString& heading) {
    const qsizetype level = heading.indexOf(u' ');
    QString out;
    bool in = false;
    for (const QString& line : text(document).split(u'\n')) {
        const qsizetype marks = line.startsWith(u'#') ? line.indexOf(u' ') : -1;
        if (marks > 0 && line.left(marks) == QString(marks, u'#') && marks <= level)
            in = line == heading;
        else if (in)
            out += line + u'\n';
    }
    return out;
}

// The fenced blocks of a text, in order.
inline QList<Block> blocks(const QString& markdown) {
    QList<Block> found;
    const QStringList lines = markdown.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QStringLiteral("```")))
            continue;
        Block block{lines[i].mid(3).trimmed(), QString()};
        qsizetype j = i + 1;
        while (j < lines.size() && lines[j] != QStringLiteral("```"))
            block.text += lines[j++] + u'\n';
        if (j < lines.size())
            found.append(block);
        i = j;
    }
    return found;
}

// A document's shell blocks.
inline QList<Block> shellBlocks(const QString& document) {
    QList<Block> shell;
    for (const Block& block : blocks(text(document))) {
        if (block.language == QStringLiteral("sh"))
            shell.append(block);
    }
    return shell;
}

// A document's shell block whose first line begins with `start`; empty when there is none.
inline QString shellBlock(const QString& document, const QString& start) {
    for (const Block& block : shellBlocks(document)) {
        if (block.firstLine().startsWith(start))
            return block.text;
    }
    return QString();
}

// The office guide's shell blocks, and the one whose first line begins with `start`.
inline QList<Block> officeShellBlocks() {
    return shellBlocks(Office);
}
inline QString officeShellBlock(const QString& start) {
    return shellBlock(Office, start);
}

} // namespace readme
