#pragma once

// The main window's state as a clerk sees it and as the next print takes it, line by line, to tell whether a command
// left the window as it found it.

#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1.h"

#include <QString>
#include <QStringList>
#include <algorithm>

namespace startedwindow {

// Every control of the window as the clerk sees it and as the next print takes it: texts, captions, values,
// colours, places, what can be used, where the focus is; the slip the window holds and the read slips held.
inline QStringList windowState(slipwindow::Form1& f) {
    QStringList lines;
    for (platform::ui::Control* c : f.allControls()) {
        QString line = c->name() + u'(' + QString::number(c->index()) + u')';
        line += QStringLiteral(" enabled=%1 visible=%2").arg(c->enabled()).arg(c->visible());
        switch (c->type()) {
        case platform::ui::ControlType::TextBox:
            line += QStringLiteral(" text=[%1] colours=%2/%3 at=%4,%5 %6x%7")
                        .arg(c->text())
                        .arg(c->backColor())
                        .arg(c->foreColor())
                        .arg(c->left())
                        .arg(c->top())
                        .arg(c->width())
                        .arg(c->height());
            break;
        case platform::ui::ControlType::Label:
            line += QStringLiteral(" caption=[%1] colour=%2").arg(c->caption()).arg(c->foreColor());
            break;
        case platform::ui::ControlType::CommandButton:
        case platform::ui::ControlType::Menu:
        case platform::ui::ControlType::Frame:
            line += QStringLiteral(" caption=[%1]").arg(c->caption());
            break;
        case platform::ui::ControlType::ComboBox:
            line += QStringLiteral(" text=[%1]").arg(c->text());
            break;
        case platform::ui::ControlType::UpDown: {
            const auto* spin = static_cast<const platform::ui::UpDown*>(c);
            line += QStringLiteral(" %1..%2 at %3").arg(spin->min()).arg(spin->max()).arg(spin->value());
            break;
        }
        default:
            break;
        }
        lines << line;
    }
    const platform::ui::Control* focused = f.activeControl();
    lines << QStringLiteral("focus ") +
                 (focused ? focused->name() + u'(' + QString::number(focused->index()) + u')' : QStringLiteral("none"));
    lines << QStringLiteral("status ") + f.StatusBar1.simpleText();
    const slipmodel::SlipModelState& s = slipmodel::state();
    lines << QStringLiteral("read slips %1, shown %2, saved slip %3")
                 .arg(s.ReadSlipCount)
                 .arg(s.ReadSlipNowNo)
                 .arg(f.DispRecNo);
    lines << QStringLiteral("read files ") + f.ReadFileNameList.join(u'|');
    QByteArray slip = f.SlipPrintBuffer.Head.encode();
    for (int j = 0; j <= f.SlipPrintBuffer.Meisai.ubound(); ++j)
        slip += f.SlipPrintBuffer.Meisai[j].encode();
    lines << QStringLiteral("slip ") + QString::fromLatin1(slip.toHex());
    QByteArray shown = s.DispSlipBuffer.Head.encode();
    for (int j = 0; j <= s.DispSlipBuffer.Meisai.ubound(); ++j)
        shown += s.DispSlipBuffer.Meisai[j].encode();
    lines << QStringLiteral("image slip ") + QString::fromLatin1(shown.toHex());
    return lines;
}

// The lines in which two states differ.
inline QStringList differences(const QStringList& a, const QStringList& b) {
    QStringList found;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            found << a.value(i).left(160) + QStringLiteral("  <>  ") + b.value(i).left(160);
    }
    return found;
}

} // namespace startedwindow
