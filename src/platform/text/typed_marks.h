#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// What a box of numbers or dates reads of what is typed into it. With an input method on, the keys of the minus, the
// point, the comma and the slash give marks of their own (in hiragana mode "-3.5" comes as "ー３。５" and "12/16" as
// "１２・１６"); a box that takes a number or a date reads them as the keys were meant, wherever it stands: the slip
// window and every dialog use this one rule.
namespace platform::text {

// What a number box takes besides its digits, named where a rule is made:
// EntryRule::number({.minus = true, .point = true}).
struct NumberMarks {
    bool minus = false; // a sign
    bool point = false; // decimals
    bool comma = false; // thousands commas
};

// What a box takes, as far as the reading of the marks goes.
struct EntryRule {
    enum Kind : quint8 { Number, Date };
    Kind kind = Number;
    NumberMarks takes; // of a number box

    static constexpr EntryRule number(NumberMarks takes) { return {Number, takes}; }
    // A number with a sign, decimals and thousands commas: a box that takes every key.
    static constexpr EntryRule anyNumber() { return number({.minus = true, .point = true, .comma = true}); }
    static constexpr EntryRule digits() { return {Number, {}}; }
    static constexpr EntryRule date() { return {Date, {}}; }
};

// One typed character as a box reads it.
struct TypedChar {
    enum Outcome : quint8 {
        Plain,   // no mark: the character, a full-width form half-width (halfWidthForms); the box's filter decides
        Read,    // a mark read as the key it stands for ("-", ".", ",", "/")
        Refused, // a mark that no reading makes sense of where it stands: the mark itself, for the box to refuse
    };
    QChar ch;
    Outcome outcome = Plain;
};

// The character `typed` as it goes into a box between `before` and `after` (the box's text in front of and behind
// the place it goes, a selection it replaces left out).
//   In a number box: "ー", "－", "‐", "−" (and the half-width "ｰ") are the minus where nothing but blanks stands in
//   front and no sign behind, and the box takes a sign; "。", "．", "・" (and "｡", "･") are the point between digits,
//   where the box takes decimals and holds no point yet; "，", "、" (and "､") are a thousands comma behind a digit of
//   the whole part, where the box takes commas.
//   In a date box: "・", "／" (and "･") are the date's slash and the minus marks its hyphen, between digits; "年",
//   "月", "日" are themselves, for the date text to read. Any other character is Plain. A mark in any other place is
//   Refused.
TypedChar readTypedChar(QChar typed, QStringView before, QStringView after, const EntryRule& rule);

// A text typed, committed or pasted at once between `before` and `after`, read as its keys one after the other would
// be. `refused`, when given, tells whether a mark was refused (it stays in the text as it came).
QString readTypedText(QStringView text, const EntryRule& rule, bool* refused = nullptr, QStringView before = {},
                      QStringView after = {});

// Whether a character is one of the marks above: an input method's minus, point, comma or slash.
bool isTypedMark(QChar c);

} // namespace platform::text
