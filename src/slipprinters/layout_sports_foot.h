#pragma once

#include "slipprinters/layout_tables.h"

// The foot both sports goods slips print alike (type I and type II share kind 7's footer items).
namespace slipprinters {

inline constexpr Row SportsFoot[] = {
    text(Block::Footer, 0, 0).at(11, 25.1f), // 送り先・備考
    text(Block::Footer, 0, 1).at(11, 26.1f),
    text(Block::Footer, 1).at(61, 26.1f),                             // 運送方法
    digitsOfText(Block::Footer, 3, 6).at(74, 26.1f).zero(Zero::Yes),  // 諸掛
    digitsOfText(Block::Footer, 5, 7).at(80, 26.1f).zero(Zero::Yes),  // 運賃
    amount(Block::Footer, 7, 9, 0).at(87, 26.1f).zero(Zero::Total),   // 品代合計
    amount(Block::Footer, 8, 8, 0).at(96, 26.1f).zero(Zero::Yes),     // 消費税等
    amount(Block::Footer, 9, 10, 0).at(104, 26.1f).zero(Zero::Total), // 総合計
    slipNoFirst(Place::Foot).at(6, 27.1f),
    text(Block::Footer, 0, 2).at(11, 27.1f),
    slipNoSecond(Place::Foot).at(6, 28.1f),
    text(Block::Footer, 0, 3).at(11, 28.1f),
    text(Block::Footer, 2).at(61, 28.1f),                         // d欄
    amount(Block::Footer, 4, 6, 0).at(74, 28.1f).zero(Zero::Yes), // 個数
    text(Block::Footer, 6).at(80, 28.1f),                         // 運賃区分
};

} // namespace slipprinters
