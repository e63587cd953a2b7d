#pragma once

#include "common/master_records.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/ui/ui.h"
#include "platform/vb/array.h"
#include "platform/vb/currency.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_records.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace common {
struct CommonSetting;
}

namespace fieldengine {
class FieldEngine;
}

namespace slipwindow {

namespace ui = platform::ui;
using TextArray = ui::ControlArray<ui::TextBox>;
using LabelArray = ui::ControlArray<ui::Label>;
using FrameArray = ui::ControlArray<ui::Frame>;
using ButtonArray = ui::ControlArray<ui::CommandButton>;
using OptionArray = ui::ControlArray<ui::OptionButton>;
using MenuArray = ui::ControlArray<ui::Menu>;

// The sizes of each slip kind's header box and label arrays on the window (kind 8 shares kind 7's header arrays, so
// its header sizes are 0); its detail arrays take the kind's shape in the slip catalogue (slipmodel::kKindShapes).
struct KindArrays {
    int head1Boxes;
    int head2Boxes;
    int head1Labels;
    int titleLabels;
    int head2Labels;
    int options; // sub-type option buttons of the header-1 frame
};
inline constexpr KindArrays kKindArrays[9] = {
    {28, 19, 24, 15, 12, 0}, {34, 21, 22, 14, 13, 0}, {18, 12, 12, 13, 12, 4},
    {18, 13, 13, 15, 13, 3}, {21, 8, 17, 10, 6, 2},   {16, 8, 7, 9, 7, 6},
    {19, 10, 14, 10, 8, 0},  {18, 14, 8, 10, 13, 6},  {0, 0, 0, 16, 0, 0},
};

// The container of element i of an array laid out perLine elements to a detail line: that line's frame.
inline std::function<ui::Control*(int)> lineOf(ui::ControlArray<ui::Frame>& lines, int perLine) {
    return [&lines, perLine](int i) -> ui::Control* { return &lines(i / perLine); };
}

// The object a table entry refers to; error 91 for an entry set to nothing.
template <class T>
T& objectOf(T* entry) {
    if (!entry)
        platform::vb::raise(91);
    return *entry;
}

// The design geometry of one control, captured once so that every display size is computed from it.
struct DenpyouCtrlInfo {
    qint32 DesignTop = 0;
    qint32 DesignLeft = 0;
    qint32 DesignWidth = 0;
    qint32 DesignHeight = 0;
    float DesignFontSize = 0;
    bool UpDownFlag = false;
};

// The program's part of the main window (program::Commands): its commands, menus, selectors and page box,
// attached by the program layer above the window and owned by the window.
class WindowCommands {
public:
    virtual ~WindowCommands() = default;
    // The new-slip command.
    virtual bool Fnc_InputNew() = 0;
};

// The main window: the top bar, the menus and the controls of all nine slip kinds, laid out like the slip.
// Only the enabled kinds are registered in the control tables and shown.
class Form1 : public ui::Form {
public:
    Form1();
    ~Form1() override;

    // The entry-box behaviour of the slip (created with the window).
    fieldengine::FieldEngine& fields();
    // The program's commands, once the program has attached them (null before).
    WindowCommands* commands() const { return commands_.get(); }
    void attachCommands(std::unique_ptr<WindowCommands> commands);

    // ---- Menus ----
    ui::Menu MENU_FILE{this, QStringLiteral("MENU_FILE")};
    ui::Menu MENU_DATALREAD{&MENU_FILE, QStringLiteral("MENU_DATALREAD")};
    ui::Menu MENU_DATALSAVE{&MENU_FILE, QStringLiteral("MENU_DATALSAVE")};
    ui::Menu MENU_FILE_SEP1{&MENU_FILE, QStringLiteral("MENU_FILE_SEP1")};
    ui::Menu MENU_BAT{&MENU_FILE, QStringLiteral("MENU_BAT")};
    ui::Menu MENU_MOVE_FILE{&MENU_FILE, QStringLiteral("MENU_MOVE_FILE")};
    ui::Menu MENU_FILE_SEP2{&MENU_FILE, QStringLiteral("MENU_FILE_SEP2")};
    ui::Menu MENU_NEW{&MENU_FILE, QStringLiteral("MENU_NEW")};
    ui::Menu MENU_DATAREAD{&MENU_FILE, QStringLiteral("MENU_DATAREAD")};
    ui::Menu MENU_PRINT{&MENU_FILE, QStringLiteral("MENU_PRINT")};
    ui::Menu MENU_SELECTPRINT{&MENU_FILE, QStringLiteral("MENU_SELECTPRINT")};
    ui::Menu MENU_ReadPrint{&MENU_FILE, QStringLiteral("MENU_ReadPrint")};
    ui::Menu MENU_FILE_SEP3{&MENU_FILE, QStringLiteral("MENU_FILE_SEP3")};
    ui::Menu MENU_END{&MENU_FILE, QStringLiteral("MENU_END")};

    ui::Menu MENU_DISP{this, QStringLiteral("MENU_DISP")};
    ui::Menu MENU_DISP_SUB0{&MENU_DISP, QStringLiteral("MENU_DISP_SUB0")};
    ui::Menu MENU_DISP_SUB1{&MENU_DISP, QStringLiteral("MENU_DISP_SUB1")};
    MenuArray MENU_DISP_SUB1_2{&MENU_DISP_SUB1, QStringLiteral("MENU_DISP_SUB1_2"), 6};
    ui::Menu MENU_DISP_SUB2{&MENU_DISP, QStringLiteral("MENU_DISP_SUB2")};
    ui::Menu MENU_DISP_SUB3{&MENU_DISP, QStringLiteral("MENU_DISP_SUB3")};
    ui::Menu MENU_DISP_SUB4{&MENU_DISP, QStringLiteral("MENU_DISP_SUB4")};
    MenuArray MENU_DISP_SUB4_1{&MENU_DISP_SUB4, QStringLiteral("MENU_DISP_SUB4_1"), 3};

