#include "slipmodel/slip_catalogue.h"

#include "common/file_ops.h"
#include "common/first_run.h"
#include "common/state.h"
#include "platform/fs/paths.h"
#include "platform/ini/profile.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/slipmodel_state.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <exception>

namespace slipmodel {

namespace {

const QString kPatternPrefix = QStringLiteral("ﾊﾟﾀｰﾝ");

// Twips per pixel of the screen (15 at 96 dpi when no screen is known).
void screenTwipsPerPixel(double& x, double& y) {
    x = 15.0;
    y = 15.0;
    // Without a GUI application (tests, batch helpers) there is no screen to ask.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (screen->logicalDotsPerInchX() > 0)
            x = 1440.0 / screen->logicalDotsPerInchX();
        if (screen->logicalDotsPerInchY() > 0)
            y = 1440.0 / screen->logicalDotsPerInchY();
    }
}

qint32 roundToLong(double v) {
    // Halves to even, as the conversion to a whole number does.
    return static_cast<qint32>(std::nearbyint(v));
}

platform::ini::ProfileSnapshot picFileProfile() {
    return common::programFileProfile(platform::fs::programFolder(), QStringLiteral("PicFile.ini"));
}

} // namespace

qint32 Fnc_InitDenpyouKind() {
    try {
        SlipModelState& s = state();
        s.UseDenpyouKind.redim(-1, DenpyouKindSlotLast);
        s.UsePrintDenpyou.redim(0, PrintDenpyouLast);
        s.PrintDenpyouKind.redim(0, PrintDenpyouLast);
        s.DenpyouImageWidth.redim(0, PrintDenpyouLast);
        s.DenpyouImageHeight.redim(0, PrintDenpyouLast);
        s.DenpyouImageFile.redim(0, PrintDenpyouLast);
        s.PrintDenpyouName.redim(0, PrintDenpyouLast);
        s.DenpyouPrintInfo.redim(0, PrinterPatternLast, 0, PrintDenpyouLast);
        for (int t = 0; t <= PrintDenpyouLast; ++t)
            s.PrintDenpyouKind[t] = -1;

        for (int t = 0; t <= PrintDenpyouFormLast; ++t)
            s.PrintDenpyouName[t] = printDenpyouNameOf(t);

        Fnc_SetUseDenpyouKind();

        // Read once for every form: a file that cannot be read is said once.
        const platform::ini::ProfileSnapshot picFile = picFileProfile();
        auto setForm = [&s, &picFile](int type, int kind) {
            s.UsePrintDenpyou[type] = s.UseDenpyouKind[kind];
            s.PrintDenpyouKind[type] = kind;
            s.DenpyouImageWidth[type] = denpyouImagePixelWidth(type);
            s.DenpyouImageHeight[type] = denpyouImagePixelHeight(type);
            if (s.UseDenpyouKind[kind])
                Fnc_SetDenpyouImageFile(type, picFile);
        };
        for (int type = 0; type <= PrintDenpyouFormLast; ++type)
            setForm(type, printDenpyouKindOf(type));

        double tx = 15.0;
        double ty = 15.0;
        screenTwipsPerPixel(tx, ty);
        for (int t = 0; t <= PrintDenpyouLast; ++t) {
            s.DenpyouImageWidth[t] = roundToLong(s.DenpyouImageWidth[t] * tx);
            s.DenpyouImageHeight[t] = roundToLong(s.DenpyouImageHeight[t] * ty);
        }

        for (int k = 0; k <= DenpyouKindSlotLast; ++k) {
            if (s.UseDenpyouKind[k])
                return k;
        }
        return DenpyouKindSlotLast + 1;
    } catch (const std::exception&) {
        return -1;
    }
}

