#include "preview/blank_forms.h"

#include "platform/fs/paths.h"
#include "platform/ini/profile.h"
#include "platform/text/cp932.h"
#include "slipmodel/slip_catalogue.h"
#include "slipprinters/layout_tables.h"
#include "slipprinters/line_marks.h"
#include "slipprinters/slip_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace preview {

namespace sp = slipprinters;

namespace {

// 96 pixels to the inch: 9.6 to a column of the grid, 16 to a line.
constexpr double PixelsPerColumn = 9.6;
constexpr double PixelsPerLine = 16.0;

// The form's printed colours: a pale blue-green ink on white paper.
const QColor Ink(86, 138, 160);
const QColor Tint(236, 245, 248);
const QColor Tick(160, 196, 210);

// A field: its cells in columns and lines, and for digit runs the number of digit cells and decimals.
struct Field {
    QRectF cells;
    int digits = 0;
    int decimals = 0;
};

// The cells a row's value takes where the image draws it: digit runs their width, dates their parts, texts their
// sample's width.
void addRowFields(const sp::Row& tableRow, qint32 printDenpyou, bool directBuffPrint, double lineShift,
                  QList<Field>& out) {
    const sp::Row row = sp::imageRow(tableRow);
    float column = 0;
    float rowLine = 0;
    sp::imagePosition(row, printDenpyou, directBuffPrint, false, 0, column, rowLine);
    const double line = double(rowLine) + lineShift;
    const auto add = [&](double at, double width, int digits = 0, int decimals = 0) {
        if (width > 0)
            out.append({QRectF(at, line, width, 1.0), digits, decimals});
    };
    switch (row.value) {
    case sp::Value::DigitCells:
        for (int k = 0; k < row.cellCount; ++k)
            add(double(row.cells[k]), 1.0);
        return;
    case sp::Value::Amount:
    case sp::Value::DigitsOfText:
    case sp::Value::Corrected:
        add(double(column), row.width, row.width, row.decimals);
        return;
    case sp::Value::DateYear:
        add(double(column), row.styleIs == sp::StyleIs::Other ? 3.0 : 2.0);
        return;
    case sp::Value::DateMonth:
    case sp::Value::DateDay:
        add(double(column), 2.0);
        return;
    case sp::Value::WholeDate:
        add(double(column), 10.0);
        return;
    case sp::Value::SixDigitDate:
        add(double(column), 6.0);
        return;
    default:
        break;
    }
    const int sampleWidth = platform::text::lenB(QString::fromUtf16(row.sample));
    add(double(column), sampleWidth > 0 ? sampleWidth : row.width);
}

// A row's fields on the form: where it is drawn straight from the buffer, and where it moves when not.
void addRowBoxes(const sp::Row& row, qint32 printDenpyou, double lineShift, QList<Field>& out) {
    if (!sp::inTypes(row.typeSet, printDenpyou))
        return;
    addRowFields(row, printDenpyou, true, lineShift, out);
    if (!std::isnan(row.indirectColumn))
        addRowFields(row, printDenpyou, false, lineShift, out);
}

QList<Field> fieldsOf(qint32 printDenpyou) {
    QList<Field> fields;
    const sp::LayoutTable* layout = sp::layoutOfType(printDenpyou);
    if (!layout)
        return fields;
    for (const sp::Row& row : layout->above)
        addRowBoxes(row, printDenpyou, 0.0, fields);
    const int lines = sp::detailLinesOf(*layout, printDenpyou);
    for (int n = 0; n < lines; ++n) {
        for (const sp::Row& row : layout->detail)
            addRowBoxes(row, printDenpyou, 2.0 * n, fields);
    }
    for (const sp::Row& row : layout->below)
        addRowBoxes(row, printDenpyou, 0.0, fields);
    // Rows that share cells (a year drawn one column further left in the era-letter style, an order number
    // under a goods number) are one box on the form.
    QList<Field> merged;
    for (const Field& field : fields) {
        bool joined = false;
        for (Field& box : merged) {
            const bool sameLine = qAbs(box.cells.top() - field.cells.top()) < 1e-6;
            if (sameLine && box.cells.left() < field.cells.right() - 1e-6 &&
                field.cells.left() < box.cells.right() - 1e-6) {
                if (box.digits == 0 || (field.digits > 0 && field.cells.width() > box.cells.width())) {
                    box.digits = field.digits;
                    box.decimals = field.decimals;
                }
                box.cells = box.cells.united(field.cells);
                joined = true;
                break;
            }
        }
        if (!joined)
            merged.append(field);
    }
    return merged;
}

QRectF pixelsOf(const QRectF& cells) {
    return QRectF(cells.left() * PixelsPerColumn, cells.top() * PixelsPerLine, cells.width() * PixelsPerColumn,
                  cells.height() * PixelsPerLine);
}

} // namespace

