#pragma once

// The texts of the messages the program has shown, in order, as the recording dialogs keep them.

#include "platform/dialogs/message_box.h"

#include <QStringList>

namespace testsupport {

inline QStringList shownMessageTexts() {
    QStringList texts;
    for (const platform::dialogs::MessageRecord& m : platform::dialogs::shownMessages())
        texts << m.text;
    return texts;
}

} // namespace testsupport