    ui::Menu MENU_TOOL{this, QStringLiteral("MENU_TOOL")};
    ui::Menu MENU_SetTorihikisaki{&MENU_TOOL, QStringLiteral("MENU_SetTorihikisaki")};
    MenuArray MENU_PrintInfo{&MENU_TOOL, QStringLiteral("MENU_PrintInfo"), 5};
    ui::Menu MENU2_LayoutSet{&MENU_TOOL, QStringLiteral("MENU2_LayoutSet")};
    ui::Menu MENU2_PrintSet{&MENU_TOOL, QStringLiteral("MENU2_PrintSet")};

    ui::Menu MENU_HELP{this, QStringLiteral("MENU_HELP")};
    ui::Menu MENU_HELP1{&MENU_HELP, QStringLiteral("MENU_HELP1")};
    ui::Menu MENU_HELP2{&MENU_HELP, QStringLiteral("MENU_HELP2")};
    ui::Menu MENU_HELP_SEP1{&MENU_HELP, QStringLiteral("MENU_HELP_SEP1")};
    ui::Menu MENU_HELP_SUB{&MENU_HELP, QStringLiteral("MENU_HELP_SUB")};

    // ---- Top bar ----
    ui::Frame Frm1{this, QStringLiteral("Frm1")};
    // 0 "設定名：", 1 "伝票種類:", 2 "PP:", 3 the page count "/0", 4 "表示ページ".
    LabelArray Lbl_Top{&Frm1, QStringLiteral("Lbl_Top"), 5};
    ui::ComboBox Cmb_SetFile{&Frm1, QStringLiteral("Cmb_SetFile")};
    ui::ComboBox Cmb_DenpyouKind{&Frm1, QStringLiteral("Cmb_DenpyouKind")};
    ui::ComboBox Cmb_PrnSet{&Frm1, QStringLiteral("Cmb_PrnSet")};
    ui::CommandButton Cmd_Image{&Frm1, QStringLiteral("Cmd_Image")};
    ButtonArray Command3{&Frm1, QStringLiteral("Command3"), 6};
    ui::TextBox Text1{&Frm1, QStringLiteral("Text1")};
    ui::UpDown UpDown1{&Frm1, QStringLiteral("UpDown1")};

    // ---- Slip frames: the element is the slip kind (kind 8 shows kind 7's header frames) ----
    FrameArray Frm_Head1{this, QStringLiteral("Frm_Head1"), 8};
    FrameArray Frm_MeisaiTitle{this, QStringLiteral("Frm_MeisaiTitle"), 9};
    FrameArray Frm_MeisaiData{this, QStringLiteral("Frm_MeisaiData"), 9};
    FrameArray Frm_Head2{this, QStringLiteral("Frm_Head2"), 8};