bool Fnc_SetUseDenpyouKind() {
    try {
        SlipModelState& s = state();
        if (!s.UseDenpyouKind.isAllocated())
            s.UseDenpyouKind.redim(-1, DenpyouKindSlotLast);
        for (int k = DenpyouKindFirst; k <= DenpyouKindLast; ++k)
            s.UseDenpyouKind[k] = s.EditionKinds[static_cast<std::size_t>(k)];

        qint32 group = -1;
        for (int k = 0; k <= DenpyouKindSlotLast; ++k) {
            if (k > DenpyouKindLast || !s.UseDenpyouKind[k])
                continue;
            if (k == 0 || k == 1)
                group = (group == -1 || group == 1) ? 1 : 0;
            else if (k >= 2 && k <= 6)
                group = (group == -1) ? k : 0;
            else
                group = (group == -1 || group == 7) ? 7 : 0;
        }
        s.UseDenpyouGroup = group;
        // The common settings reader and writer skip the kinds this edition does not offer.
        common::state().isDenpyouKindEnabled = isDenpyouKindEnabled;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The value of PicFile.ini is a path of the system's own form: a drive-letter or "\\server" path (or a path
// from the root) is taken as it stands, anything else lies below the program folder. The print image reads a form
// only below FORM (isBlankFormPath), and says any other.
bool Fnc_SetDenpyouImageFile(qint32 PrintDenpyou, const platform::ini::ProfileSnapshot& picFile) {
    try {
        const QString folder = platform::fs::programFolder();
        QString value;
        common::getIniString(picFile, QStringLiteral("伝票イメージ"),
                             QStringLiteral("File") + QString::number(PrintDenpyou), value);
        value = platform::vb::Trim(value);
        const bool absolute = value.mid(1, 1) == QStringLiteral(":") || value.startsWith(QStringLiteral("\\\\")) ||
                              value.startsWith(QLatin1Char('/'));
        const QString path = platform::fs::normalizePath(value);
        state().DenpyouImageFile[PrintDenpyou] = absolute ? path : platform::fs::joinPath(folder, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool isBlankFormPath(const QString& path) {
    const QString forms = platform::fs::withTrailingSlash(
        platform::fs::joinPath(platform::fs::programFolder(), QStringLiteral("FORM")));
    if (!path.startsWith(forms))
        return false;
    // Named as a path below it, never one that climbs out again.
    const QStringList names = path.mid(forms.size()).split(QLatin1Char('/'));
    return std::none_of(names.cbegin(), names.cend(), [](const QString& name) {
        return name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..");
    });
}

qint16 Fnc_GetMeisaiLineCount(qint32 PrintDenpyou) {
    const qint32 type = PrintDenpyou == -1 ? state().DispPrintDenpyou : PrintDenpyou;
    if (type < 0 || type > PrintDenpyouFormLast)
        return 0;
    return printDenpyouLinesOf(type);
}

bool Fnc_SetMeisaiGyouMax() {
    SlipModelState& s = state();
    s.MeisaiGyouMax.redim(DenpyouKindFirst, DenpyouKindLast);
    for (int k = DenpyouKindFirst; k <= DenpyouKindLast; ++k)
        s.MeisaiGyouMax[k] = meisaiGyouMaxOf(k);
    return true;
}

bool Fnc_GetDefaultPaperSize(qint32 PrintDenpyou, float& Width, float& Height) {
    printDenpyouPaperOf(PrintDenpyou, Width, Height);
    return true;
}

QString Fnc_GetPatternName(qint32 PrinterPattern) {
    if (PrinterPattern == 0)
        return QStringLiteral("標準");
    return kPatternPrefix + QString::number(PrinterPattern);
}

qint32 Fnc_GetPatternNo(const QString& Name) {
    try {
        if (Name == QStringLiteral("標準"))
            return 0;
        if (Name.left(5) != kPatternPrefix)
            return 0;
        const QString tail = Name.mid(5);
        if (!platform::vb::IsNumeric(tail))
            return 0;
        return platform::vb::CLng(tail);
    } catch (const std::exception&) {
        return 0;
    }
}

bool Fnc_SetDenpyouKindName() {
    try {
        SlipModelState& s = state();
        s.DenpyouKindName.redim(DenpyouKindFirst, DenpyouKindLast);
        for (int k = DenpyouKindFirst; k <= DenpyouKindLast; ++k)
            s.DenpyouKindName[k] = denpyouKindNameOf(k);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool isDenpyouKindEnabled(qint32 DenpyouKind) {
    // Asked for every write and leaving of a box: one unsigned compare checks both bounds (a kind below the lower
    // one wraps around past the count).
    const platform::vb::Array<bool>& use = state().UseDenpyouKind;
    if (!use.isAllocated())
        return false;
    const quint64 at = static_cast<quint64>(static_cast<qint64>(DenpyouKind) - use.lbound());
    return at < static_cast<quint64>(use.count()) && use.data()[at];
}

} // namespace slipmodel
