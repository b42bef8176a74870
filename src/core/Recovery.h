#pragma once

#include "calculators/PercentageRecords.h"
#include "converter/ConverterText.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The edits a question at the program's close would have offered to save, kept when the program
// is told to end (SIGTERM, SIGHUP) instead of asking: the converter sheet's configure-mode edits
// or import not yet saved, and the percentage table's rows. They go into a recovery file of the
// user's own beside the data file, and the next start offers to put them back.
namespace crvn::recovery
{

struct SheetEdits {
    int converter = 0; // 1..159
    converter::ConverterText text;
};

struct PercentageTable {
    percentage::Heading heading;
    std::array<percentage::Row, percentage::kRowCount> rows;
};

struct Recovery {
    std::optional<SheetEdits> sheet;
    std::optional<PercentageTable> percentage;
    bool isEmpty() const { return !sheet && !percentage; }
};

// The file's content: UTF-8 JSON naming its format and version.
QByteArray toBytes(const Recovery& recovery);
// Nothing when the bytes are no recovery of this format (or hold nothing).
std::optional<Recovery> fromBytes(const QByteArray& bytes);

// The recovery file of the data file at this native path: its name beside the data file.
QByteArray recoveryFileName(const QByteArray& nativeDataPath);

// Whether a write, read or removal did what it was asked; the reason when it did not.
struct FileOutcome {
    bool ok = false;
    QString error;
};

// Writes the recovery beside the data file: in the data file's folder, opened once, which must be
// the user's own and writable by nobody else; created 0600 under a new temporary name
// (O_CREAT | O_EXCL | O_NOFOLLOW), synced and renamed over the recovery file's name, so that a
// link or another user's file there is replaced, never followed or written into.
FileOutcome write(const QByteArray& nativeDataPath, const Recovery& recovery);

// The recovery beside the data file, when there is one that is the user's own: a regular file,
// not a link, owned by the user and open to nobody else, in a folder that is the user's own.
// Anything else is left alone and reads as none (with the reason in the outcome).
struct ReadResult {
    std::optional<Recovery> recovery;
    FileOutcome outcome; // ok with no recovery when there is no file
};
ReadResult read(const QByteArray& nativeDataPath);

// Removes the user's own recovery file; a file that is not the user's is left alone.
FileOutcome remove(const QByteArray& nativeDataPath);

// The question the next start asks, listing what the recovery holds.
QString restoreQuestion(const Recovery& recovery);

} // namespace crvn::recovery
