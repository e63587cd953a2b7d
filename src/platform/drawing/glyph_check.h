#pragma once

#include <QString>
#include <optional>

// Whether a text can be drawn in a stored font as the printer draws it: the family the stored name prints as
// (printFont), with the fallback families that Qt's font matching adds for each script. A character that no font on
// the system can draw would leave its cell empty on paper without any error, so the print asks before it starts.
namespace platform::drawing {

// A character of a text that a font cannot draw.
struct MissingGlyph {
    QString fontName;   // as stored
    QString substitute; // the family the stored name stands for (fontFamilyFor)
    bool substituteInstalled = false;
    QString family; // the family Qt matched for the font; empty: the system has no font at all
    char32_t character = 0;
    // With no font found: the errno (EMFILE, ENFILE) of a process that can open no more files when it was asked, so
    // that the fonts may well be there; 0 otherwise.
    int openFault = 0;
    bool operator==(const MissingGlyph&) const = default;
};

// The first character of the text that the font cannot draw, with every fallback family Qt would draw it in;
// none when all can. Blanks and control characters are never drawn and never missing. A character outside the
// 16-bit range is missing: the printers place a text one 16-bit unit at a time. Answers are kept per font and
// character, so a batch of slips asks the font database once for each. Without a GUI application there is no font
// database and nothing is drawn: the answer is none. For the GUI thread.
std::optional<MissingGlyph> firstMissingGlyph(const QString& fontName, const QString& text, int weight = 400,
                                              bool italic = false);

// The line that tells the user which character of which font cannot be printed; where no font was found because no
// more files could be opened, it names that cause instead of fonts missing from the PC.
QString missingGlyphText(const MissingGlyph& missing);

} // namespace platform::drawing