    // ---- The controls of each slip kind: header 1, detail lines, header 2 (kind 8 only its detail lines) ----
    // Slip kind 0.
    LabelArray Lbl_Head1_0{&Frm_Head1(0), QStringLiteral("Lbl_Head1_0"), kKindArrays[0].head1Labels};
    TextArray Txt_Head1_0{&Frm_Head1(0), QStringLiteral("Txt_Head1_0"), kKindArrays[0].head1Boxes};
    LabelArray Lbl_M_Title0{&Frm_MeisaiTitle(0), QStringLiteral("Lbl_M_Title0"), kKindArrays[0].titleLabels};
    FrameArray Frm_MeisaiDataSub0{&Frm_MeisaiData(0), QStringLiteral("Frm_MeisaiDataSub0"),
                                  slipmodel::kKindShapes[0].lines};
    LabelArray Lbl_No_0{QStringLiteral("Lbl_No_0"), slipmodel::kKindShapes[0].lines, lineOf(Frm_MeisaiDataSub0, 1)};
    TextArray Txt_MeisaiData0{QStringLiteral("Txt_MeisaiData0"),
                              slipmodel::kKindShapes[0].lines* slipmodel::kKindShapes[0].fieldsPerLine,
                              lineOf(Frm_MeisaiDataSub0, slipmodel::kKindShapes[0].fieldsPerLine)};
    ButtonArray Cmd_ShyouhinHelp0{QStringLiteral("Cmd_ShyouhinHelp0"), slipmodel::kKindShapes[0].lines,
                                  lineOf(Frm_MeisaiDataSub0, 1)};
    LabelArray Lbl_Head2_0{&Frm_Head2(0), QStringLiteral("Lbl_Head2_0"), kKindArrays[0].head2Labels};
    TextArray Txt_Head2_0{&Frm_Head2(0), QStringLiteral("Txt_Head2_0"), kKindArrays[0].head2Boxes};
    // Slip kind 1.
    LabelArray Lbl_Head1_1{&Frm_Head1(1), QStringLiteral("Lbl_Head1_1"), kKindArrays[1].head1Labels};
    TextArray Txt_Head1_1{&Frm_Head1(1), QStringLiteral("Txt_Head1_1"), kKindArrays[1].head1Boxes};
    LabelArray Lbl_M_Title1{&Frm_MeisaiTitle(1), QStringLiteral("Lbl_M_Title1"), kKindArrays[1].titleLabels};
    FrameArray Frm_MeisaiDataSub1{&Frm_MeisaiData(1), QStringLiteral("Frm_MeisaiDataSub1"),
                                  slipmodel::kKindShapes[1].lines};
    LabelArray Lbl_No_1{QStringLiteral("Lbl_No_1"), slipmodel::kKindShapes[1].lines, lineOf(Frm_MeisaiDataSub1, 1)};
    TextArray Txt_MeisaiData1{QStringLiteral("Txt_MeisaiData1"),
                              slipmodel::kKindShapes[1].lines* slipmodel::kKindShapes[1].fieldsPerLine,
                              lineOf(Frm_MeisaiDataSub1, slipmodel::kKindShapes[1].fieldsPerLine)};
    ButtonArray Cmd_ShyouhinHelp1{QStringLiteral("Cmd_ShyouhinHelp1"), slipmodel::kKindShapes[1].lines,
                                  lineOf(Frm_MeisaiDataSub1, 1)};
    LabelArray Lbl_Head2_1{&Frm_Head2(1), QStringLiteral("Lbl_Head2_1"), kKindArrays[1].head2Labels};
    TextArray Txt_Head2_1{&Frm_Head2(1), QStringLiteral("Txt_Head2_1"), kKindArrays[1].head2Boxes};
    // Slip kind 2.
    LabelArray Lbl_Head1_2{&Frm_Head1(2), QStringLiteral("Lbl_Head1_2"), kKindArrays[2].head1Labels};
    TextArray Txt_Head1_2{&Frm_Head1(2), QStringLiteral("Txt_Head1_2"), kKindArrays[2].head1Boxes};
    OptionArray Opt_Head1_2{&Frm_Head1(2), QStringLiteral("Opt_Head1_2"), kKindArrays[2].options};
    LabelArray Lbl_M_Title2{&Frm_MeisaiTitle(2), QStringLiteral("Lbl_M_Title2"), kKindArrays[2].titleLabels};
    FrameArray Frm_MeisaiDataSub2{&Frm_MeisaiData(2), QStringLiteral("Frm_MeisaiDataSub2"),
                                  slipmodel::kKindShapes[2].lines};
    LabelArray Lbl_No_2{QStringLiteral("Lbl_No_2"), slipmodel::kKindShapes[2].lines, lineOf(Frm_MeisaiDataSub2, 1)};
    TextArray Txt_MeisaiData2{QStringLiteral("Txt_MeisaiData2"),
                              slipmodel::kKindShapes[2].lines* slipmodel::kKindShapes[2].fieldsPerLine,
                              lineOf(Frm_MeisaiDataSub2, slipmodel::kKindShapes[2].fieldsPerLine)};
    ButtonArray Cmd_ShyouhinHelp2{QStringLiteral("Cmd_ShyouhinHelp2"), slipmodel::kKindShapes[2].lines,
                                  lineOf(Frm_MeisaiDataSub2, 1)};
    LabelArray Lbl_Head2_2{&Frm_Head2(2), QStringLiteral("Lbl_Head2_2"), kKindArrays[2].head2Labels};
    TextArray Txt_Head2_2{&Frm_Head2(2), QStringLiteral("Txt_Head2_2"), kKindArrays[2].head2Boxes};
    // Slip kind 3.
    LabelArray Lbl_Head1_3{&Frm_Head1(3), QStringLiteral("Lbl_Head1_3"), kKindArrays[3].head1Labels};
    TextArray Txt_Head1_3{&Frm_Head1(3), QStringLiteral("Txt_Head1_3"), kKindArrays[3].head1Boxes};
    OptionArray Opt_Head1_3{&Frm_Head1(3), QStringLiteral("Opt_Head1_3"), kKindArrays[3].options};
    LabelArray Lbl_M_Title3{&Frm_MeisaiTitle(3), QStringLiteral("Lbl_M_Title3"), kKindArrays[3].titleLabels};
    FrameArray Frm_MeisaiDataSub3{&Frm_MeisaiData(3), QStringLiteral("Frm_MeisaiDataSub3"),
                                  slipmodel::kKindShapes[3].lines};
    LabelArray Lbl_No_3{QStringLiteral("Lbl_No_3"), slipmodel::kKindShapes[3].lines, lineOf(Frm_MeisaiDataSub3, 1)};
    TextArray Txt_MeisaiData3{QStringLiteral("Txt_MeisaiData3"),
                              slipmodel::kKindShapes[3].lines* slipmodel::kKindShapes[3].fieldsPerLine,
                              lineOf(Frm_MeisaiDataSub3, slipmodel::kKindShapes[3].fieldsPerLine)};
    ButtonArray Cmd_ShyouhinHelp3{QStringLiteral("Cmd_ShyouhinHelp3"), slipmodel::kKindShapes[3].lines,
                                  lineOf(Frm_MeisaiDataSub3, 1)};
    LabelArray Lbl_Head2_3{&Frm_Head2(3), QStringLiteral("Lbl_Head2_3"), kKindArrays[3].head2Labels};
    TextArray Txt_Head2_3{&Frm_Head2(3), QStringLiteral("Txt_Head2_3"), kKindArrays[3].head2Boxes};
    // Slip kind 4.
    LabelArray Lbl_Head1_4{&Frm_Head1(4), QStringLiteral("Lbl_Head1_4"), kKindArrays[4].head1Labels};
    TextArray Txt_Head1_4{&Frm_Head1(4), QStringLiteral("Txt_Head1_4"), kKindArrays[4].head1Boxes};
    OptionArray Opt_Head1_4{&Frm_Head1(4), QStringLiteral("Opt_Head1_4"), kKindArrays[4].options};
    LabelArray Lbl_M_Title4{&Frm_MeisaiTitle(4), QStringLiteral("Lbl_M_Title4"), kKindArrays[4].titleLabels};
    FrameArray Frm_MeisaiDataSub4{&Frm_MeisaiData(4), QStringLiteral("Frm_MeisaiDataSub4"),
                                  slipmodel::kKindShapes[4].lines};
    LabelArray Lbl_No_4{QStringLiteral("Lbl_No_4"), slipmodel::kKindShapes[4].lines, lineOf(Frm_MeisaiDataSub4, 1)};
    TextArray Txt_MeisaiData4{QStringLiteral("Txt_MeisaiData4"),
                              slipmodel::kKindShapes[4].lines* slipmodel::kKindShapes[4].fieldsPerLine,
                              lineOf(Frm_MeisaiDataSub4, slipmodel::kKindShapes[4].fieldsPerLine)};
    ButtonArray Cmd_ShyouhinHelp4{QStringLiteral("Cmd_ShyouhinHelp4"), slipmodel::kKindShapes[4].lines,
                                  lineOf(Frm_MeisaiDataSub4, 1)};
    LabelArray Lbl_Head2_4{&Frm_Head2(4), QStringLiteral("Lbl_Head2_4"), kKindArrays[4].head2Labels};
    TextArray Txt_Head2_4{&Frm_Head2(4), QStringLiteral("Txt_Head2_4"), kKindArrays[4].head2Boxes};
    // Slip kind 5.
    LabelArray Lbl_Head1_5{&Frm_Head1(5), QStringLiteral("Lbl_Head1_5"), kKindArrays[5].head1Labels};
    TextArray Txt_Head1_5{&Frm_Head1(5), QStringLiteral("Txt_Head1_5"), kKindArrays[5].head1Boxes};
    OptionArray Opt_Head1_5{&Frm_Head1(5), QStringLiteral("Opt_Head1_5"), kKindArrays[5].options};
    LabelArray Lbl_M_Title5{&Frm_MeisaiTitle(5), QStringLiteral("Lbl_M_Title5"), kKindArrays[5].titleLabels};
    FrameArray Frm_MeisaiDataSub5{&Frm_MeisaiData(5), QStringLiteral("Frm_MeisaiDataSub5"),
                                  slipmodel::kKindShapes[5].lines};
    LabelArray Lbl_No_5{QStringLiteral("Lbl_No_5"), slipmodel::kKindShapes[5].lines, lineOf(Frm_MeisaiDataSub5, 1)};
    TextArray Txt_MeisaiData5{QStringLiteral("Txt_MeisaiData5"),
                              slipmodel::kKindShapes[5].lines* slipmodel::kKindShapes[5].fieldsPerLine,
                              lineOf(Frm_MeisaiDataSub5, slipmodel::kKindShapes[5].fieldsPerLine)};
    ButtonArray Cmd_ShyouhinHelp5{QStringLiteral("Cmd_ShyouhinHelp5"), slipmodel::kKindShapes[5].lines,
                                  lineOf(Frm_MeisaiDataSub5, 1)};
    LabelArray Lbl_Head2_5{&Frm_Head2(5), QStringLiteral("Lbl_Head2_5"), kKindArrays[5].head2Labels};
    TextArray Txt_Head2_5{&Frm_Head2(5), QStringLiteral("Txt_Head2_5"), kKindArrays[5].head2Boxes};
    // Slip kind 6.
    LabelArray Lbl_Head1_6{&Frm_Head1(6), QStringLiteral("Lbl_Head1_6"), kKindArrays[6].head1Labels};
    TextArray Txt_Head1_6{&Frm_Head1(6), QStringLiteral("Txt_Head1_6"), kKindArrays[6].head1Boxes};
    LabelArray Lbl_M_Title6{&Frm_MeisaiTitle(6), QStringLiteral("Lbl_M_Title6"), kKindArrays[6].titleLabels};
    FrameArray Frm_MeisaiDataSub6{&Frm_MeisaiData(6), QStringLiteral("Frm_MeisaiDataSub6"),
                                  slipmodel::kKindShapes[6].lines};
    LabelArray Lbl_No_6{QStringLiteral("Lbl_No_6"), slipmodel::kKindShapes[6].lines, lineOf(Frm_MeisaiDataSub6, 1)};
    TextArray Txt_MeisaiData6{QStringLiteral("Txt_MeisaiData6"),
                              slipmodel::kKindShapes[6].lines* slipmodel::kKindShapes[6].fieldsPerLine,
                              lineOf(Frm_MeisaiDataSub6, slipmodel::kKindShapes[6].fieldsPerLine)};
    ButtonArray Cmd_ShyouhinHelp6{QStringLiteral("Cmd_ShyouhinHelp6"), slipmodel::kKindShapes[6].lines,
                                  lineOf(Frm_MeisaiDataSub6, 1)};
    LabelArray Lbl_Head2_6{&Frm_Head2(6), QStringLiteral("Lbl_Head2_6"), kKindArrays[6].head2Labels};
    TextArray Txt_Head2_6{&Frm_Head2(6), QStringLiteral("Txt_Head2_6"), kKindArrays[6].head2Boxes};
    // Slip kind 7.
    LabelArray Lbl_Head1_7{&Frm_Head1(7), QStringLiteral("Lbl_Head1_7"), kKindArrays[7].head1Labels};
    TextArray Txt_Head1_7{&Frm_Head1(7), QStringLiteral("Txt_Head1_7"), kKindArrays[7].head1Boxes};
    OptionArray Opt_Head1_7{&Frm_Head1(7), QStringLiteral("Opt_Head1_7"), kKindArrays[7].options};
    LabelArray Lbl_M_Title7{&Frm_MeisaiTitle(7), QStringLiteral("Lbl_M_Title7"), kKindArrays[7].titleLabels};
    FrameArray Frm_MeisaiDataSub7{&Frm_MeisaiData(7), QStringLiteral("Frm_MeisaiDataSub7"),
                                  slipmodel::kKindShapes[7].lines};
    LabelArray Lbl_No_7{QStringLiteral("Lbl_No_7"), slipmodel::kKindShapes[7].lines, lineOf(Frm_MeisaiDataSub7, 1)};
    TextArray Txt_MeisaiData7{QStringLiteral("Txt_MeisaiData7"),
                              slipmodel::kKindShapes[7].lines* slipmodel::kKindShapes[7].fieldsPerLine,
                              lineOf(Frm_MeisaiDataSub7, slipmodel::kKindShapes[7].fieldsPerLine)};
    ButtonArray Cmd_ShyouhinHelp7{QStringLiteral("Cmd_ShyouhinHelp7"), slipmodel::kKindShapes[7].lines,
                                  lineOf(Frm_MeisaiDataSub7, 1)};
    LabelArray Lbl_Head2_7{&Frm_Head2(7), QStringLiteral("Lbl_Head2_7"), kKindArrays[7].head2Labels};
    TextArray Txt_Head2_7{&Frm_Head2(7), QStringLiteral("Txt_Head2_7"), kKindArrays[7].head2Boxes};
    // Slip kind 8.
    LabelArray Lbl_M_Title8{&Frm_MeisaiTitle(8), QStringLiteral("Lbl_M_Title8"), kKindArrays[8].titleLabels};
    FrameArray Frm_MeisaiDataSub8{&Frm_MeisaiData(8), QStringLiteral("Frm_MeisaiDataSub8"),
                                  slipmodel::kKindShapes[8].lines};
    LabelArray Lbl_No_8{QStringLiteral("Lbl_No_8"), slipmodel::kKindShapes[8].lines, lineOf(Frm_MeisaiDataSub8, 1)};
    TextArray Txt_MeisaiData8{QStringLiteral("Txt_MeisaiData8"),
                              slipmodel::kKindShapes[8].lines* slipmodel::kKindShapes[8].fieldsPerLine,
                              lineOf(Frm_MeisaiDataSub8, slipmodel::kKindShapes[8].fieldsPerLine)};
    ButtonArray Cmd_ShyouhinHelp8{QStringLiteral("Cmd_ShyouhinHelp8"), slipmodel::kKindShapes[8].lines,
                                  lineOf(Frm_MeisaiDataSub8, 1)};

