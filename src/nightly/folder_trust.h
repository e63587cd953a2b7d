#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Whom the nightly script trusts with a folder: the walk of the program's own (platform/fs/open_to_read.h), with the
// why in words for the script's log.
namespace nightly {

enum class TrustRule {
    // One of the script's own folders: the runner's, writable by nobody else, and no folder on its way lets anybody
    // else rename in it (fs::placeOthersMayChange).
    Own,
    // A folder that others may write to, such as the drop folder's parent: nobody else may rename in it or in a folder
    // on its way (fs::placeOpenToOthers), where a sticky folder keeps them to their own entries.
    Way,
};

// Why users other than the runner (and the superuser) could change the folder `path` (system bytes) or the way to it,
// in the words of the night's texts (night_texts.h, "why-") that follow the folder's name on a line, such as
// "はほかのユーザーが書き込めます（モード 770）", places named as the program shows them; none when nobody can. A
// folder that cannot be looked at is said so too: a check that cannot run refuses.
std::optional<QString> whyOthersMayChange(const QByteArray& path, TrustRule rule);

// One of the script's own folders, `path` (system bytes), made where it is missing: first the way to it is walked as
// for one of the runner's own (TrustRule::Own), a folder not there yet judged by the folder it would be made in, so
// that nothing is made where others could change it; then each missing folder is made, the runner's alone (mode
// 700), and synced into the folder that holds it; then `path` is checked as one of the runner's own. The why in
// words as whyOthersMayChange gives it, none when the folder is there and trusted.
std::optional<QString> madeOwnFolder(const QByteArray& path);

} // namespace nightly
