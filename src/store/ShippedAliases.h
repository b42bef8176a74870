#pragma once

#include "converter/UnitLookup.h"

namespace crvn
{

// The words people type for the built-in units (data/aliases.txt), each line checked against
// the built-in units, as a table that the build writes into the program: nothing is read or
// parsed when the program asks for them.
converter::UnitAliases shippedAliases();

} // namespace crvn
