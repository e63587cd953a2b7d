#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

namespace platform::io {
class RecordReader;
class RecordWriter;
} // namespace platform::io

namespace slipmodel {

// One print setting (printer pattern, print form type); 1024 bytes in DenpyouPrintInfo.VKT. Texts are
// held as read (a fresh record holds NUL characters, as a fixed-length text does) and stored blank padded.
struct DenpyouPrintInfoRecord {
    static constexpr int EncodedSize = 1024;
    static constexpr int NameWidth = 255;
    static constexpr int PartnerWidth = 50;
    static constexpr int PartnerLines = 7;

    // Texts of NULs, one shared copy per width: the array of 187 records is made anew by every read.
    static QString nulText(int width);

    QString PrinterName = nulText(NameWidth);
    qint16 UsePaperSize = 0;
    float PaperWidth = 0;
    float PaperHeight = 0;
    QString FontName = nulText(NameWidth);
    float FontSize = 0;
    qint16 InitPerSlip = 0;
    qint32 JisyaNoPosition = 0;
    std::array<qint32, 20> PrintInfoReserved{};
    std::array<QString, PartnerLines> TorihikisakiName{
        nulText(PartnerWidth), nulText(PartnerWidth), nulText(PartnerWidth), nulText(PartnerWidth),
        nulText(PartnerWidth), nulText(PartnerWidth), nulText(PartnerWidth)};
    qint16 UsePaperBin = 0;
    qint16 UsePaperSizeId = 0;
    qint32 PaperBin = 0;
    qint32 PaperSizeId = 0;
    std::array<quint8, 52> PrintInfoReserved2{};

    void encode(platform::io::RecordWriter& w) const;
    static DenpyouPrintInfoRecord decode(platform::io::RecordReader& r);

    friend bool operator==(const DenpyouPrintInfoRecord&, const DenpyouPrintInfoRecord&) = default;
};

inline constexpr int PrintInfoPatterns = 11; // printer patterns 0..10
inline constexpr int PrintInfoTypes = 17;    // print form types 0..16
inline constexpr int OldPrintInfoTypes = 16; // data sets before the spare type
inline constexpr qint64 PrintInfoFileSize = qint64(PrintInfoPatterns) * PrintInfoTypes * 1024;       // 191,488
inline constexpr qint64 OldPrintInfoFileSize = qint64(PrintInfoPatterns) * OldPrintInfoTypes * 1024; // 180,224

// Reads DenpyouPrintInfo.VKT of the folder into DenpyouPrintInfo, upgrading a file of 16 print form types;
// with intPara_Reset the defaults of types 0..15. The live array is replaced only when the read succeeds.
bool Fnc_ReadDenpyouPrintInfo(const QString& strPara_Folder, qint16 intPara_Reset);
// Writes the whole array; an empty folder writes nothing (True).
bool Fnc_WriteDenpyouPrintInfo(const QString& strPara_Folder);
// As Fnc_WriteDenpyouPrintInfo, but a file that already holds exactly these bytes is left as it is (no
// replacement, no syncs); a missing, short, long or unreadable file is written.
bool writeDenpyouPrintInfoIfChanged(const QString& strPara_Folder);
// DenpyouPrintInfo.VKT of the folder: the file those write.
QString denpyouPrintInfoPath(const QString& strPara_Folder);

} // namespace slipmodel
