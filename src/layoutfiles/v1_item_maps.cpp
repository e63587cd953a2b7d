#include "layoutfiles/layout_upgrade.h"
#include "slipmodel/tables/kind_tables.h"

namespace layoutfiles {

namespace {

// Runs of version-1 items (first, last) and the version-2 item the first one becomes, per slip kind, with the
// name the kind's converter has in the original program.
constexpr V1ItemRun kRuns0[] = {{0, 64, 0}};                          // Fnc_ChangeDataLayOutV1_Hyakaten_SiireDenpyou
constexpr V1ItemRun kRuns1[] = {{0, 71, 0}};                          // ..._Hyakaten_SiireDenpyou2
constexpr V1ItemRun kRuns2[] = {{0, 0, 0}, {1, 44, 2}};               // ..._KaguTouitu_Denpyou
constexpr V1ItemRun kRuns3[] = {{0, 0, 0}, {1, 16, 3}, {17, 49, 20}}; // ..._KashiTouitu_Denpyou
constexpr V1ItemRun kRuns4[] = {{0, 0, 0}, {1, 39, 3}};               // ..._GyousaiTouitu_Denpyou
constexpr V1ItemRun kRuns5[] = {{0, 35, 0}};                          // ..._Touitu_C_Yousiki_Denpyou
constexpr V1ItemRun kRuns6[] = {{0, 1, 0}, {2, 42, 3}};               // ..._Touitu_E_Yousiki_Denpyou
constexpr V1ItemRun kRuns7[] = {{0, 44, 0}};                          // ..._Touitu_Sports_Denpyou1
constexpr V1ItemRun kRuns8[] = {{0, 50, 0}};                          // ..._Touitu_Sports_Denpyou2

template <std::size_t N>
constexpr V1ItemMap mapOf(const V1ItemRun (&runs)[N]) {
    return {runs, static_cast<int>(N), runs[N - 1].oldLast + 1};
}

constexpr V1ItemMap kMaps[] = {mapOf(kRuns0), mapOf(kRuns1), mapOf(kRuns2), mapOf(kRuns3), mapOf(kRuns4),
                               mapOf(kRuns5), mapOf(kRuns6), mapOf(kRuns7), mapOf(kRuns8)};

} // namespace

V1ItemMap v1ItemMap(qint32 DenpyouKind) {
    return slipmodel::kindTable(kMaps, DenpyouKind);
}

qint16 V1ItemMap::newItem(int oldItem) const {
    for (int i = 0; i < runCount; ++i) {
        if (oldItem >= runs[i].oldFirst && oldItem <= runs[i].oldLast)
            return qint16(runs[i].newFirst + (oldItem - runs[i].oldFirst));
    }
    return -1;
}

} // namespace layoutfiles
