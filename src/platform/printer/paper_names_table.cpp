// The paper names of a Japanese print dialog: the sizes of the standard ids (paper_ids.cpp) and the Japanese
// envelopes a printer may list.
#include "platform/printer/paper_names.h"

namespace platform::printer {

namespace {

// Each row holds a PPD keyword, a PWG media name and a Japanese name. The first 31 rows use the
// same keys, in the same order, as the paper table of paper_ids.cpp, so each standard size finds
// its name. The last five are Japanese envelopes that have no standard id and so get hashed ones.
// Case does not matter, since the lookup lowers both the keys and the keyword it is asked for.
const JapanesePaperName kJapanesePaperNames[] = {
    {"A4", "iso_a4_210x297mm", u"A4"},
    {"Letter", "na_letter_8.5x11in", u"レター"},
    {"Legal", "na_legal_8.5x14in", u"リーガル"},
    {"A3", "iso_a3_297x420mm", u"A3"},
    {"A5", "iso_a5_148x210mm", u"A5"},
    {"A6", "iso_a6_105x148mm", u"A6"},
    {"A2", "iso_a2_420x594mm", u"A2"},
    {"B4", "jis_b4_257x364mm", u"B4 (JIS)"},
    {"B5", "jis_b5_182x257mm", u"B5 (JIS)"},
    {"B6", "jis_b6_128x182mm", u"B6 (JIS)"},
    {"ISOB4", "iso_b4_250x353mm", u"B4 (ISO)"},
    {"Tabloid", "na_ledger_11x17in", u"タブロイド"},
    {"Ledger", "na_ledger_17x11in", u"レジャー"},
    {"Statement", "na_invoice_5.5x8.5in", u"ステートメント"},
    {"Executive", "na_executive_7.25x10.5in", u"エグゼクティブ"},
    {"FanFoldGermanLegal", "na_foolscap_8.5x13in", u"フォリオ"},
    {"10x14", "na_10x14_10x14in", u"10x14"},
    {"11x17", "na_11x17_11x17in", u"11x17"},
    {"Env10", "na_number-10_4.125x9.5in", u"封筒 #10"},
    {"EnvDL", "iso_dl_110x220mm", u"封筒 DL"},
    {"EnvC5", "iso_c5_162x229mm", u"封筒 C5"},
    {"EnvC4", "iso_c4_229x324mm", u"封筒 C4"},
    {"EnvC6", "iso_c6_114x162mm", u"封筒 C6"},
    {"EnvMonarch", "na_monarch_3.875x7.5in", u"封筒 モナーク"},
    {"FanFoldUS", "na_fanfold-us_11x14.875in", u"US 標準ファンフォールド"},
    {"Postcard", "jpn_hagaki_100x148mm", u"はがき"},
    {"DoublePostcardRotated", "jpn_oufuku_148x200mm", u"往復はがき"},
    {"9x11", "na_9x11_9x11in", u"9x11"},
    {"10x11", "na_10x11_10x11in", u"10x11"},
    {"15x11", "na_15x11_15x11in", u"15x11"},
    {"12x11", "na_12x11_12x11in", u"12x11"},
    {"EnvChou3", "jpn_chou3_120x235mm", u"長形3号"},
    {"EnvChou4", "jpn_chou4_90x205mm", u"長形4号"},
    {"EnvKaku2", "jpn_kaku2_240x332mm", u"角形2号"},
    {"EnvKaku3", "jpn_kaku3_216x277mm", u"角形3号"},
    {"EnvYou4", "jpn_you4_105x235mm", u"洋形4号"},
};

} // namespace

// The span covers the whole static array, which lasts for the program's life, so callers may keep
// it.
std::span<const JapanesePaperName> japanesePaperNames() {
    return kJapanesePaperNames;
}

} // namespace platform::printer
