#pragma once

#include "common/common_setting.h"

#include <QString>

// What the reader and the writer of the common settings file share: its sections and the defaults of its keys.
namespace common {

inline const QString SecText = QStringLiteral("テキスト表示");
inline const QString SecLabel = QStringLiteral("ラベル表示");
inline const QString SecRegister = QStringLiteral("登録");
inline const QString SecDigits = QStringLiteral("桁数");
inline const QString SecOutput = QStringLiteral("出力");
inline const QString SecInvoice = QStringLiteral("請求書");
inline const QString SecSlip = QStringLiteral("伝票登録");
inline const QString SecTax = QStringLiteral("消費税");
inline const QString SecStartKind = QStringLiteral("伝票種類");
inline const QString KeyStartKind = QStringLiteral("開始伝票種類");

// The colours without a file: system colours 8 (window text), 5 (window background) and 18 (button text), and
// 0x00BBGGRR colours.
constexpr qint32 DefaultForeColor = qint32(0x80000008u);
constexpr qint32 DefaultBackColor = 0xC0FFFF;
constexpr qint32 DefaultNotInputColor = 0xC0C0C0;
constexpr qint32 DefaultLostFocusColor = qint32(0x80000005u);
constexpr qint32 DefaultInputColor = 0xFF0000;
constexpr qint32 DefaultLabelNotInputColor = qint32(0x80000012u);
constexpr InvoiceFont DefaultHeightFont{1, 12.0f, 0, 240};
constexpr InvoiceFont DefaultWidthFont{1, 11.0f, 0, 110};
constexpr InvoicePair DefaultMargin{480, 0};
constexpr InvoicePair DefaultDataSetting{2, 19};
constexpr qint32 DefaultTaxRate = 5;

// Whether the slip kind's keys are read from and written to the file (the kinds the program shows).
bool kindEnabledForSettings(int kind);

} // namespace common