    // Lookup buttons: one per header-1 frame of kinds 0..7, placed outside the visible part of the frame, and
    // the sub-type button of kind 0.
    ButtonArray Cmd_CustomerHelp{QStringLiteral("Cmd_CustomerHelp"), 8,
                                 [this](int k) -> ui::Control* { return &Frm_Head1(k); }};
    ButtonArray Cmd_DenpyouKindHelp{&Frm_Head1(0), QStringLiteral("Cmd_DenpyouKindHelp"), 1};
    // Under the title of the trading-partner item of header 1, one per header-1 frame: shown while the data layout in
    // force prints the partner lines of 取引先名設定 instead of the item's boxes (showPartnerSource).
    LabelArray Lbl_PartnerSource{QStringLiteral("Lbl_PartnerSource"), 8,
                                 [this](int k) -> ui::Control* { return &Frm_Head1(k); }};

    ui::StatusBar StatusBar1{this, QStringLiteral("StatusBar1")};

    // ---- Hidden helpers ----
    ui::ListBox LB_Sort{this, QStringLiteral("LB_Sort")};
    ui::PictureBox Picture1{this, QStringLiteral("Picture1")};
    ui::CommandButton Cmd_Stop{&Picture1, QStringLiteral("Cmd_Stop")};
    ui::TextBox Text2{this, QStringLiteral("Text2")};
    ui::TextBox Text3{this, QStringLiteral("Text3")};
    ui::Label Lbl_Dummy{this, QStringLiteral("Lbl_Dummy")};
    platform::dialogs::CommonDialog CommonDialog1;

