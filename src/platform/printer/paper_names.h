#pragma once

#include "platform/printer/printer.h"

#include <QList>
#include <QString>
#include <span>

namespace platform::printer {

// The names a Japanese print dialog gives papers, found by the paper's PPD keyword or PWG media name (the keys its
// id comes from, so a name never changes an id).
struct JapanesePaperName {
    const char* ppdKeyword;
    const char* pwgName;
    const char16_t* name;
};
std::span<const JapanesePaperName> japanesePaperNames();

// The Japanese name of the paper with this PPD keyword or PWG media name (any case); empty when there is none.
QString japanesePaperName(const QString& keyword);

// Gives each size whose keyword has a Japanese name that name, unless another size of the list is already called
// so: papers are found by their names, which must stay apart.
void nameSizesInJapanese(QList<PaperSize>& sizes);

} // namespace platform::printer
