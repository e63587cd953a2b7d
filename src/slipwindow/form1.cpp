#include "slipwindow/form1.h"

#include "platform/dialogs/message_box.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/item_files.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1_display.h"
#include "slipwindow/form1_layout.h"
#include "slipwindow/sfrm_about.h"
#include "slipwindow/slipwindow_state.h"

#include <QStringList>
#include <algorithm>
#include <exception>
#include <optional>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<Form1>& instance() {
    static std::unique_ptr<Form1> form;
    return form;
}

// Captions and tool tips of the command buttons, by index.
struct CommandRow {
    const char16_t* caption;
    const char16_t* toolTip;
};
constexpr CommandRow kCommands[6] = {
    {u"読込印刷(&E)", u"データを読み込み印刷します。"},
    {u"閉じる(&X)", u"プログラムを終了します。"},
    {u"新規(&N)", u"新規状態にします。"},
    {u"印刷(&P)", u"伝票を印刷します。"},
    {u"データ読込(&R)", u"データを読み込みます。"},
    {u"範囲印刷(&S)", u"読込伝票を範囲印刷します。"},
};

// The read commands' captions by read mode: read and print (Command3(0)), read (Command3(4)).
constexpr const char16_t* kReadCaptions[3][2] = {
    {u"読込印刷(&E)", u"データ読込(&R)"},
    {u"複数読込印刷(&E)", u"複数データ読込(&R)"},
    {u"複数自動読込印刷(&E)", u"複数データ自動読込(&R)"},
};

} // namespace

bool readCommandCaptions(qint32 ReadMode, QString& ReadPrint, QString& DataRead) {
    if (ReadMode < 0 || ReadMode > 2)
        return false;
    ReadPrint = QString::fromUtf16(kReadCaptions[ReadMode][0]);
    DataRead = QString::fromUtf16(kReadCaptions[ReadMode][1]);
    return true;
}

Form1& form1() {
    auto& form = instance();
    if (!form)
        form = std::make_unique<Form1>();
    return *form;
}

void resetForm1() {
    // Destroyed without its unload events: the unload of the main window ends the program.
    instance().reset();
}

Form1::Form1()
    : Form(u"Form1"_s) {
    wireHandlers();
    fieldEngine_ = {new fieldengine::FieldEngine(*this), [](fieldengine::FieldEngine* e) { delete e; }};
    // The box byte limits follow the item definitions whenever they are read (the print position dialog and the
    // print-fit check read them again when they open).
    slipmodel::setItemDefinitionsLoadedHook([this] { applyItemByteWidths(); });
}

Form1::~Form1() {
    slipmodel::setItemDefinitionsLoadedHook(nullptr);
}

void Form1::attachCommands(std::unique_ptr<WindowCommands> commands) {
    commands_ = std::move(commands);
}

fieldengine::FieldEngine& Form1::fields() {
    if (!fieldEngine_)
        platform::vb::raise(91); // object variable not set
    return *fieldEngine_;
}

TextArray* Form1::blockBoxes(int block, int kind) {
    switch (block) {
    case slipmodel::Head1:
        return head1Boxes(kind);
    case slipmodel::Meisai:
        return meisaiBoxes(kind);
    case slipmodel::Head2:
        return head2Boxes(kind);
    default:
        return nullptr;
    }
}

TextArray* Form1::head1Boxes(int kind) {
    switch (kind) {
    case 0:
        return &Txt_Head1_0;
    case 1:
        return &Txt_Head1_1;
    case 2:
        return &Txt_Head1_2;
    case 3:
        return &Txt_Head1_3;
    case 4:
        return &Txt_Head1_4;
    case 5:
        return &Txt_Head1_5;
    case 6:
        return &Txt_Head1_6;
    case 7:
    case 8:
        return &Txt_Head1_7;
    default:
        return nullptr;
    }
}

TextArray* Form1::meisaiBoxes(int kind) {
    switch (kind) {
    case 0:
        return &Txt_MeisaiData0;
    case 1:
        return &Txt_MeisaiData1;
    case 2:
        return &Txt_MeisaiData2;
    case 3:
        return &Txt_MeisaiData3;
    case 4:
        return &Txt_MeisaiData4;
    case 5:
        return &Txt_MeisaiData5;
    case 6:
        return &Txt_MeisaiData6;
    case 7:
        return &Txt_MeisaiData7;
    case 8:
        return &Txt_MeisaiData8;
    default:
        return nullptr;
    }
}

