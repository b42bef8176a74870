#pragma once

#include <QString>

namespace crvn
{

// Text as the data file keeps it: in composed form (NFC), so that an accented letter typed or
// pasted as a base letter and a combining mark is stored as the one code-page character it is.
QString storableText(const QString& text);

// A number, date or time as the data file keeps it: composed, and every decimal digit of any
// script as its ASCII digit ("۱۹۸۰" as "1980"), so that the value reads back on any desktop.
QString storableNumberText(const QString& text);

// The distinct characters of text that the data file's code page cannot hold, in order of first
// appearance; empty when all of it can be stored.
QString unstorableCharacters(const QString& text);

} // namespace crvn