QList<QRectF> blankFormFields(qint32 printDenpyou) {
    QList<QRectF> result;
    for (const Field& field : fieldsOf(printDenpyou))
        result.append(field.cells);
    return result;
}

QImage drawBlankForm(qint32 printDenpyou) {
    const int width = slipmodel::denpyouImagePixelWidth(printDenpyou);
    const int height = slipmodel::denpyouImagePixelHeight(printDenpyou);
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(96.0 / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);

    QPainter painter(&image);
    const QList<Field> fields = fieldsOf(printDenpyou);
    // The tint first, so that a box never hides the border of a neighbour that touches it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Tint);
    for (const Field& field : fields)
        painter.drawRect(pixelsOf(field.cells).adjusted(-1, -1, 1, 1));
    painter.setBrush(Qt::NoBrush);

    // Digit cells: a short tick between two digits, a longer one every three whole digits, a point before the
    // decimals.
    for (const Field& field : fields) {
        if (field.digits < 2)
            continue;
        const QRectF box = pixelsOf(field.cells);
        const int whole = field.digits - field.decimals;
        for (int k = 1; k < field.digits; ++k) {
            const double x = std::floor(box.left() + k * PixelsPerColumn) + 0.5;
            const bool group = k < whole && (whole - k) % 3 == 0;
            painter.setPen(QPen(group ? Ink : Tick, 1));
            painter.drawLine(QPointF(x, box.bottom() - (group ? 6.0 : 4.0)), QPointF(x, box.bottom()));
            if (field.decimals > 0 && k == whole) {
                painter.setPen(QPen(Ink, 2));
                painter.drawPoint(QPointF(x, box.bottom() - 2.0));
            }
        }
    }
    painter.setPen(QPen(Ink, 1));
    for (const Field& field : fields) {
        const QRectF box = pixelsOf(field.cells).adjusted(-1, -1, 1, 1);
        painter.drawRect(QRectF(std::floor(box.left()) + 0.5, std::floor(box.top()) + 0.5, std::round(box.width()),
                                std::round(box.height())));
    }
    // The sheet's edge.
    painter.setPen(QPen(Ink, 2));
    painter.drawRect(QRectF(1, 1, width - 2, height - 2));

    // The form's name in the top margin; glyphs need a GUI application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(Ink);
        painter.drawText(QRectF(0, 3, width - 12, 14), Qt::AlignRight | Qt::AlignVCenter,
                         slipmodel::printDenpyouNameOf(printDenpyou));
    }
    return image;
}

QString blankFormFileName(qint32 printDenpyou) {
    return QStringLiteral("Form%1.png").arg(printDenpyou);
}

bool writeBlankForms(const QString& programFolder) {
    const QString folder = platform::fs::joinPath(programFolder, QStringLiteral("FORM"));
    if (!QDir().mkpath(folder))
        return false;
    const QString ini = platform::fs::joinPath(programFolder, QStringLiteral("PicFile.ini"));
    for (qint32 type = 0; type <= 15; ++type) {
        const QImage image = drawBlankForm(type);
        if (image.isNull() || !image.save(platform::fs::joinPath(folder, blankFormFileName(type)), "PNG"))
            return false;
        if (!platform::ini::WritePrivateProfileString(QStringLiteral("伝票イメージ"),
                                                      QStringLiteral("File%1").arg(type),
                                                      QStringLiteral("FORM/") + blankFormFileName(type), ini))
            return false;
    }
    return true;
}

} // namespace preview