TextArray* Form1::head2Boxes(int kind) {
    switch (kind) {
    case 0:
        return &Txt_Head2_0;
    case 1:
        return &Txt_Head2_1;
    case 2:
        return &Txt_Head2_2;
    case 3:
        return &Txt_Head2_3;
    case 4:
        return &Txt_Head2_4;
    case 5:
        return &Txt_Head2_5;
    case 6:
        return &Txt_Head2_6;
    case 7:
    case 8:
        return &Txt_Head2_7;
    default:
        return nullptr;
    }
}

LabelArray* Form1::head1Labels(int kind) {
    switch (kind) {
    case 0:
        return &Lbl_Head1_0;
    case 1:
        return &Lbl_Head1_1;
    case 2:
        return &Lbl_Head1_2;
    case 3:
        return &Lbl_Head1_3;
    case 4:
        return &Lbl_Head1_4;
    case 5:
        return &Lbl_Head1_5;
    case 6:
        return &Lbl_Head1_6;
    case 7:
    case 8:
        return &Lbl_Head1_7;
    default:
        return nullptr;
    }
}

LabelArray* Form1::titleLabels(int kind) {
    switch (kind) {
    case 0:
        return &Lbl_M_Title0;
    case 1:
        return &Lbl_M_Title1;
    case 2:
        return &Lbl_M_Title2;
    case 3:
        return &Lbl_M_Title3;
    case 4:
        return &Lbl_M_Title4;
    case 5:
        return &Lbl_M_Title5;
    case 6:
        return &Lbl_M_Title6;
    case 7:
        return &Lbl_M_Title7;
    case 8:
        return &Lbl_M_Title8;
    default:
        return nullptr;
    }
}

LabelArray* Form1::head2Labels(int kind) {
    switch (kind) {
    case 0:
        return &Lbl_Head2_0;
    case 1:
        return &Lbl_Head2_1;
    case 2:
        return &Lbl_Head2_2;
    case 3:
        return &Lbl_Head2_3;
    case 4:
        return &Lbl_Head2_4;
    case 5:
        return &Lbl_Head2_5;
    case 6:
        return &Lbl_Head2_6;
    case 7:
    case 8:
        return &Lbl_Head2_7;
    default:
        return nullptr;
    }
}

FrameArray* Form1::lineFrames(int kind) {
    switch (kind) {
    case 0:
        return &Frm_MeisaiDataSub0;
    case 1:
        return &Frm_MeisaiDataSub1;
    case 2:
        return &Frm_MeisaiDataSub2;
    case 3:
        return &Frm_MeisaiDataSub3;
    case 4:
        return &Frm_MeisaiDataSub4;
    case 5:
        return &Frm_MeisaiDataSub5;
    case 6:
        return &Frm_MeisaiDataSub6;
    case 7:
        return &Frm_MeisaiDataSub7;
    case 8:
        return &Frm_MeisaiDataSub8;
    default:
        return nullptr;
    }
}

LabelArray* Form1::lineNumbers(int kind) {
    switch (kind) {
    case 0:
        return &Lbl_No_0;
    case 1:
        return &Lbl_No_1;
    case 2:
        return &Lbl_No_2;
    case 3:
        return &Lbl_No_3;
    case 4:
        return &Lbl_No_4;
    case 5:
        return &Lbl_No_5;
    case 6:
        return &Lbl_No_6;
    case 7:
        return &Lbl_No_7;
    case 8:
        return &Lbl_No_8;
    default:
        return nullptr;
    }
}

ButtonArray* Form1::goodsHelp(int kind) {
    switch (kind) {
    case 0:
        return &Cmd_ShyouhinHelp0;
    case 1:
        return &Cmd_ShyouhinHelp1;
    case 2:
        return &Cmd_ShyouhinHelp2;
    case 3:
        return &Cmd_ShyouhinHelp3;
    case 4:
        return &Cmd_ShyouhinHelp4;
    case 5:
        return &Cmd_ShyouhinHelp5;
    case 6:
        return &Cmd_ShyouhinHelp6;
    case 7:
        return &Cmd_ShyouhinHelp7;
    case 8:
        return &Cmd_ShyouhinHelp8;
    default:
        return nullptr;
    }
}

OptionArray* Form1::optionButtons(int kind) {
    switch (kind) {
    case 2:
        return &Opt_Head1_2;
    case 3:
        return &Opt_Head1_3;
    case 4:
        return &Opt_Head1_4;
    case 5:
        return &Opt_Head1_5;
    case 7:
    case 8:
        return &Opt_Head1_7;
    default:
        return nullptr;
    }
}

