#pragma once

#include "slipprinters/layout_rows.h"

#include <span>

// The vocabulary of the print image's layout tables. A row is a row of the slip printers' vocabulary
// (slipprinters/layout_rows.h: what is read, where it goes, pad width, decimals, zero flag, strike style and
// old text, conditions) plus what only the image has: the fixed text that sample mode draws in its place, and
// the few ways in which the image's data differ from paper. For example
//
//     draw(amount(D, 6, 9, 2).at(63.2f, 11.2f).zero(Zero::Line).zeroPrice(), u"9999999.99")
//
// is the E format's unit price: an 8-byte amount as digits-only text 9 wide with 2 decimals at column 63.2 of
// line 11.2 + 2n, "0.0" for a zero the line prints, and in sample mode "9999999.99" taken the same way.
namespace preview {

using slipprinters::Block;
using slipprinters::Row;

// How sample mode takes a row's sample text: the way the data goes (digits-only text for amounts and
// corrected values), or as it stands.
enum class SampleWay : quint8 { AsData, Plain };

struct ImageRow {
    Row row;
    const char16_t* sample = u"";
    SampleWay sampleWay = SampleWay::AsData;
    // The old text that strikes the row through in sample mode, where the row's old text is another value.
    const char16_t* sampleOld = nullptr;
    // Data mode: a value that is a numeric zero is drawn as this text ("0.0", "00").
    const char16_t* zeroText = nullptr;
    // Data mode draws the empty text (fields the image never reads from the slip).
    bool blankInData = false;

    constexpr ImageRow plainSample() const {
        ImageRow r = *this;
        r.sampleWay = SampleWay::Plain;
        return r;
    }
    constexpr ImageRow oldInSample(const char16_t* text) const {
        ImageRow r = *this;
        r.sampleOld = text;
        return r;
    }
    constexpr ImageRow zeroAs(const char16_t* text) const {
        ImageRow r = *this;
        r.zeroText = text;
        return r;
    }
};

// A row with its sample text.
constexpr ImageRow draw(const Row& row, const char16_t* sample = u"") {
    ImageRow r;
    r.row = row;
    r.sample = sample;
    return r;
}

// A row that data mode draws as the empty text.
constexpr ImageRow blank(const Row& row, const char16_t* sample) {
    ImageRow r = draw(row, sample);
    r.blankInData = true;
    return r;
}

// One print image layout: the frame's constants (slip kind, partner lines, detail lines, strike rule,
// cancellation columns, titles; its row spans stay empty) and the image's rows.
struct ImageLayout {
    slipprinters::LayoutTable frame;
    std::span<const ImageRow> above;
    std::span<const ImageRow> detail;
    std::span<const ImageRow> below;
};

} // namespace preview
