#include "dataimport/read/header_check.h"

#include "datafiles/read_texts.h"
#include "dataimport/read/slip_builder_boxes.h"
#include "platform/text/escape.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"

namespace dataimport {

namespace vb = platform::vb;
using platform::text::valueInMessage;

QString HeaderCheck::begin(const datafiles::Record& record, quint64 calcStart) {
    calcStart_ = calcStart;
    first_.clear();
    number_.clear();
    try {
        for (const datafiles::HeaderItem& item : source_.repeatedHeaderItems())
            first_.push_back(source_.headerValue(item, record));
        number_ = vb::Trim(vb::halfWidthForms(source_.slipNumber(record)));
        return QString();
    } catch (const std::exception& failure) {
        first_.clear();
        return datafiles::texts::headerUnread(vb::causeOf(failure));
    }
}

HeaderCheck::Compared HeaderCheck::compare(const SlipBoxes& boxes, const datafiles::Record& record,
                                           const QString& recordName, const QString& firstName) {
    Compared compared;
    fieldengine::FieldEngine& fields = boxes.fields();
    const qint32 kind = source_.kind();
    const qint32 numberItem = source_.slipNumberItem().item;
    const std::vector<datafiles::HeaderItem>& items = source_.repeatedHeaderItems();
    for (std::size_t i = 0; i < items.size() && i < first_.size(); ++i) {
        try {
            const QString value = source_.headerValue(items[i], record);
            const QString& first = first_[i];
            if (value == first || vb::Trim(value).isEmpty())
                continue;
            // reading.md 6.3: a value the first line left blank is the later line's (an exporter may write a remark on
            // the slip's last line only); the slip's number is its key, not to be filled in later.
            if (vb::Trim(first).isEmpty() && items[i].item != numberItem) {
                datafiles::ItemValue& given = compared.given.emplace_back();
                given.item = qint16(items[i].item);
                given.value = given.read = value;
                given.given = true;
                first_[i] = value;
                continue;
            }
            const PlacedBox placed = boxes.place(kind, items[i].item, 0);
            if (placed.block == datafiles::ItemBlock::Head2 &&
                fields.lastCalcWriteOf(slipmodel::Head2, placed.index) > calcStart_)
                continue;
            if (fields.prepareReadValue(*placed.box, placed.index, value).boxText ==
                fields.prepareReadValue(*placed.box, placed.index, first).boxText)
                continue;
            const QString title = fields.itemTitleOf(*placed.box, placed.index);
            // Lines of another slip number are another slip's, whatever the key that put them in this one.
            if (items[i].item == numberItem) {
                if (compared.fault.isEmpty())
                    compared.fault = datafiles::texts::slipNumberDiffers(title, valueInMessage(value), firstName,
                                                                         valueInMessage(first));
                continue;
            }
            compared.said << datafiles::texts::headerDiffers(recordName, title, valueInMessage(value), firstName,
                                                             valueInMessage(first));
        } catch (const std::exception& failure) {
            // A line that cannot be compared may be another slip's: the slip is not printed on a guess.
            if (compared.fault.isEmpty())
                compared.fault = datafiles::texts::headerNotCompared(source_.itemName(items[i].item), firstName,
                                                                     vb::causeOf(failure));
            return compared;
        }
    }
    return compared;
}

} // namespace dataimport