void Form1::resetLineValues(qint32 kind) {
    const int lines = slipmodel::meisaiGyouMaxOf(kind);
    LineFlag.redim(0, lines);
    LineTax.redim(0, lines);
    LineNetAmount.redim(0, lines);
    Quantity.redim(0, lines);
    QuantityCand1.redim(0, lines);
    QuantityCand2.redim(0, lines);
    QuantityCand3.redim(0, lines);
    QuantityFactor1.redim(0, lines);
    QuantityFactor2.redim(0, lines);
    QuantityFactor3.redim(0, lines);
    DispSyouhinRecNo.redim(0, lines - 1);
}

// ---- Design ----

void Form1::design() {
    setCaption(u"Varnette"_s);
    setBorderStyle(ui::BorderFixedSingle);
    setMaxButton(false);
    setKeyPreview(true);
    setStartUpPosition(ui::StartCenterScreen);
    setFontName(kFormFontName);
    setFontSize(kFormFontSize);

    designMenus();
    designTopBar();
    const LayoutSize size = designSlipKinds(*this, Frm1.exactHeight());
    Frm1.setWidth(size.clientWidth);
    designHelpers();
    Picture1.setLeft((size.clientWidth - kProgressWidth) / 2);

    StatusBar1.setStyle(1);
    StatusBar1.move(0, size.statusTop, size.clientWidth, kStatusBarHeight);
    setClientSize(size.clientWidth, size.statusTop + kStatusBarHeight);
}

void Form1::designMenus() {
    MENU_FILE.setCaption(u"ファイル(&F)"_s);
    MENU_DATALREAD.setCaption(u"データレイアウトファイル読込(&A)..."_s);
    MENU_DATALSAVE.setCaption(u"データレイアウトファイル書込(&B)..."_s);
    MENU_FILE_SEP1.setCaption(u"-"_s);
    MENU_BAT.setCaption(u"コマンドライン用BATファイル作成(&C)"_s);
    MENU_MOVE_FILE.setCaption(u"読込データファイルの移動(&M)"_s);
    MENU_FILE_SEP2.setCaption(u"-"_s);
    MENU_NEW.setCaption(u"新規(&N)"_s);
    MENU_DATAREAD.setCaption(u"データ読込(&R)"_s);
    MENU_PRINT.setCaption(u"印刷(&P)"_s);
    MENU_SELECTPRINT.setCaption(u"範囲印刷(&S)..."_s);
    MENU_SELECTPRINT.setEnabled(false);
    MENU_ReadPrint.setCaption(u"読込印刷(&E)"_s);
    MENU_FILE_SEP3.setCaption(u"-"_s);
    MENU_END.setCaption(u"閉じる(&X)"_s);

    MENU_DISP.setCaption(u"表示(&V)"_s);
    MENU_DISP_SUB0.setCaption(u"入力テキスト以外のフラット可"_s);
    MENU_DISP_SUB1.setCaption(u"入力テキスト文字"_s);
    const QStringList fontCaptions = fontMenuCaptions(0);
    for (int i = 0; i < MENU_DISP_SUB1_2.count(); ++i)
        MENU_DISP_SUB1_2(i).setCaption(fontCaptions.at(i));
    MENU_DISP_SUB2.setCaption(u"入力テキストの色設定"_s);
    MENU_DISP_SUB3.setCaption(u"-"_s);
    MENU_DISP_SUB4.setCaption(u"画面サイズ"_s);
    MENU_DISP_SUB4_1(0).setCaption(u"標準"_s);
    MENU_DISP_SUB4_1(1).setCaption(u"中"_s);
    MENU_DISP_SUB4_1(2).setCaption(u"大"_s);

    MENU_TOOL.setCaption(u"ツール(&T)"_s);
    MENU_SetTorihikisaki.setCaption(u"取引先名設定(&T)..."_s);
    MENU_PrintInfo(0).setCaption(u"設定ファイルリストの設定(&L)..."_s);
    MENU_PrintInfo(1).setCaption(u"-"_s);
    MENU_PrintInfo(2).setCaption(u"読込データ設定(&D)..."_s);
    MENU_PrintInfo(3).setCaption(u"計算設定(&C)..."_s);
    MENU_PrintInfo(4).setCaption(u"-"_s);
    MENU2_LayoutSet.setCaption(u"レイアウト設定(&R)"_s);
    MENU2_PrintSet.setCaption(u"印刷設定(&O)"_s);

    MENU_HELP.setCaption(u"ヘルプ(&H)"_s);
    MENU_HELP1.setCaption(u"ヘルプ(&H)"_s);
    MENU_HELP2.setCaption(u"Brannockのホームページ(&N)"_s);
    MENU_HELP_SEP1.setCaption(u"-"_s);
    MENU_HELP_SUB.setCaption(u"バージョン情報(&V)..."_s);
}

