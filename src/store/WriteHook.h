#pragma once

#include <functional>

// Every write the store makes to a file is announced here first. Tests set a hook to make writes
// fail as a full or read-only disk would, to slow a save down, or to end the process in the
// middle of one, as they replace the clock's time source.
namespace crvn::writehook
{

enum class Write {
    Record,  // one record of the data file
    Resize,  // the data file's length
    Sync,    // the data file put on disk
    Journal, // the rollback journal, created and written
    Remove,  // the rollback journal removed once its save is on disk
    Spend,   // the rollback journal marked spent when it could not be removed
};

// Returns 0 to let the write go ahead, or the errno with which the system would refuse it.
using Hook = std::function<int(Write)>;

// Replaces the hook; an empty function lets every write go ahead.
void set(Hook hook);

// What the hook says of a write about to be made.
int check(Write what);

} // namespace crvn::writehook
