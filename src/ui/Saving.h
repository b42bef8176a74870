#pragma once

#include "store/DataFile.h"

class QWidget;

namespace crvn
{

// What became of a user action's save, as its window needs to know it.
enum class SaveOutcome {
    Saved,     // the records are on disk
    Withdrawn, // the user chose to change unstorable characters first; nothing was written
    NotSaved,  // the file may not be written or the system refused; the user has been told
};

// Saves one user action's records and tells the user, in one message, whatever kept them from
// the disk: characters the data file cannot store (asking whether to store each as "?"), a file
// that may only be read, a write the system refused (with the system's text). A data file that
// another program put in place of the open one is followed, and the user told once.
SaveOutcome saveRecords(QWidget* parent, DataFile& file, const RecordChanges& changes);

// The message of a data file that opened read-only, shown once at start-up.
void tellReadOnly(QWidget* parent, const DataFile& file);

} // namespace crvn
