#include "dataimport/read/header_check.h"

#include "dataimport/read/item_box_map.h"
#include "dataimport/read/read_texts.h"
#include "platform/text/escape.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"

namespace dataimport {

namespace vb = platform::vb;
using platform::text::escapeControls;

QString HeaderCheck::begin(const QByteArray& record, bool quoteOpen, quint64 calcStart) {
    calcStart_ = calcStart;
    first_.clear();
    number_.clear();
    try {
        for (const HeaderItem& item : items_)
            first_.push_back(source_.headerValue(item, record));
        number_ = vb::Trim(vb::halfWidthForms(source_.slipNumber(record, quoteOpen)));
        return QString();
    } catch (const std::exception& failure) {
        first_.clear();
        return texts::headerUnread(vb::causeOf(failure));
    }
}

HeaderCheck::Compared HeaderCheck::compare(slipwindow::Form1& form, const QByteArray& record, const QString& recordName,
                                           const QString& firstName) const {
    Compared compared;
    fieldengine::FieldEngine& fields = form.fields();
    const qint32 kind = slipmodel::state().NowDenpyouKind;
    const qint32 numberItem = source_.slipNumberItem().item;
    for (std::size_t i = 0; i < items_.size() && i < first_.size(); ++i) {
        try {
            const QString value = source_.headerValue(items_[i], record);
            const QString& first = first_[i];
            if (value == first || vb::Trim(value).isEmpty())
                continue;
            const PlacedBox placed = placeItem(form, kind, items_[i].item, 0);
            if (placed.block == ItemBlock::Head2 && fields.lastCalcWriteOf(slipmodel::Head2, placed.index) > calcStart_)
                continue;
            if (fields.prepareReadValue(*placed.box, placed.index, value).boxText ==
                fields.prepareReadValue(*placed.box, placed.index, first).boxText)
                continue;
            const QString title = fields.itemTitleOf(*placed.box, placed.index);
            // Lines of another slip number are another slip's, whatever the key that put them in this one.
            if (items_[i].item == numberItem) {
                if (compared.fault.isEmpty())
                    compared.fault =
                        texts::slipNumberDiffers(title, escapeControls(value), firstName, escapeControls(first));
                continue;
            }
            compared.said << texts::headerDiffers(recordName, title, escapeControls(value), firstName,
                                                  escapeControls(first));
        } catch (const std::exception& failure) {
            // A line that cannot be compared may be another slip's: the slip is not printed on a guess.
            if (compared.fault.isEmpty())
                compared.fault =
                    texts::headerNotCompared(source_.itemName(kind, items_[i].item), firstName, vb::causeOf(failure));
            return compared;
        }
    }
    return compared;
}

} // namespace dataimport