    // ---- The arrays of a slip kind by number (the design's fixed assignment; nullptr where a kind has none) ----
    TextArray* head1Boxes(int kind);  // kinds 7 and 8: Txt_Head1_7
    TextArray* meisaiBoxes(int kind); // kind 8: its own
    TextArray* head2Boxes(int kind);  // kinds 7 and 8: Txt_Head2_7
    // The entry boxes of block `block` (slipmodel::Head1, Meisai, Head2) of the kind; none for another block.
    TextArray* blockBoxes(int block, int kind);
    LabelArray* head1Labels(int kind);
    LabelArray* titleLabels(int kind);
    LabelArray* head2Labels(int kind);
    FrameArray* lineFrames(int kind);
    LabelArray* lineNumbers(int kind);
    ButtonArray* goodsHelp(int kind);
    OptionArray* optionButtons(int kind); // kinds 2..5, 7 and 8
    // The kind whose header arrays serve kind k (7 for kind 8).
    static int headerKindOf(int kind) { return kind == 8 ? 7 : kind; }

    // ---- Window state ----
    qint32 DispDenpyouKind = 0;
    // Per slip kind -1..10: raised while the program writes a box (the change processing ignores it) and while
    // a box receives its alignment.
    platform::vb::Array<bool> ProgramUpdateFlag{-1, 10};
    platform::vb::Array<bool> AlignmentChangeFlag{-1, 10};
    bool FirstActivateFlag = false;
    bool PageBoxUpdateFlag = false;
    bool PageSpinUpdateFlag = false;
    bool KeepPageBoxFlag = false;
    // Raised by the start-up while it shows the stored display settings: the display menus then change the settings
    // in memory only, and write nothing (storeDisplaySetting).
    bool StartUpDisplayQuiet = false;
    qint32 DispRecNo = 0;
    qint32 DispTokuiRecNo = 0;
    // Values kept per detail line of the kind on screen (resized by the slip-kind switch).
    platform::vb::Array<qint16> LineFlag;
    platform::vb::Array<qint32> DispSyouhinRecNo;
    platform::vb::Array<platform::vb::Currency> Quantity;
    platform::vb::Array<platform::vb::Currency> QuantityCand1;
    platform::vb::Array<platform::vb::Currency> QuantityCand2;
    platform::vb::Array<platform::vb::Currency> QuantityCand3;
    platform::vb::Array<platform::vb::Currency> QuantityFactor1;
    platform::vb::Array<platform::vb::Currency> QuantityFactor2;
    platform::vb::Array<platform::vb::Currency> QuantityFactor3;
    platform::vb::Array<platform::vb::Currency> LineTax;
    platform::vb::Array<platform::vb::Currency> LineNetAmount;
    // Gives the per-line values the lines of a slip kind, all 0: the amounts and line flags 0..lines (one
    // spare), the goods record numbers 0..lines-1.
    void resetLineValues(qint32 kind);

