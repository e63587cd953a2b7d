/*
 * Checks the totals a slip's data gives against the sums its calculation writes into the head-2
 * boxes. Calls come in order: beginSlip clears the state, beforeFooter keeps the sums written
 * since the slip began, afterFooter puts a sum back where the footer left its total blank,
 * givenAgain only records totals, and differences compares them at the slip's end. The
 * calculation's count of writes decides which boxes hold sums and whether a sum predates the
 * footer.
 */
#include "dataimport/read/footer_totals.h"

#include "datafiles/read_texts.h"
#include "dataimport/read/slip_builder_boxes.h"
#include "platform/text/escape.h"
#include "platform/ui/controls.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipwindow/fieldengine/field_engine.h"

namespace dataimport {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

// The number a total shows or a footer gives, in its plain form ("3450" for "3,450"); a blank box is 0. False for
// text that is no number.
bool plainTotal(const QString& text, QString& plain) {
    // A blank box reads as "0", so a footer total of "0" agrees with an empty sum box.
    if (vb::Trim(text).isEmpty()) {
        plain = u"0"_s;
        return true;
    }
    return vb::dataNumberText(text, plain);
}

} // namespace

// Clearing given_ and sums_ keeps one slip's totals from being checked against the next slip's
// sums.
void FooterTotals::beginSlip(quint64 slipCalcStart) {
    slipCalcStart_ = slipCalcStart;
    footerCalcStart_ = 0;
    sums_.clear();
    given_.clear();
}

void FooterTotals::beforeFooter(const SlipBoxes& boxes, qint32 kind) {
    fieldengine::FieldEngine& fields = boxes.fields();
    sums_.clear();
    for (const auto& box : boxes.boxes(kind, datafiles::ItemBlock::Head2)) {
        const qint32 index = box->index();
        // Only boxes written by the calculation after the slip began hold a sum of this slip's
        // lines; the others keep the data's value and are not kept here.
        if (fields.lastCalcWriteOf(slipmodel::Head2, index) > slipCalcStart_)
            sums_.insert(index, box->text());
    }
    // Writes counted after this come from lines after the footer, so differences then reads the
    // sum from the box.
    footerCalcStart_ = fields.calcWriteCount();
}

void FooterTotals::afterFooter(const SlipBoxes& slipBoxes, qint32 kind, qint64 record,
                               std::vector<FooterValue> values) {
    given_.push_back({record, std::move(values)});
    fieldengine::FieldEngine& fields = slipBoxes.fields();
    platform::ui::ControlArray<platform::ui::TextBox>& boxes = slipBoxes.boxes(kind, datafiles::ItemBlock::Head2);
    const qint16 arrayNumber = datafiles::arrayNumberOf(kind, datafiles::ItemBlock::Head2);
    for (const FooterValue& v : given_.back().values) {
        const auto sum = sums_.constFind(v.box);
        // Only an empty footer total with a kept sum is restored; a given value stays for
        // differences to judge.
        if (!vb::Trim(v.read).isEmpty() || sum == sums_.cend())
            continue;
        // The footer says nothing of the total: the lines' sum stands, as it would on a slip keyed by hand.
        platform::ui::TextBox& box = boxes(v.box);
        if (box.text() == *sum)
            continue;
        box.setText(*sum);
        // Runs the box's leave-field processing on the restored sum, as a keyed edit would.
        fields.Fnc_Text_T_LostFocus(box, v.box, arrayNumber);
    }
}

void FooterTotals::givenAgain(qint64 record, std::vector<FooterValue> values) {
    given_.push_back({record, std::move(values)});
}

FooterTotals::Differences FooterTotals::differences(const SlipBoxes& slipBoxes, qint32 kind) const {
    fieldengine::FieldEngine& fields = slipBoxes.fields();
    platform::ui::ControlArray<platform::ui::TextBox>& boxes = slipBoxes.boxes(kind, datafiles::ItemBlock::Head2);
    for (const Given& given : given_) {
        QStringList said;
        for (const FooterValue& v : given.values) {
            if (vb::Trim(v.read).isEmpty())
                continue;
            const quint64 lastCalc = fields.lastCalcWriteOf(slipmodel::Head2, v.box);
            // A total the calculation has not written since the slip began is the data's own and
            // is not compared.
            if (lastCalc <= slipCalcStart_)
                continue;
            platform::ui::TextBox& box = boxes(v.box);
            // Lines after the footer have summed the total again; otherwise the sum is the one the footer found.
            const QString sum = lastCalc > footerCalcStart_ ? box.text() : sums_.value(v.box, box.text());
            QString sent;
            QString summed;
            // For example, a footer "2,550" becomes "2550" and a sum "3,450" becomes "3450"; they
            // differ, so the total is said. Text that is no number is said as well.
            if (plainTotal(v.value, sent) && plainTotal(sum, summed) && sent == summed)
                continue;
            said << datafiles::texts::footerTotalDiffers(fields.itemTitleOf(box, v.box),
                                                         platform::text::valueInMessage(v.read), sum);
        }
        // Only the first record with a differing total is returned; later records are not looked
        // at.
        if (!said.isEmpty())
            return {given.record, datafiles::texts::totalsDiffer(said.join(u"、"_s))};
    }
    return {};
}

} // namespace dataimport
