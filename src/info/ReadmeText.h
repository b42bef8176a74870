#pragma once

#include <QString>
#include <QStringList>

// The program's documentation as the read-me window shows it.
namespace crvn
{

// The section headings, in order. Two sections carry the number 4.
QStringList readmeHeadings();

// The whole text: numbered sections, each heading underlined by as many equals signs, the
// sections separated by blank lines, lines of at most 62 characters, ending with the support
// address. Lines end with "\n".
QString readmeText();

} // namespace crvn
