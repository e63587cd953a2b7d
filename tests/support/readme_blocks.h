#pragma once

// The README's code blocks as the README gives them, for the tests that run its steps: a README step that does not work
// as written fails the suite.

#include "support/test_support.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

namespace readme {

struct Block {
    QString language; // what follows the opening fence: "sh", "crontab", "ini", or empty
    QString text;     // its lines, each ended by a line feed
    QString firstLine() const { return text.section(u'\n', 0, 0); }
};

inline QString sourceRoot() {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../.."));
}

inline QString text() {
    return QString::fromUtf8(testsupport::readBytes(sourceRoot() + QStringLiteral("/README.md")));
}

// The section that begins with the heading (a "## " line) up to the next such heading; empty when there is none.
inline QString section(const QString& heading) {
    const QStringList lines = text().split(u'\n');
    QString out;
    bool in = false;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("## ")))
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

// The office section's shell blocks.
inline QList<Block> officeShellBlocks() {
    QList<Block> shell;
    for (const Block& block : blocks(section(QStringLiteral("## In the office")))) {
        if (block.language == QStringLiteral("sh"))
            shell.append(block);
    }
    return shell;
}

// The office section's shell block whose first line begins with `start`; empty when there is none.
inline QString officeShellBlock(const QString& start) {
    for (const Block& block : officeShellBlocks()) {
        if (block.firstLine().startsWith(start))
            return block.text;
    }
    return QString();
}

} // namespace readme