    // ---- Control tables ----
    platform::vb::Array<ui::Frame*> CtrlFrameTable;
    qint32 CtrlFrameCount = 0;
    platform::vb::Array<qint32> FrameSourceHeight;
    platform::vb::Array<ui::TextBox*> CtrlTextTable;
    qint32 CtrlTextCount = 0;
    platform::vb::Array<qint32> TextSourceWidth;
    platform::vb::Array<qint32> TextSourceHeight;
    platform::vb::Array<qint32> TextSourceTop;
    platform::vb::Array<qint32> TextSourceLeft;
    platform::vb::Array<float> TextSourceFontSize;
    platform::vb::Array<TextArray*> Head1TextArray{0, 8};
    platform::vb::Array<TextArray*> MeisaiTextArray{0, 8};
    platform::vb::Array<TextArray*> Head2TextArray{0, 8};
    platform::vb::Array<qint16> Head1LastIndex{0, 8};
    platform::vb::Array<qint16> MeisaiLastIndex{0, 8};
    platform::vb::Array<qint16> Head2LastIndex{0, 8};
    platform::vb::Array<ui::TextBox*> Head1LastText{0, 8};
    platform::vb::Array<ui::TextBox*> MeisaiLastText{0, 8};
    platform::vb::Array<qint16> Head1LabelLastIndex{0, 8};
    platform::vb::Array<qint16> MeisaiTitleLabelLastIndex{0, 8};
    platform::vb::Array<qint16> Head2LabelLastIndex{0, 8};
    platform::vb::Array<ui::Label*> ReadFileTitleLabel{0, 8};
    platform::vb::Array<ui::Label*> ReadFileNameLabel{0, 8};
    bool CtrlHeightDoneFlag = false;

    bool Fnc_SetCtrlObject(bool BlnPara_Set);
    bool Fnc_SetCtrlObjectSub_FrameSet(FrameArray& FramPara_Frame, bool BlnPara_UseCheckAndSet);
    bool Fnc_SetCtrlObjectSub_TextSet(TextArray& TxtPara_Text, qint32 LngPara_HeadIndex, const QString& StrPara_FrameNo,
                                      qint32 LngPara_HeadKind);
    bool Fnc_GetSourceSize();
    bool Fnc_SetCtrlHeight();
    bool Fnc_SetReadFileLabel();
    // The byte limit of every entry box from the item definitions last read (the window is built with the standard
    // widths; a definition file may give an item other widths). Runs after every read of the definitions, at the
    // start-up and when the print position dialog or the print-fit check reads them again. A box whose item the
    // loaded list does not hold, or holds without a width, keeps its limit.
    void applyItemByteWidths();

    // ---- Input states and alignment ----
    bool Fnc_SetInputOkAndAlignment(qint32 LngPara_FrameNo);

    // ---- Tab order ----
    bool Fnc_SetTabIndex();
    bool Fnc_SetTabIndexSub(ui::Control& CtrlPara_Ctrl, qint16& IntPara_SetTabIndex);

    // ---- Display look and display settings ----
    bool Fnc_SetGotFocusTextSize(ui::TextBox& CtrlPara_Text, qint32 LngPara_Size);
    bool Fnc_SetLostFocusTextSize(ui::TextBox& CtrlPara_Text, qint32 LngPara_Size);
    // Whether the box already has everything Fnc_SetLostFocusTextSize would give it (false when that could change
    // anything, or fail).
    bool hasLostFocusTextSize(const ui::TextBox& CtrlPara_Text, qint32 LngPara_Size) const;
    // The same for a box whose serial number (entrySerialOf) is already at hand.
    bool hasLostFocusTextSize(const ui::TextBox& CtrlPara_Text, qint32 LngPara_Size, int serial) const;
    // The serial number at the head of an entry box's Tag, by which its source size and place are kept; false for
    // a Tag that does not begin with one.
    static bool entrySerialOf(const ui::TextBox& box, int& serial);
    bool Fnc_SetTexAppearance(bool BlnPara_3D);
    bool Fnc_ResetAllFrameHeight();
    bool Fnc_AllLabelColorReset();
    void MENU_DISP_SUB0_Click();
    void MENU_DISP_SUB1_2_Click(int Index);
    void MENU_DISP_SUB2_Click();
    void MENU_DISP_SUB4_1_Click(int Index);
    // One change of a display menu stored: re-read, changed and written back (a failed write said, the settings in
    // memory as the file holds them); while the start shows the stored settings, changed in memory only. False when
    // the change was not stored.
    bool storeDisplaySetting(const std::function<void(common::CommonSetting&)>& change);
    // Help menu: the version dialog, owned by the window.
    void MENU_HELP_SUB_Click();
    // The first activation focuses the first box; the close box waits for a running read or print loop.
    void Form_Activate();
    void Form_QueryUnload(int& Cancel, int UnloadMode);

    // ---- Geometry capture and display sizes ----
    qint32 DenpyouFormWidth = 0;
    qint32 DenpyouFormHeight = 0;
    platform::vb::Array<DenpyouCtrlInfo> DenpyouCtrlInfoList;
    qint32 DenpyouCtrlCount = 0;
    bool Fnc_GetDenpyouCtrlAllInfo(ui::Form& FrmPara_Form);
    bool Fnc_ResizeDenpyouForm(ui::Form& FrmPara_Form, qint32 LngPara_No);

    // ---- Department-store header labels, detail lines ----
    bool Fnc_ChangeLabel_Hyakaten_SiireDenpyou(qint16 IntVal_Kind);
    bool Fnc_MeisaiInsert(qint32 LngPara_GyouNo);
    bool Fnc_MeisaiDelete(qint32 LngPara_GyouNo);

