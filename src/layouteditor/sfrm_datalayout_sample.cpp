// The sample data output of the data layout editor: a sample file of the program folder rearranged into the
// column order of the item list on screen, written as a new CSV file and handed to the desktop to show.
#include "common/file_access.h"
#include "common/file_ops.h"
#include "layouteditor/editor_texts.h"
#include "layouteditor/layouteditor_state.h"
#include "layouteditor/sfrm_datalayout.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/paths.h"
#include "platform/io/atomic_file.h"
#include "platform/io/files.h"
#include "platform/shell/shell_open.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/tables/layout_item_names.h"

#include <QThread>
#include <exception>
#include <map>
#include <vector>

namespace layouteditor {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;
namespace io = platform::io;
namespace vb = platform::vb;

namespace {

// A sample holds at most this many data lines (records of one part).
constexpr int kLineLimit = 41;

struct SampleRow {
    QString text;
    bool ticked = false;
};

// One part of a sample: its titles (fields 0..last used title) and its data lines, each cut to the same fields.
struct SamplePart {
    QStringList titles;
    int lastTitle = 0;
    std::vector<QStringList> lines;
};

void setTitles(SamplePart& part, const QStringList& fields) {
    part.titles = fields;
    part.lastTitle = 0;
    for (int i = int(fields.size()) - 1; i >= 0; --i) {
        if (!fields[i].isEmpty()) {
            part.lastTitle = i;
            break;
        }
    }
}

// A sample with more data lines in a part than the limit: nothing is written, and the clerk is told why.
struct TooManyLines {};

// A data line of the part: its fields 0..last used title. More lines than the limit end the run.
void addLine(SamplePart& part, const QStringList& fields) {
    if (int(part.lines.size()) >= kLineLimit)
        throw TooManyLines();
    part.lines.push_back(fields.mid(0, part.lastTitle + 1));
}

void reportTooManyLines(const QString& source) {
    dlg::MsgBox(texts::sampleTooManyLines(kLineLimit, source), dlg::vbOKOnly | dlg::vbExclamation);
}

// The value as a field the data read gives back as it is: in quotes when `commaTest` holds a comma or the value a
// double quote, which is then doubled.
QString quoted(const QString& value, const QString& commaTest) {
    if (!commaTest.contains(u',') && !value.contains(u'"'))
        return value;
    QString field = value;
    return u'"' + field.replace(u'"', u"\"\""_s) + u'"';
}

// The part's title line and data lines in the order of the list rows. A row takes part when it is ticked, or
// always when unticked columns count; its column is the first title equal to its text. An unticked row's column
// is a dummy column titled "ダミー列" with the sample's values. Titles at or past the row count take no part.
struct PartOutput {
    QString titleLine;
    std::vector<QString> lines;
};

PartOutput arrange(const SamplePart& part, const std::vector<SampleRow>& rows, bool dummyColumns) {
    const int titleCount = part.lastTitle + 1;
    std::vector<int> position(std::size_t(titleCount), -1);
    std::vector<bool> dummy(std::size_t(titleCount), false);
    int next = 0;
    for (const SampleRow& row : rows) {
        if (!row.ticked && !dummyColumns)
            continue;
        for (int t = 0; t < titleCount; ++t) {
            if (part.titles.value(t) == row.text) {
                position[std::size_t(t)] = next++;
                if (!row.ticked)
                    dummy[std::size_t(t)] = true;
                break;
            }
        }
    }
    std::map<int, int> filled; // position -> title index
    for (int t = 0; t < titleCount && t < int(rows.size()); ++t) {
        if (position[std::size_t(t)] >= 0)
            filled[position[std::size_t(t)]] = t;
    }
    PartOutput out;
    QStringList titles;
    std::vector<QStringList> values(part.lines.size());
    for (const auto& [pos, t] : filled) {
        const QString title = part.titles.value(t);
        titles << quoted(dummy[std::size_t(t)] ? slipmodel::dummyColumnTitle() : title, title);
        for (std::size_t i = 0; i < part.lines.size(); ++i) {
            const QString value = part.lines[i].value(t);
            values[i] << quoted(value, value);
        }
    }
    out.titleLine = titles.join(u',');
    for (const QStringList& v : values)
        out.lines.push_back(v.join(u','));
    return out;
}

std::vector<SampleRow> rowsOf(const ui::ListView& list) {
    std::vector<SampleRow> rows;
    for (int i = 1; i <= list.itemCount(); ++i)
        rows.push_back({list.item(i).text, list.item(i).checked});
    return rows;
}

// Every line of the sample, trimmed of blanks and split; false, with a message naming the file, when it is not
// there or cannot be read.
bool readSample(const QString& path, SFrm_DataLayOut& form, std::vector<QStringList>& lines) {
    qint16 fileNo = 0;
    qint16 err = 0;
    bool isFile = false;
    if (!common::Fnc_IsPathExist(path, isFile) || !isFile) {
        dlg::MsgBox(texts::sampleNotFound(path), dlg::vbOKOnly | dlg::vbExclamation);
        return false;
    }
    if (!common::Fnc_OpenSeqFile(path, fileNo, false, common::SeqInput, common::LockShared, 0, err)) {
        dlg::MsgBox(texts::sampleNotOpened(path), dlg::vbOKOnly | dlg::vbExclamation);
        return false;
    }
    io::FileNumberGuard guard(fileNo);
    try {
        while (!io::Eof(fileNo)) {
            if (!form.Fnc_SetReadDataToDimString(vb::Trim(io::LineInput(fileNo)), 0))
                vb::raise(vb::ErrPathFileAccess);
            lines.push_back(form.fieldArray());
        }
    } catch (const std::exception&) {
        dlg::MsgBox(texts::sampleNotRead(path), dlg::vbOKOnly | dlg::vbExclamation);
        return false;
    }
    return true;
}

// The name of the output file: output path + ".csv", or, when that exists and cannot or need not be replaced,
// the first free "(n).csv".
QString outputName(const QString& path) {
    QString name = path + u".csv"_s;
    bool isFile = false;
    if (!common::Fnc_IsPathExist(name, isFile))
        return name;
    const QString question = texts::replaceSample(platform::text::escapeControls(platform::fs::fileName(name)),
                                                  platform::text::escapeControls(platform::fs::parentFolder(name)));
    if (dlg::MsgBox(question, dlg::vbYesNo | dlg::vbDefaultButton2) == dlg::vbYes) {
        common::Fnc_KillFile(name);
        QThread::msleep(100);
        if (!common::Fnc_IsPathExist(name, isFile))
            return name;
        dlg::MsgBox(u"上書きができません。\n別名で作成します。"_s, dlg::vbOKOnly);
    }
    for (int n = 1;; ++n) {
        name = path + u"(%1).csv"_s.arg(n);
        if (!common::Fnc_IsPathExist(name, isFile))
            return name;
    }
}

// Writes the lines in Shift-JIS with CR LF, as a whole file replaced at once and synced, and hands the file to the
// desktop; a file that cannot be written is reported, and so is one the desktop cannot open (naming where it is).
void writeSample(const QString& path, const QStringList& lines) {
    const QString name = outputName(path);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::text::toCp932(line) + "\r\n";
    try {
        io::writeFileAtomically(name, bytes);
    } catch (const std::exception&) {
        dlg::MsgBox(texts::sampleNotWritten(name), dlg::vbOKOnly | dlg::vbExclamation);
        return;
    }
    // A spreadsheet shows the file's name but not its folder: once the opening worked the clerk is told where the file
    // is (an opening that fails says so itself, naming the file).
    const QString shown = platform::text::escapeControls(name);
    platform::shell::openSaying(
        platform::shell::Target::File, name, name,
        {u"サンプルファイルを作成しましたが、開くプログラムを起動できません。"_s,
         u"サンプルファイルを作成しましたが、CSV ファイルを開くプログラムが見つかりません"_s,
         u"表計算ソフトなどで次のファイルを開いてください。"_s},
        [shown] { dlg::MsgBox(texts::sampleWritten(shown), dlg::vbOKOnly | dlg::vbInformation); });
}

struct SampleFile {
    const char16_t* style0;
    const char16_t* style1;
    const char16_t* title;
};

// Sample files and output titles per slip kind (kind 0: print form types 0..6; type 15 has its own files).
const SampleFile kSamples[] = {
    {u"H-Siire1.csv", u"H-Siire1_2.csv", u"百貨店-仕入伝票用CSVサンプルファイル"},
    {u"H-Siire2.csv", u"H-Siire2_2.csv", u"百貨店-仕入伝票(タイプ用Ⅱ型)用CSVサンプルファイル"},
    {u"Kagu.csv", u"Kagu_2.csv", u"家具統一伝票用CSVサンプルファイル"},
    {u"Kashi.csv", u"Kashi_2.csv", u"菓子統一伝票用CSVサンプルファイル"},
    {u"Gyousai.csv", u"Gyousai_2.csv", u"業際統一伝票用CSVサンプルファイル"},
    {u"C-Yoshiki.csv", u"C-Yoshiki_2.csv", u"統一伝票C様式用CSVサンプルファイル"},
    {u"E-Yoshiki.csv", u"E-Yoshiki_2.csv", u"統一伝票E様式用CSVサンプルファイル"},
    {u"Sports1.csv", u"Sports1_2.csv", u"スポーツ用品統一伝票Ⅰ型用CSVサンプルファイル"},
    {u"Sports2.csv", u"Sports2_2.csv", u"スポーツ用品統一伝票Ⅱ型用CSVサンプルファイル"},
};
const SampleFile kSampleType15 = {u"H-Siire1_1_1.csv", u"H-Siire1_2_1.csv", u"百貨店-仕入伝票用CSVサンプルファイル"};

} // namespace

void SFrm_DataLayOut::Cmd_SampleOut_Click() {
    try {
        // Without a desktop the sample goes into the home folder: a shared temporary folder is no place for a
        // file the user is to open, nor one this program should write into by a name anyone can foresee.
        QString folder = common::Fnc_GetDesktopFolder();
        bool isFolder = false;
        if (folder.isEmpty() || !common::Fnc_IsFolderExist(folder, isFolder) || !isFolder)
            folder = platform::fs::homeFolder();
        folder = platform::fs::withTrailingSlash(folder);
        const qint32 kind = state().EditDenpyouKind;
        if (kind < 0 || kind > 8)
            return;
        const qint32 type = chosenPrintDenpyou();
        const SampleFile& sample = kind == 0 && type == 15 ? kSampleType15 : kSamples[kind];
        const qint32 style = chosenLayOutStyle();
        QString source =
            platform::fs::joinPath(platform::fs::programFolder(), style == 0 ? u"CSV1"_s : u"CSV2"_s) + u"/"_s;
        if (kind != 0 || slipmodel::printDenpyouKindOf(type) == 0)
            source += QString::fromUtf16(style == 0 ? sample.style0 : sample.style1);
        const QString output = folder + QString::fromUtf16(sample.title);
        if (style == 0) {
            Fnc_SampleOut_Csv1(source, output);
        } else {
            Fnc_SampleOut_Csv2(source, output, LstV1(0).subItem(1, 1), LstV1(1).subItem(1, 1), LstV1(2).subItem(1, 1),
                               Chk_Footer.value() == 1);
        }
    } catch (const std::exception&) {
    }
}

bool SFrm_DataLayOut::Fnc_SampleOut_Csv1(const QString& StrPara_SourceCsvFile, const QString& StrPara_SampleCsvFile) {
    try {
        std::vector<QStringList> lines;
        if (!readSample(StrPara_SourceCsvFile, *this, lines) || lines.empty())
            return true;
        SamplePart part;
        setTitles(part, lines.front());
        for (std::size_t i = 1; i < lines.size(); ++i)
            addLine(part, lines[i]);
        const PartOutput out = arrange(part, rowsOf(LstV1(SameLineList)), Chk_Csv_NoCheckDummyOn.value() == 1);
        QStringList text{out.titleLine};
        for (const QString& line : out.lines)
            text << line;
        writeSample(StrPara_SampleCsvFile, text);
        return true;
    } catch (const TooManyLines&) {
        reportTooManyLines(StrPara_SourceCsvFile);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool SFrm_DataLayOut::Fnc_SampleOut_Csv2(const QString& StrPara_SourceCsvFile, const QString& StrPara_SampleCsvFile,
                                         const QString& StrPara_HeaderMark, const QString& StrPara_MeisaiMark,
                                         const QString& StrPara_FooterMark, bool BlnPara_Footer) {
    try {
        std::vector<QStringList> lines;
        if (!readSample(StrPara_SourceCsvFile, *this, lines) || lines.size() < 3)
            return true;
        SamplePart parts[3];
        for (int p = 0; p < 3; ++p)
            setTitles(parts[p], lines[std::size_t(p)]);
        // Details that come before the first header belong to no slip and are left out.
        std::vector<int> detailCounts;
        std::vector<int> detailFirst;
        for (std::size_t i = 3; i < lines.size(); ++i) {
            QStringList fields = lines[i];
            const QString mark = fields.value(0);
            if (mark == u"HD"_s) {
                fields[0] = StrPara_HeaderMark;
                addLine(parts[0], fields);
                detailCounts.push_back(0);
                detailFirst.push_back(int(parts[1].lines.size()));
            } else if (mark == u"MD"_s) {
                if (detailCounts.empty())
                    continue;
                fields[0] = StrPara_MeisaiMark;
                addLine(parts[1], fields);
                ++detailCounts.back();
            } else if (mark == u"FD"_s) {
                fields[0] = StrPara_FooterMark;
                addLine(parts[2], fields);
            }
        }
        const bool dummyColumns = Chk_Csv_NoCheckDummyOn.value() == 1;
        PartOutput out[3];
        for (int p = 0; p < 3; ++p)
            out[p] = arrange(parts[p], rowsOf(LstV1(p)), dummyColumns);
        QStringList text{out[0].titleLine, out[1].titleLine};
        if (BlnPara_Footer)
            text << out[2].titleLine;
        for (std::size_t h = 0; h < out[0].lines.size(); ++h) {
            text << out[0].lines[h];
            for (int d = 0; d < detailCounts[h]; ++d)
                text << out[1].lines[std::size_t(detailFirst[h] + d)];
            if (BlnPara_Footer && h < out[2].lines.size())
                text << out[2].lines[h];
        }
        writeSample(StrPara_SampleCsvFile, text);
        return true;
    } catch (const TooManyLines&) {
        reportTooManyLines(StrPara_SourceCsvFile);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace layouteditor
