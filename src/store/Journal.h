#pragma once

#include "Records.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace crvn
{

// The rollback journal of a save of several records, kept beside the data file until the save
// is complete. It names the file it belongs to (device and inode), the file's length before and
// after the save, and the old and the new bytes of every record the save writes, so that a
// journal is put back only into its own file, and only while each of its records holds one of
// the two. A journal ends with a SHA-256 of everything before it, so that one torn while it was
// being written is recognised and thrown away.
struct Journal {
    struct Entry {
        int number = 0;
        RawRecord oldBytes{};
        RawRecord newBytes{};
    };
    quint64 device = 0;
    quint64 inode = 0;
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
    std::vector<Entry> entries;
};

QByteArray encodeJournal(const Journal& journal);

// What a journal's first bytes are overwritten with once its save is on disk for good, when the
// journal cannot be removed.
QByteArrayView spentJournalMark();

// What a journal's bytes hold.
struct DecodedJournal {
    enum class Kind {
        Whole,   // one whole journal of this format
        Torn,    // this format's start, cut off or damaged: written when its save was cut off
        Spent,   // marked spent: its save is on disk for good, and it is only to be removed
        Foreign, // no journal of this format (another version, not a journal at all, or one
                 // that lists the header record or a record twice, as no save does)
    };
    Kind kind = Kind::Foreign;
    Journal journal;
};
DecodedJournal decodeJournal(const QByteArray& bytes);

} // namespace crvn