// The top bar in two rows: the three selectors and the print image on the first, the commands with the page box
// on the second, both in the order of the Tab walk.
void Form1::designTopBar() {
    Frm1.setCaption(QString());
    Frm1.setBorderStyle(0);

    const double row1 = kTopBarMargin;
    const double row2 = row1 + kComboHeight + kTopBarRowGap;
    const double labelDrop = (kComboHeight - kLabelHeight) / 2;
    double x = kTopBarMargin;
    auto selector = [&](ui::Label& label, const QString& caption, ui::ComboBox& combo, double width) {
        label.setCaption(caption);
        label.setAutoSize(false);
        const double w = captionTwips(caption);
        label.move(x, row1 + labelDrop, w, kLabelHeight);
        x += w;
        combo.setStyle(2);
        combo.move(x, row1, width, kComboHeight);
        x += width + kTopBarGap;
    };
    selector(Lbl_Top(0), u"設定名："_s, Cmb_SetFile, kSetFileComboWidth);
    selector(Lbl_Top(1), u"伝票種類:"_s, Cmb_DenpyouKind, kKindComboWidth);
    selector(Lbl_Top(2), u"PP:"_s, Cmb_PrnSet, kPatternComboWidth);
    Cmb_SetFile.setToolTipText(u"設定ファイルの設定名を選択します。"_s);
    Cmb_DenpyouKind.setToolTipText(u"伝票種類を選択します。"_s);
    Cmd_Image.setCaption(u"イメージ"_s);
    Cmd_Image.setToolTipText(u"伝票のイメージを表示します。"_s);
    Cmd_Image.move(x, row1 + (kComboHeight - kButtonHeight) / 2, kImageButtonWidth, kButtonHeight);

    for (int i = 0; i < Command3.count(); ++i) {
        Command3(i).setCaption(QString::fromUtf16(kCommands[i].caption));
        Command3(i).setToolTipText(QString::fromUtf16(kCommands[i].toolTip));
    }
    Command3(5).setEnabled(false);
    // A double click on a print command prints once.
    for (int print : {0, 3, 5})
        Command3(print).setOneClickPerDoubleClick(true);

    // Commands in Tab order: new, read, the page box, print, range print, read and print, close.
    x = kTopBarMargin;
    // The read commands change their captions with the read setting chosen: each is as wide as the widest it takes,
    // so that none is cut and the bar stays where the clerk knows it.
    auto command = [&](int index) {
        double w = buttonTwips(Command3(index).caption());
        if (index == 0 || index == 4) {
            for (const auto& captions : kReadCaptions)
                w = std::max(w, buttonTwips(QString::fromUtf16(captions[index == 0 ? 0 : 1])));
        }
        Command3(index).move(x, row2, w, kButtonHeight);
        x += w + kButtonGap;
    };
    command(2);
    command(4);
    x += kTopBarGap - kButtonGap;
    const double boxTop = row2 + (kButtonHeight - kBoxHeight) / 2;
    Lbl_Top(4).setCaption(u"表示ページ"_s);
    const double pageCaption = captionTwips(Lbl_Top(4).caption());
    Lbl_Top(4).move(x, boxTop + (kBoxHeight - kLabelHeight) / 2, pageCaption, kLabelHeight);
    x += pageCaption;
    Text1.setToolTipText(u"読み込み伝票の表示ページを入力します。"_s);
    Text1.setAlignment(ui::AlignRight);
    Text1.move(x, boxTop, boxTwips(8), kBoxHeight);
    x += boxTwips(8);
    UpDown1.setToolTipText(u"読み込み伝票の表示ページを変更します。"_s);
    UpDown1.setMin(0);
    UpDown1.setMax(0);
    UpDown1.setEnabled(false);
    UpDown1.move(x, boxTop, kUpDownWidth, kBoxHeight);
    x += kUpDownWidth + 60;
    Lbl_Top(3).setCaption(u"/0"_s);
    // Wide enough for the count of a read of up to six digits of slips, on one line at every display size.
    const double pageCount = captionTwips(u"/999999"_s);
    Lbl_Top(3).move(x, boxTop + (kBoxHeight - kLabelHeight) / 2, pageCount, kLabelHeight);
    x += pageCount + kTopBarGap;
    command(3);
    command(5);
    command(0);
    command(1);

    // The bar is as wide as its second row needs, and the window at least as wide as the bar.
    const double barWidth = std::max(kMinClientWidth, x - kButtonGap + kTopBarMargin);
    Frm1.move(0, 0, barWidth, row2 + kButtonHeight + kTopBarMargin);
}

