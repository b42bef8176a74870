#pragma once

#include <QString>

// The product's names and addresses, as every window and the read-me text give them.
namespace crvn
{

inline const QString kApplicationTitle = QStringLiteral("Corvane 2002");
// The desktop entry's and the AppStream metainfo's id: the window says which entry it belongs to.
inline const QString kDesktopId = QStringLiteral("io.github.corvane.Corvane2002");
inline const QString kVersionText = QStringLiteral("Version 4.00");
inline const QString kWebAddress = QStringLiteral("https://www.corvane.example/");
inline const QString kMailAddress = QStringLiteral("support@corvane.example");

// The copyright and the licence, as --version gives them (the GNU form) and the About window
// shows them; LICENSE at the source's root holds the licence's full text.
inline const QString kCopyrightLine =
    QStringLiteral("Copyright (C) 2002-2026 The Corvane 2002 developers");
inline const QString kLicenceLines = QStringLiteral(
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.");
inline const QString kLicenceNote =
    QStringLiteral("Free software under the GNU General Public License, version 3 or later.");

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
