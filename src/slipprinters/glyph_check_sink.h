#pragma once

#include "platform/drawing/glyph_check.h"
#include "slipprinters/slip_layout.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace slipprinters {

// A font as the check asks about it.
struct GlyphFont {
    QString name;
    int weight = 400;
    bool italic = false;
};

// The glyph check's sink: each value as Fnc_PrintItem puts it on paper (switched off by its print flag, prepared by
// printItemText, the "=" or "*" marks struck over it in the marks' font), tried against the fonts without drawing.
// It stops at the first character a font cannot draw. The print and the print image run their layouts through it.
class GlyphCheckSink : public ItemSink {
public:
    // The printer pattern and print form type whose print flags apply; the font of the values and of the marks.
    GlyphCheckSink(qint32 printerPattern, qint32 printDenpyou, GlyphFont valueFont, GlyphFont markFont);

    void place(const PlacedItem& item) override;
    bool stopped() const override { return missing_.has_value(); }

    const std::optional<platform::drawing::MissingGlyph>& missing() const { return missing_; }

private:
    void check(const GlyphFont& font, const QString& text);

    qint32 pattern_;
    qint32 type_;
    GlyphFont valueFont_;
    GlyphFont markFont_;
    std::optional<platform::drawing::MissingGlyph> missing_;
};

} // namespace slipprinters
