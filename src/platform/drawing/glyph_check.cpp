/*
 * Tells whether each character of a text can be drawn in a font as the printer would draw it, and
 * builds the message that names the first one that cannot. Font entries are built lazily and kept
 * for the life of the process in unlocked static state, keyed by name, weight and italic. Each
 * entry holds the per-character answers. firstMissingGlyph walks the text against one entry and
 * returns what it found, and missingGlyphText picks the wording from those fields.
 */
#include "platform/drawing/glyph_check.h"

#include "platform/drawing/drawing.h"
#include "platform/drawing/drawing_texts.h"
#include "platform/fs/system_fault.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <tuple>
#include <unistd.h>

namespace platform::drawing {

namespace {

// The metrics of the resolved font, what the stored name maps to, and the family Qt actually
// matched; `drawable` caches each character's answer.
struct FontEntry {
    explicit FontEntry(const QFont& font)
        : metrics(font) {}
    QFontMetricsF metrics;
    QString substitute;
    bool substituteInstalled = false;
    QString family;
    QHash<char32_t, bool> drawable;
};

using FontKey = std::tuple<QString, int, bool>;

FontEntry& entryFor(const QString& fontName, int weight, bool italic) {
    // std::map nodes never move on insertion, so `last` stays valid while later fonts are added.
    static std::map<FontKey, FontEntry> entries;
    static FontEntry* last = nullptr;
    static FontKey lastKey;
    FontKey key{fontName, weight, italic};
    // Repeated calls for the same font, as in a batch of slips, skip the map lookup.
    if (last && key == lastKey)
        return *last;
    auto found = entries.find(key);
    if (found == entries.end()) {
        QFont font = printFont(fontName);
        font.setWeight(QFont::Weight(weight));
        font.setItalic(italic);
        FontEntry entry(font);
        entry.substitute = fontFamilyFor(fontName);
        entry.substituteInstalled = QFontDatabase::hasFamily(entry.substitute);
        // Without any font Qt falls back to its box engine, which has no family.
        entry.family = QFontInfo(font).family();
        found = entries.emplace(key, std::move(entry)).first;
    }
    lastKey = std::move(key);
    last = &found->second;
    return *last;
}

bool drawable(FontEntry& entry, char32_t character) {
    auto known = entry.drawable.constFind(character);
    if (known == entry.drawable.cend())
        known = entry.drawable.insert(character, !entry.family.isEmpty() && entry.metrics.inFontUcs4(character));
    return known.value();
}

// Whether the process can open one more file: the font configuration reads its files when a font is first asked
// for, and a process at its limit of open files finds none. The errno of the failure, or 0.
int openFileFault() {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    // Only a full descriptor table (EMFILE or ENFILE) is reported; any other failure gives 0, as
    // does a successful open.
    return errno == EMFILE || errno == ENFILE ? errno : 0;
}

QString codeOf(char32_t character) {
    // At least four uppercase hex digits: 0xE9 gives "U+00E9", 0x1F600 gives "U+1F600".
    return QStringLiteral("U+") + QStringLiteral("%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

std::optional<MissingGlyph> firstMissingGlyph(const QString& fontName, const QString& text, int weight, bool italic) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    FontEntry* entry = nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace() || c.category() == QChar::Other_Control)
            continue;
        // Built only for the first character that needs a check, so a text of blanks never touches
        // the font database.
        if (!entry)
            entry = &entryFor(fontName, weight, italic);
        const auto missing = [&](char32_t character) {
            return MissingGlyph{fontName,      entry->substitute, entry->substituteInstalled,
                                entry->family, character,         entry->family.isEmpty() ? openFileFault() : 0};
        };
        if (c.isSurrogate()) {
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            // A pair yields its full code point: D83D followed by DE00 gives U+1F600. A lone
            // surrogate is reported as its own unit.
            return missing(pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : char32_t(c.unicode()));
        }
        if (!drawable(*entry, c.unicode()))
            return missing(c.unicode());
    }
    return std::nullopt;
}

QString missingGlyphText(const MissingGlyph& missing) {
    const bool substituted = missing.substitute != missing.fontName;
    // A descriptor shortage outranks every other wording, since the fonts may well be installed.
    if (missing.family.isEmpty() && missing.openFault != 0)
        return texts::fontNotOpened(missing.fontName, QString::fromUcs4(&missing.character, 1),
                                    codeOf(missing.character), platform::fs::systemFaultText(missing.openFault));
    QString how;
    if (missing.family.isEmpty())
        how = substituted ? texts::noFontAtAll(missing.substitute) : texts::noFontToPrint();
    else if (substituted && !missing.substituteInstalled)
        how = texts::printedInsteadOf(missing.substitute, missing.family);
    else
        how = texts::printedIn(missing.family);
    return texts::glyphMissing(missing.fontName, how, QString::fromUcs4(&missing.character, 1),
                               codeOf(missing.character));
}

} // namespace platform::drawing
