#pragma once

#include <string_view>

namespace crvn
{

// Generated at build time from data/aliases.txt, each line checked against the built-in units:
// one unit a line, "CONVERTER TITLE|UNIT NAME|ALIAS,ALIAS,...", in UTF-8.
std::string_view shippedAliasText();

} // namespace crvn
