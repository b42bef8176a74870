#pragma once

#include <QString>

// The product's names and addresses, as every window and the read-me text give them.
namespace crvn
{

inline const QString kApplicationTitle = QStringLiteral("Corvane 2002");
inline const QString kVersionText = QStringLiteral("Version 4.00");
inline const QString kWebAddress = QStringLiteral("https://www.corvane.example/");
inline const QString kMailAddress = QStringLiteral("support@corvane.example");

// What the disclaimer message says.
inline QString disclaimerText()
{
    return QStringLiteral(
        "Corvane 2002 is supplied \"as is\", without warranties of any kind, express or "
        "implied, including the warranties of merchantability and fitness for a particular "
        "purpose.\n\n"
        "Check every result that matters before you rely on it. In no event shall the authors "
        "be liable for any damages whatsoever, direct or indirect, arising from the use of, or "
        "the inability to use, this software.");
}

} // namespace crvn