    // ---- New slip, clearing, first focus and printing the slip on the window ----
    // A new slip: the program's new-slip command once the program's commands are attached; without them (a window
    // built step by step) the window's own part of it and the focus on the first box.
    bool Fnc_InputNew();
    // The window's part of a new slip: the slip on the window cleared and shown anew for the kind selected.
    void clearNewSlip();
    bool Fnc_ClearDenpyouText();
    bool Fnc_SetFocusFirstItem(qint32 LngPara_FrameNo);
    // After a print the clerk asked for with its button (its access key or a click, which take the focus there): the
    // focus back in the slip's box the clerk keyed in last, where that can still take it, else on the slip's first
    // box, so that the Return that follows goes on with the slip instead of pressing the button again.
    void returnFocusToSlip();
    // The status bar's line of a print (what printed, or that nothing did), which speaks of the slip as it was sent.
    // The first change the user then makes to a box of the slip (keys, a paste, an undo) is a new edit, not one of what
    // printed: the box's own line, as arriving in it shows, takes the print's place.
    void showPrintLine(const QString& line);
    void noteUserEdit(const ui::TextBox& box);
    // Where the partner lines of the slip on the window come from: while the data layout in force takes them from
    // 取引先名設定 (its 取引先名の優先順位), the window says so under the title of the partner item, whose boxes do
    // not print; otherwise the note is hidden. Run whenever a slip is shown whole, the window comes up again (a
    // settings dialog closed) and the display size changes.
    void showPartnerSource();
    bool Fnc_MoveTxt_CustomerSelect(bool BlnPara_Enabled);
    bool Fnc_SetDenpyouCmbIndex();
    // Prints the slip on the window as one job. A slip that does not come out (a calculated value its box cannot
    // show, a character its print font cannot draw, a job the print system did not take) is counted in
    // BatchPrintFailures and its message names the slip and the reason. In a print run that has stopped the slip is
    // counted without a try and without a word.
    bool Fnc_PrintDispDenpyou();
    // The last Fnc_PrintDispDenpyou that returned false handed its job to a print server that left it unanswered and
    // whose queue was not seen to hold it: the slip may have printed, and is named so, never as not printed.
    bool LastPrintMayHavePrinted = false;
    bool Fnc_SetDispPrintDenpyou();
    // Slips of the batch run that could not be printed.
    qint32 BatchPrintFailures = 0;

    // A run of slip prints: read and print, range print, the batch run's printing read. A slip not printed for a
    // cause that holds for every later slip as well (the PDF folder missing, not a folder or not writable, a full
    // disk, a print server that does not answer or cannot be reached, a printer that is gone) stops the run: its
    // message is the only one of that cause, the slips after it are not printed, and the end of the run says how
    // many of its slips were not printed. Runs do not nest.
    //
    // A run of the window's commands (made with its count of slips) shows the progress box while it prints, whose
    // stop button (and Esc) stops the run between two slips; its end says how many slips were printed and, stopped
    // or not, how many were not.
    class PrintRun {
    public:
        explicit PrintRun(Form1& form);
        PrintRun(Form1& form, qint32 slips);
        ~PrintRun();
        PrintRun(const PrintRun&) = delete;
        PrintRun& operator=(const PrintRun&) = delete;
        bool stopped() const { return form_.printRun_.stopped || stopAsked(); }
        // Before slip `slip` (1 to the count) of a shown run: its progress and, when due, a turn of the message
        // loop, in which the window shows the slip about to print and the stop button is heard. False when the run
        // has stopped: the slip is not to be printed.
        bool turn(qint32 slip);
        // Slips of the run that are left without a try after it stopped: not printed either.
        void leftUntried(qint32 count) { untried_ = count; }

    private:
        bool stopAsked() const { return slips_ > 0 && form_.ReadStopRequest; }
        Form1& form_;
        qint32 untried_ = 0;
        qint32 slips_ = 0; // the slips of a shown run; 0: no progress box
        platform::ui::LoopPace pace_;
    };
    // The progress box's text, centred in it (the read's and the print run's progress), and the text it shows.
    void showProgressText(const QString& text);
    const QString& progressText() const { return progressText_; }
    // How messages name the slip being printed while a read prints it (its file and its place there); empty:
    // the slip on the window.
    QString PrintingSlipName;
    // How the print server names the job of the slip being printed while a read prints it (its file's name and its
    // place there); empty: the slip on the window, named by its page of the read slips or as keyed.
    QString PrintingJobName;

    // ---- Read state kept for the commands and the import ----
    // The files of the last read, as the read was handed them (full paths): a read slip names its file by its number
    // here. Set by the read itself, emptied when the read slips are forgotten.
    QStringList ReadFileNameList;
    // The first files of the read commands and the layout file of the layout dialogs (element 0 unused).
    QStringList LastFileName{QString(), QString(), QString(), QString()};
    // Raised by the stop button of the progress box; the data read stops at its next slip.
    bool ReadStopRequest = false;

    // ---- The slip-kind selector and its switch, the function keys ----
    void Cmb_DenpyouKind_Click();
    void Cmb_DenpyouKind_GotFocus();
    void Cmb_DenpyouKind_KeyDown(int& KeyCode, int& Shift);
    void Cmb_DenpyouKind_KeyPress(int& KeyAscii);
    void Cmb_DenpyouKind_LostFocus();
    // While a read or print loop runs, a selection the user makes is put back (true: the selection is to be
    // ignored).
    bool refuseUserSelection(ui::ComboBox& combo, int index);
    bool Fnc_SetFKeyDisp();
    QString Fnc_GetFKeyString(qint16 IntPara_KeyCode, QString& StrPara_FKey);

    // ---- The slip on the window and its records ----
    slipmodel::SlipBuffer SlipPrintBuffer;
    // The customer and goods records of the slip shown, with their extension records.
    common::TokuiRecord DispTokuiRecord;
    platform::vb::Array<common::MasterExRecord> DispTokuiExRecords;
    common::GoodsRecord DispGoodsRecord;
    platform::vb::Array<common::MasterExRecord> DispGoodsExRecords;
    bool Fnc_SetTextToSaveDataBuff();
    // The window as a whole record (header, detail slots, MeisaiCount); false when it could not be copied, or holds no
    // detail line.
    bool storeWindow(slipmodel::ReadDenpyouRecord& record);
    // The same copy, its failure thrown.
    void copyWindowTo(slipmodel::ReadDenpyouRecord& record);
    bool Fnc_SetDispDataToReadTmpBuff(qint32 LngPara_DataNo);
    bool Fnc_SetDispReadData(bool BlnPara_MaisaiAll);

