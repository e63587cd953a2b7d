#pragma once

#include "platform/ui/ui.h"

#include <QImage>

namespace slipwindow {

// The version dialog: the program's title, version and legal notice, a thank-you line with the support mail
// address as a link, and the system information button.
class SFrm_About : public platform::ui::Form {
public:
    SFrm_About();

    platform::ui::Image Img_Icon{this, QStringLiteral("Img_Icon")};
    platform::ui::Label lblTitle{this, QStringLiteral("lblTitle")};
    platform::ui::Label lblVersion{this, QStringLiteral("lblVersion")};
    platform::ui::Label lblCopyright{this, QStringLiteral("lblCopyright")};
    platform::ui::ControlArray<platform::ui::Line> Line1{this, QStringLiteral("Line1"), 2};
    platform::ui::ControlArray<platform::ui::Label> lblDisclaimer{this, QStringLiteral("lblDisclaimer"), 4};
    platform::ui::CommandButton cmdOK{this, QStringLiteral("cmdOK")};
    platform::ui::CommandButton cmdSysInfo{this, QStringLiteral("cmdSysInfo")};

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void lblDisclaimer_Click(int Index);
    void StartSysInfo();

protected:
    void design() override;
};

// The program's icon, 32 pixels square: a slip with its header and detail lines. The About box shows it, and it is
// the icon of the application and its windows.
QImage programIcon();

// The support address the link opens, and the program's version and legal notice.
extern const QString kSupportMailAddress;
extern const QString kLegalNotice;
inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 0;

} // namespace slipwindow