// Helpers the system uses behind the scenes, all outside the visible area or hidden.
void Form1::designHelpers() {
    LB_Sort.setSorted(true);
    LB_Sort.setVisible(false);
    LB_Sort.move(-3000, 0, 1200, 600);

    Picture1.setVisible(false);
    Picture1.setBorderStyle(1);
    Picture1.setBackColor(0x00FFFFFFu);
    Picture1.move(0, 3000, kProgressWidth, kProgressHeight);
    Cmd_Stop.setCaption(u"中止"_s);
    // Esc stops a read or a print run as the button does; hidden with its box, the button takes no key.
    Cmd_Stop.setCancel(true);
    Cmd_Stop.move((kProgressWidth - 1000) / 2, kProgressHeight - kButtonHeight - 120, 1000, kButtonHeight);

    for (int k = 0; k < Lbl_PartnerSource.count(); ++k) {
        ui::Label& note = Lbl_PartnerSource(k);
        note.setVisible(false);
        note.setWordWrap(true);
        note.setForeColor(0x000000C0u);
        note.setCaption(u"印刷は\n取引先名設定"_s);
        note.setToolTipText(u"このデータレイアウトでは、取引先名の欄に取引先名設定の内容を印刷します。"_s);
        note.move(-3000, 0, 1200, kLabelHeight);
    }

    Text2.move(-1000, 0, 600, kBoxHeight);
    Text3.move(-1000, 400, 600, kBoxHeight);
    Lbl_Dummy.setVisible(false);
    Lbl_Dummy.move(-1000, 800, 600, kLabelHeight);
}

// The handlers of the window's activation and close box, the slip-kind selector and the display and help menus, wired
// once with the window; the program's commands wire its load and unload, the rest of the top bar and the menus when
// they are attached.
void Form1::wireHandlers() {
    onActivate = [this] { Form_Activate(); };
    onQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    Cmb_DenpyouKind.onClick = [this] { Cmb_DenpyouKind_Click(); };
    Cmb_DenpyouKind.onGotFocus = [this] { Cmb_DenpyouKind_GotFocus(); };
    Cmb_DenpyouKind.onLostFocus = [this] { Cmb_DenpyouKind_LostFocus(); };
    Cmb_DenpyouKind.onKeyDown = [this](int& key, int& shift) { Cmb_DenpyouKind_KeyDown(key, shift); };
    Cmb_DenpyouKind.onKeyPress = [this](int& ascii) { Cmb_DenpyouKind_KeyPress(ascii); };
    MENU_DISP_SUB0.onClick = [this] { MENU_DISP_SUB0_Click(); };
    MENU_DISP_SUB1_2.on(&ui::Control::onClick, [this](int index) { MENU_DISP_SUB1_2_Click(index); });
    MENU_DISP_SUB2.onClick = [this] { MENU_DISP_SUB2_Click(); };
    MENU_DISP_SUB4_1.on(&ui::Control::onClick, [this](int index) { MENU_DISP_SUB4_1_Click(index); });
    MENU_HELP_SUB.onClick = [this] { MENU_HELP_SUB_Click(); };
}

// The first activation puts the focus on the slip's first box. A dialog that changed the data layout in force has
// closed when the window comes up again: the note of the partner's source follows it.
void Form1::Form_Activate() {
    showPartnerSource();
    if (FirstActivateFlag)
        return;
    FirstActivateFlag = true;
    Fnc_SetFocusFirstItem(-1);
}

// While a read or print loop runs, the window's close box waits for it; over the user's work it asks first, as
// 閉じる and the close key do (the program's commands).
void Form1::Form_QueryUnload(int& Cancel, int UnloadMode) {
    if (loopRunning() && UnloadMode != ui::UnloadFromCode)
        Cancel = 1;
    else if (UnloadMode == ui::UnloadFromControlMenu && !mayReplaceSlip(CloseOverSlipQuestion))
        Cancel = 1;
}

void Form1::MENU_HELP_SUB_Click() {
    try {
        ui::Application::form<SFrm_About>().show(ui::Modal, this);
    } catch (const std::exception&) {
    }
}

} // namespace slipwindow
