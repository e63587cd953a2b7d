// The README and the guides it names, as a reader follows them: every relative link leads to a file of the sources and,
// where it names a heading, to a heading of that file (as GitHub makes its anchor); the README names every guide; a
// command block stands between paragraphs, never in the middle of a sentence; an administrator's command is named with
// sudo; and the README's time of the tests is the range of its measured figures.
#include "support/readme_blocks.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A document's lines outside its fenced blocks, each with its inline code removed (a path in backticks is no link).
QStringList proseLines(const QString& document) {
    QStringList lines;
    bool fenced = false;
    for (const QString& line : readme::text(document).split(u'\n')) {
        if (line.startsWith(u"```"_s)) {
            fenced = !fenced;
            continue;
        }
        if (!fenced)
            lines << QString(line).remove(QRegularExpression(u"`[^`]*`"_s));
    }
    return lines;
}

// The anchor GitHub gives a heading: lower case, every character but letters, digits, blanks, hyphens and underscores
// left out, each blank a hyphen; a second heading of the same anchor gets "-1", a third "-2".
QSet<QString> anchors(const QString& document) {
    QSet<QString> found;
    QHash<QString, int> seen;
    for (const QString& line : proseLines(document)) {
        static const QRegularExpression heading(u"^#{1,6} (.*)$"_s);
        const QRegularExpressionMatch m = heading.match(line);
        if (!m.hasMatch())
            continue;
        QString anchor;
        for (const QChar c : m.captured(1).toLower()) {
            if (c.isLetterOrNumber() || c == u'-' || c == u'_' || c.isMark())
                anchor += c;
            else if (c == u' ')
                anchor += u'-';
        }
        const int times = seen[anchor]++;
        found.insert(times == 0 ? anchor : anchor + u'-' + QString::number(times));
    }
    return found;
}

struct Link {
    int line;
    QString target;
};

QList<Link> relativeLinks(const QString& document) {
    QList<Link> links;
    const QStringList lines = proseLines(document);
    static const QRegularExpression link(u"\\]\\(([^()\\s]+)\\)"_s);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (QRegularExpressionMatchIterator it = link.globalMatch(lines[i]); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (!target.contains(u"://"_s) && !target.startsWith(u"mailto:"_s))
                links.append({int(i + 1), target});
        }
    }
    return links;
}

} // namespace

class TestDocumentLinks : public QObject {
    Q_OBJECT

private slots:
    void everyLinkResolves_data() {
        QTest::addColumn<QString>("document");
        for (const QString& document : readme::documents())
            QTest::newRow(qPrintable(document)) << document;
    }
    void everyLinkResolves() {
        QFETCH(QString, document);
        const QString folder = QFileInfo(readme::sourceRoot() + u'/' + document).path();
        for (const Link& link : relativeLinks(document)) {
            const QString where = u"%1, line %2: %3"_s.arg(document).arg(link.line).arg(link.target);
            const QString file = link.target.section(u'#', 0, 0);
            const QString anchor = link.target.section(u'#', 1);
            const QString path = file.isEmpty() ? readme::sourceRoot() + u'/' + document : folder + u'/' + file;
            QVERIFY2(QFileInfo::exists(path), qPrintable(where));
            if (anchor.isEmpty())
                continue;
            const QString linked = QDir(readme::sourceRoot()).relativeFilePath(QFileInfo(path).canonicalFilePath());
            QVERIFY2(linked.endsWith(u".md"_s), qPrintable(where));
            QVERIFY2(anchors(linked).contains(anchor), qPrintable(where));
        }
    }

    // The README is the front page: it links every guide of the sources, and the office's steps are in a guide.
    void readmeNamesEveryGuide() {
        QSet<QString> linked;
        for (const Link& link : relativeLinks(u"README.md"_s))
            linked.insert(QDir::cleanPath(link.target.section(u'#', 0, 0)));
        const QStringList documents = readme::documents();
        QVERIFY(documents.contains(readme::Office));
        for (const QString& document : documents) {
            if (document != u"README.md"_s)
                QVERIFY2(linked.contains(document), qPrintable(document));
        }
    }

    // A block ends what its sentence said: the line after a block begins a paragraph, a heading or a list item of its
    // own (a sentence that went on after the block would begin with a small letter).
    void noBlockInsideASentence_data() { everyLinkResolves_data(); }
    void noBlockInsideASentence() {
        QFETCH(QString, document);
        const QStringList lines = readme::text(document).split(u'\n');
        bool fenced = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].startsWith(u"```"_s))
                continue;
            fenced = !fenced;
            if (fenced) {
                QVERIFY2(i == 0 || lines[i - 1].trimmed().isEmpty(),
                         qPrintable(u"%1, line %2: no blank line before the block"_s.arg(document).arg(i + 1)));
                continue;
            }
            qsizetype next = i + 1;
            while (next < lines.size() && lines[next].trimmed().isEmpty())
                ++next;
            if (next == lines.size())
                continue;
            QVERIFY2(next > i + 1,
                     qPrintable(u"%1, line %2: no blank line after the block"_s.arg(document).arg(i + 1)));
            const QChar first = lines[next].trimmed().front();
            QVERIFY2(!first.isLower(), qPrintable(u"%1, line %2: %3"_s.arg(document).arg(next + 1).arg(lines[next])));
        }
    }

    // A command that only the administrator may run is named as the administrator runs it, with sudo, in a block or in
    // the text alike: a clerk told to run `cupsenable office` is refused, and learns nothing of whom to ask.
    void administratorsCommandsWithSudo_data() { everyLinkResolves_data(); }
    void administratorsCommandsWithSudo() {
        QFETCH(QString, document);
        static const QRegularExpression command(
            u"(?<![\\w/.-])(cupsenable|cupsdisable|cupsaccept|cupsreject|lpadmin|groupadd|groupdel|usermod) "_s);
        const QString text = readme::text(document);
        for (QRegularExpressionMatchIterator it = command.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype line = text.left(m.capturedStart()).count(u'\n') + 1;
            QVERIFY2(text.mid(m.capturedStart() - 5, 5) == u"sudo "_s,
                     qPrintable(u"%1, line %2: %3 without sudo"_s.arg(document).arg(line).arg(m.captured(1))));
        }
    }

    // The README gives the tests' time as the range its measured figures make, from the quietest machine's to a loaded
    // one's, not the quietest figure alone.
    void readmeTestTimesAreTheMeasuredRange() {
        const QString text = readme::text(u"README.md"_s).simplified();
        static const QRegularExpression range(u"runs the tests in (\\d+) to (\\d+) minutes"_s);
        static const QRegularExpression measured(
            u"the tests (\\d+\\.\\d) minutes on the quietest machine and (\\d+\\.\\d) on a loaded one"_s);
        const QRegularExpressionMatch said = range.match(text);
        const QRegularExpressionMatch taken = measured.match(text);
        QVERIFY2(said.hasMatch(), "no range of the tests' time");
        QVERIFY2(taken.hasMatch(), "no measured figures of the tests' time");
        QCOMPARE(said.captured(1).toInt(), qRound(taken.captured(1).toDouble()));
        QCOMPARE(said.captured(2).toInt(), qRound(taken.captured(2).toDouble()));
    }
};

QTEST_GUILESS_MAIN(TestDocumentLinks)
#include "test_document_links.moc"