    // ---- What replacing the slip on the window would lose ----
    // The slip on the window as it was shown whole (a new slip, a read slip's page, a recalled slip); what the user
    // has changed since is theirs. The page box text, which the record carries as the own slip number, is no part of
    // the comparison.
    void noteSlipShown();
    bool slipChangedSinceShown();
    // The slip on the window as it stands, to be shown again just so (a read that gives no slip leaves the window as it
    // found it): the window as a record, the slip as it was shown whole (what the user changed since stays theirs), the
    // print buffers, and the colours of the text boxes (leaving a box marks it). What the calculation could not hold is
    // the field engine's to keep (allCalcOverflows).
    struct KeptSlip {
        slipmodel::ReadDenpyouRecord window;
        slipmodel::ReadDenpyouRecord shown;
        bool shownNoted = false;
        slipmodel::SlipBuffer printBuffer;
        slipmodel::SlipBuffer dispBuffer;
        std::vector<std::pair<ui::ColorNumber, ui::ColorNumber>> boxColours; // fore and back, in allControls' order
    };
    KeptSlip keepSlip();
    // The kept slip shown again from its record, as a page of the read slips is shown (nothing is calculated), the
    // read-file labels of its file in ReadFileNameList; false when it could not be shown whole.
    bool showKeptSlip(const KeptSlip& kept);
    // The read slip on the window stored back into read slip n (Fnc_SetDispDataToReadTmpBuff), a change of the
    // user's noted in ReadSlipsEdited.
    bool storeReadSlipOfWindow(qint32 n);
    // Raised once a read slip went back into the read slips with changes of the user; lowered when the read slips
    // are forgotten or read anew.
    bool ReadSlipsEdited = false;
    // A slip keyed or changed on the window, or read slips holding changes: work that a new slip would drop.
    bool holdsUserWork();
    // Whether the slip on the window may be replaced: when that would drop the user's work the question is asked
    // first (Yes and No, No the default), and No keeps the slip.
    bool mayReplaceSlip(const QString& question);
    bool Fnc_SetReadFileInfo(qint16 IntPara_ReadFileNo);
    bool Fnc_TxtHead1_Top_SetFocus();
    QString Fnc_AddDay(const QString& StrPara_Day, qint16 IntPara_AddDay);
    QString Fnc_GetNewDenpyouNo(qint32 LngPara_SourceNo);
    bool Fnc_InputNecessaryCheck(qint16& IntPara_NecessaryCheckNo, qint32& LngPara_HeadKind, qint32& LngPara_TextIndex);

protected:
    void design() override;

private:
    struct PrintRunState {
        bool active = false;
        bool stopped = false;
        qint32 failuresBefore = 0; // BatchPrintFailures when the run began
        qint32 tried = 0;          // slips the run tried to print
        QString firstNotPrinted;   // the slip at which it stopped, as messages name it
        qint32 mayHave = 0; // of the slips not printed, those that may have printed (their server did not answer)
        // The print settings (print form type, printer pattern) the run has tried and found fitting.
        std::vector<std::pair<qint32, qint16>> fittingSettings;
    } printRun_;
    QString progressText_;
    QString printLine_; // the print's line while the status bar may still show it
    // The message of the fit check of the print setting in use for the print form type, empty when its items fit.
    QString unfitPrintSetting(qint32 printDenpyou);

    // How a display size treats a captured control.
    enum class DisplayRole { General, Combo, StatusBar, UpDown };
    // The controls that the display sizes change, in the capture's visiting order (only the enabled slip kinds);
    // afterOptions(k) runs once the sub-type option buttons of header k have been visited.
    void visitDisplayControls(const std::function<void(ui::Control&, DisplayRole)>& visit,
                              const std::function<void(int)>& afterOptions);
    // One detail line takes another's box texts and kept values; a line is emptied to a new line.
    void moveLine(qint32 to, qint32 from, qint32 fields, TextArray& boxes);
    void clearLine(qint32 line);
    void designTopBar();
    void designMenus();
    void designHelpers();
    void wireHandlers();

    // The message of a slip that was not printed, naming the slip and the reason.
    void reportSlipNotPrinted(const QString& reason);
    // The message of a slip whose print server left its job unanswered: the slip and what the queue showed.
    void reportSlipMayHavePrinted(const QString& words);
    // The name of the job of the slip being printed on the print server.
    QString printingJobName() const;
    // How a message names the slip being printed: PrintingSlipName, else a read slip on the window by its page and
    // file; empty for a keyed slip.
    QString printingSlipName() const;
    bool restoringSelection_ = false;
    // The slip as noteSlipShown() saw it (valid once noted).
    slipmodel::ReadDenpyouRecord shownSlip_;
    bool shownSlipNoted_ = false;

    // Attached by the program; destroyed before the controls whose handlers reach it.
    std::unique_ptr<WindowCommands> commands_;
    // Created with the window; a plain function deleter, so that this header needs no complete type.
    std::unique_ptr<fieldengine::FieldEngine, void (*)(fieldengine::FieldEngine*)> fieldEngine_{nullptr, nullptr};
};

// The question of "新規", and of whatever else would leave the window as a new slip: first what goes with it.
inline const QString NewSlipQuestion =
    QStringLiteral("入力中の伝票は破棄されます。\r\n新規入力状態に戻します。\r\nよろしいですか？");
// Asked before the window closes over a keyed slip, or read slips with edits.
inline const QString CloseOverSlipQuestion = QStringLiteral("入力中の伝票は保存されていません。終了しますか？");
// Asked before a read replaces a keyed slip, or read slips with edits, by the slips it reads.
inline const QString ReadOverSlipQuestion =
    QStringLiteral("表示中の伝票は、読み込む伝票に置き換わります。\r\nよろしいですか？");

// The captions of the two read commands for a read mode: "読込印刷(&E)" / "データ読込(&R)" and their "複数" forms.
// False for a mode that leaves the captions as they are.
bool readCommandCaptions(qint32 ReadMode, QString& ReadPrint, QString& DataRead);

// The one main window, created on first use.
Form1& form1();
// Destroys the main window without its unload events (tests); the next form1() builds a new one.
void resetForm1();

} // namespace slipwindow
