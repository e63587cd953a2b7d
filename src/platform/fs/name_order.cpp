#include "platform/fs/name_order.h"

#include <algorithm>
#include <utility>

namespace platform::fs {

std::vector<qsizetype> upperCasedNameOrder(const QStringList& names) {
    // Each name is upper-cased once: a folder of ten thousand files would otherwise upper-case a name for every
    // comparison, more than reading the files costs.
    std::vector<std::pair<QString, qsizetype>> keyed;
    keyed.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keyed.emplace_back(names[i].toUpper(), i);
    std::sort(keyed.begin(), keyed.end(), [&names](const auto& a, const auto& b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseSensitive);
        return c != 0 ? c < 0 : QString::compare(names[a.second], names[b.second], Qt::CaseSensitive) < 0;
    });
    std::vector<qsizetype> order;
    order.reserve(keyed.size());
    for (const auto& [key, index] : keyed)
        order.push_back(index);
    return order;
}

void sortByUpperCasedName(QStringList& paths) {
    QStringList sorted;
    sorted.reserve(paths.size());
    for (const qsizetype index : upperCasedNameOrder(paths))
        sorted.append(std::move(paths[index]));
    paths = std::move(sorted);
}

} // namespace platform::fs
