#pragma once

#include "Records.h"

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

namespace crvn
{

// The rollback journal of a save of several records: the file's length and the old bytes of
// every record the save changes, kept beside the data file until the save is complete. A journal
// ends with a SHA-256 of everything before it, so that one torn while it was being written is
// recognised and thrown away.
struct Journal {
    qint64 sizeBefore = 0;
    std::vector<std::pair<int, RawRecord>> oldRecords;
};

QByteArray encodeJournal(const Journal& journal);
// The journal that bytes hold, or nullopt when they are not one whole journal.
std::optional<Journal> decodeJournal(const QByteArray& bytes);

} // namespace crvn
