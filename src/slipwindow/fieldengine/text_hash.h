#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace fieldengine {

// A hash for the short texts of entry boxes (numbers, names), for the tables that keep results of pure
// conversions: a multiplicative hash of the characters spreads them well enough and costs a fraction of the
// general string hash.
inline std::size_t shortTextHash(const QString& text, std::size_t seed) {
    std::size_t h = seed;
    for (QChar c : text)
        h = h * 1099511628211ULL + c.unicode();
    return h ^ (h >> 29);
}

// Whether two texts are equal, at once when they share their characters: a box text kept from a box and the
// box's own text mostly are one shared copy, and the general comparison walks the characters even then.
inline bool sameText(const QString& a, const QString& b) {
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// A small table of the texts a pure conversion gave, one per slot, the slot chosen by the key's hash: a key found in
// its slot gives the kept text, any other key's conversion takes the slot over. A conversion that throws keeps none.
template <typename Key, std::size_t Slots>
class KeptTexts {
public:
    template <typename Convert>
    QString get(const Key& key, std::size_t hash, Convert convert) {
        Slot& slot = slots_[hash % Slots];
        if (slot.valid && slot.key == key)
            return slot.text;
        QString text = convert();
        slot = {true, key, text};
        return text;
    }

private:
    struct Slot {
        bool valid = false;
        Key key{};
        QString text;
    };
    std::array<Slot, Slots> slots_{};
};

} // namespace fieldengine
