#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace crvn
{

// Windows-1252 is the code page the data file's texts are stored in. Characters the code page
// lacks are stored as '?'.
QByteArray toCp1252(const QString& text);
QString fromCp1252(QByteArrayView bytes);
// Whether the code page holds c.
bool isInCp1252(char32_t c);

} // namespace crvn
