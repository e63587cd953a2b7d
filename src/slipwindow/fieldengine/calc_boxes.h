#pragma once

#include "platform/vb/currency.h"
#include "slipmodel/item_definition.h"

#include <QString>
#include <QtGlobal>

namespace fieldengine {

// The window's values of one detail line that no box shows, as the detail records keep them.
enum class LineValue : int {
    Quantity,
    QuantityCand1,
    QuantityCand2,
    QuantityCand3,
    QuantityFactor1,
    QuantityFactor2,
    QuantityFactor3,
    LineTax,
    LineNetAmount,
};

// What a calculation works on: the detail and footer boxes of the slip of one kind, reached by item number,
// and the per-line values. The slip window is one such slip; the same calculations run on any other.
class CalcBoxes {
public:
    virtual ~CalcBoxes() = default;

    // The slip kind whose items and map the calculation uses.
    virtual qint32 kind() const = 0;
    // The text of the first box of detail item `item` on `line` (0-based); the empty text for an item that
    // has no box.
    virtual QString meisaiText(qint32 line, qint32 item) = 0;
    // The amount that text holds, as amountOfText gives it (a slip may keep the amounts of texts it read).
    virtual bool meisaiAmount(qint32 line, qint32 item, platform::vb::Currency& value);
    // The sum of the amounts of detail item `item` (0 or more) over every line of the kind, lines without one
    // adding nothing, as meisaiAmount gives them (a slip may keep the sums of the texts it summed).
    virtual platform::vb::Currency meisaiColumnTotal(qint32 item);
    // Writes the first box of a detail item as a calculated result: trimmed, without change processing, and
    // formatted as leaving the box formats it. Nothing for an item without a box.
    virtual void setMeisaiResult(qint32 line, qint32 item, const QString& text) = 0;
    // The same for the footer items (header 2 of the kind that serves it).
    virtual QString head2Text(qint32 item) = 0;
    virtual void setHead2Result(qint32 item, const QString& text) = 0;
    // A per-line value; a line outside the slip raises error 9.
    virtual platform::vb::Currency& lineValue(LineValue value, qint32 line) = 0;
};

// The change that starts a calculation: a detail box of `item` on `line` whose text was just cut.
struct CalcChange {
    qint32 line = 0;
    qint32 item = 0;
    // The item's definition: kind 3 reads its input kind and the two count items it names.
    const slipmodel::ItemDefinition* definition = nullptr;
    // The kind's corrected-totals option is 1: corrected values, and plain ones where a line has none.
    bool correctedWithPlain = false;
};

} // namespace fieldengine
