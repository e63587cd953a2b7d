/*
 * Tries each printed value and strike mark against its font without drawing anything, and keeps
 * the first character a font cannot draw. place skips items whose print flag is off and prepares
 * the text as printing does. Values go to the value font and marks to the mark font.
 */
#include "slipprinters/glyph_check_sink.h"

#include "common/text/sjis_text.h"
#include "platform/vb/strings.h"
#include "printing/print_item.h"
#include "printing/printing_state.h"

#include <exception>
#include <utility>

namespace slipprinters {

namespace vb = platform::vb;

GlyphCheckSink::GlyphCheckSink(qint32 printerPattern, qint32 printDenpyou, GlyphFont valueFont, GlyphFont markFont)
    : pattern_(printerPattern)
    , type_(printDenpyou)
    , valueFont_(std::move(valueFont))
    , markFont_(std::move(markFont)) {}

void GlyphCheckSink::check(const GlyphFont& font, const QString& text) {
    // Only the first missing glyph is kept. Once one is found, check asks the fonts nothing more,
    // and stopped() reports it.
    if (!missing_)
        missing_ = platform::drawing::firstMissingGlyph(font.name, text, font.weight, font.italic);
}

void GlyphCheckSink::place(const PlacedItem& item) {
    try {
        // An item its print flag switches off is not printed, so it is not checked.
        if (printing::state().Positions.DPrintOk(pattern_, type_, item.itemNo) == 0)
            return;
        const QString s = printing::printItemText(item.text, item.padWidth, item.decimals, item.zeroFlag);
        // A blank value is not tried in the value font.
        if (!vb::Trim(item.text).isEmpty())
            check(valueFont_, s);
        // Marks are tried only for the "=" and "*" strike styles, and only when both the old text
        // and the prepared value stay non-empty after trimming with Fnc_StrNullCut.
        const bool marks = item.strikeStyle == printing::StrikeEquals || item.strikeStyle == printing::StrikeAsterisks;
        if (marks && !common::Fnc_StrNullCut(item.oldText, common::TrimBoth).isEmpty() &&
            !common::Fnc_StrNullCut(s, common::TrimBoth).isEmpty())
            check(markFont_, item.strikeStyle == printing::StrikeEquals ? QStringLiteral("=") : QStringLiteral("*"));
    } catch (const std::exception&) {
        // A value that fails on its way prints nothing.
    }
}

} // namespace slipprinters
