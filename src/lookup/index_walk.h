#pragma once

#include "lookup/index_files.h"
#include "lookup/index_reader.h"

#include <QString>
#include <QtGlobal>
#include <exception>

// The list walk shared by the saved-slip, customer and goods lists: the directory search gives the first
// directory record, its block is searched for the key, and later blocks are scanned in entry order until the
// mode, the key or the hit limit ends the list. What differs between the families is the policy:
//
//   using Entry, Dir;  IndexFiles files;
//   bool searchDirectory(const QString& key, qint32& dirNo);
//   QString keyText(const Entry&);                 // equality and order of the block search
//   bool passes(const Entry&);                     // the entry filter (marks, groups)
//   bool exactHitAtStart(const Entry&);            // the first entry of the key is the hit
//   bool exactScanEnds(const Entry&, key);         // a later entry past the key ends an exact scan
//   bool startsWithKey(const Entry&, key);         // prefix match
//   bool prefixStopsFirstBlock(const Entry&, key); // a non-matching entry in the first block stops it
//   bool prefixScanEnds(const Entry&, key);        // a non-matching entry in a later block ends the list
//   bool browseTakes(const Entry&, key);           // a later entry at or after the key
//   void sizeLists();                              // the start was found and the list has a limit
//   void add(const Entry&);                        // one hit, in order
namespace lookup::detail {

enum ListMode : qint32 { ModeExact = 0, ModePrefix = 1, ModeBrowse = 2 };

template <class Policy>
class IndexWalk {
public:
    using Entry = typename Policy::Entry;
    using Dir = typename Policy::Dir;

    IndexWalk(Policy& policy, qint32 maxCount, qint32 mode, const QString& key)
        : p_(policy)
        , max_(maxCount)
        , mode_(mode)
        , key_(key) {}

    // Hits go to the policy; count and the start entry of the first block come back. True unless a read or a
    // damaged record ended the list (the hits found until then are kept).
    bool run(qint32& count, qint32& startNo) {
        count_ = 0;
        try {
            qint32 start = 0;
            p_.searchDirectory(key_, start); // a failed search leaves the start at 0
            if (start == 0)
                return finish(count, true);
            if (max_ > 0)
                p_.sizeLists();
            const qint32 n = reader_.directoryCount(p_.files);
            bool started = false;
            for (qint64 d = start; d <= n; ++d) {
                const Dir dir = reader_.template read<Dir>(p_.files.directorySlot, qint32(d));
                const qint32 first = dir.FirstRecNo;
                const qint32 last = dir.LastRecNo;
                if (!reader_.checkBlock(p_.files, first, last))
                    continue;
                if (started) {
                    if (scanBlock(first, last))
                        return finish(count, true);
                    continue;
                }
                // The directory search starts a block early: pass over a first block that ends before the key.
                if (d == start && compareIndexKeys(p_.keyText(entry(last)), key_) < 0)
                    continue;
                started = true;
                if (firstBlock(first, last, startNo))
                    return finish(count, true);
            }
            return finish(count, true);
        } catch (const std::exception&) {
            return finish(count, false);
        }
    }

private:
    Entry entry(qint32 recordNo) { return reader_.template read<Entry>(p_.files.entrySlot, recordNo); }

    bool finish(qint32& count, bool result) {
        count = count_;
        return result;
    }

    // Adds a hit; false when the limit is reached and the list ends instead.
    bool add(const Entry& e) {
        if (max_ > 0 && qint64(count_) + 1 > max_)
            return false;
        p_.add(e);
        ++count_;
        return true;
    }

    // Binary search for the key among the block's entries, positions 1..s. Gives the start position: the
    // first entry of the key when found, else the first entry after the key (s + 1 when the whole block sorts
    // before it). Reads stay inside the block.
    bool searchBlock(qint32 first, qint32 size, qint32& mid) {
        qint32 lo = 1;
        qint32 hi = size;
        bool wentUp = false;
        bool found = false;
        do {
            mid = qint32((qint64(lo) + hi) / 2);
            const int order = compareIndexKeys(p_.keyText(entry(first + mid - 1)), key_);
            if (order == 0) {
                found = true;
                break;
            }
            wentUp = order < 0;
            if (wentUp)
                lo = mid + 1;
            else
                hi = mid - 1;
        } while (lo <= hi);
        if (!found) {
            if (wentUp)
                ++mid;
            if (mid <= size && p_.keyText(entry(first + mid - 1)) == key_)
                found = true;
        }
        if (found) {
            while (mid > 1 && p_.keyText(entry(first + mid - 2)) == key_)
                --mid;
        }
        return found;
    }

    // The block where the list starts. True when the list ends in it.
    bool firstBlock(qint32 first, qint32 last, qint32& startNo) {
        const qint32 size = last - first + 1;
        if (size == 0)
            return false;
        qint32 mid = 0;
        const bool found = searchBlock(first, size, mid);
        const qint32 start = first + mid - 1;
        switch (mode_) {
        case ModeExact: {
            if (!found)
                return false; // later blocks are scanned
            startNo = start;
            Entry e = entry(start);
            if (p_.exactHitAtStart(e)) {
                add(e);
                return true;
            }
            // Walk over the entries of the key that the filter leaves out.
            for (qint32 pos = start + 1; pos <= last; ++pos) {
                e = entry(pos);
                if (p_.keyText(e) != key_)
                    return true; // no hit
                startNo = pos;
                if (p_.passes(e)) {
                    add(e);
                    return true;
                }
            }
            // The key goes on in the next block: its scan takes the first entry that passes.
            return false;
        }
        case ModePrefix:
            startNo = start;
            for (qint32 pos = start; pos <= last; ++pos) {
                const Entry e = entry(pos);
                if (p_.startsWithKey(e, key_)) {
                    if (p_.passes(e) && !add(e))
                        return true;
                } else if (p_.prefixStopsFirstBlock(e, key_)) {
                    break;
                }
            }
            return false;
        case ModeBrowse:
            if (mid > size)
                return false;
            startNo = start;
            for (qint32 pos = start; pos <= last; ++pos) {
                const Entry e = entry(pos);
                if (p_.passes(e) && !add(e))
                    return true;
            }
            return false;
        default:
            return false;
        }
    }

    // A later block, entries in order. True when the list ends in it.
    bool scanBlock(qint32 first, qint32 last) {
        for (qint32 pos = first; pos <= last; ++pos) {
            const Entry e = entry(pos);
            switch (mode_) {
            case ModeExact:
                if (p_.keyText(e) == key_ && p_.passes(e)) {
                    add(e);
                    return true;
                }
                if (p_.exactScanEnds(e, key_))
                    return true;
                break;
            case ModePrefix:
                if (p_.startsWithKey(e, key_)) {
                    if (p_.passes(e) && !add(e))
                        return true;
                } else if (p_.prefixScanEnds(e, key_)) {
                    return true;
                }
                break;
            case ModeBrowse:
                if (p_.browseTakes(e, key_) && p_.passes(e) && !add(e))
                    return true;
                break;
            default:
                return true;
            }
        }
        return false;
    }

    Policy& p_;
    qint32 max_;
    qint32 mode_;
    QString key_;
    IndexReader reader_;
    qint32 count_ = 0;
};

} // namespace lookup::detail
