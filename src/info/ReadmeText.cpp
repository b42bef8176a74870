/*
 * Builds the read-me document as one plain string: readmeHeadings supplies the section titles, and
 * readmeText pairs each title with a body from its own list by position, underlines the title
 * through section, and closes with the support line. The product constants kWebAddress and
 * kMailAddress are spliced in where the text names the web site and the mail address, so the text
 * follows those constants. Nothing is cached; each call rebuilds the whole string.
 */
#include "ReadmeText.h"

#include "core/Product.h"

namespace crvn
{

// The order of this list is the order of the sections; readmeText takes the body for heading i
// from position i of its own list, so headings and bodies must be added or moved together.
QStringList readmeHeadings()
{
    // Each heading carries its number and colon in the text itself; nothing renumbers them, so a
    // new heading needs its number written here.
    return {QStringLiteral("1. Introduction:"),
            QStringLiteral("2. Requirement:"),
            QStringLiteral("3. Setup Corvane 2002:"),
            QStringLiteral("4. Changes:"),
            QStringLiteral("4. Disclaimer:"),
            QStringLiteral("5. Distribution:"),
            QStringLiteral("6. Where To Get The Latest Version:")};
}

namespace
{

// Underlines a heading with one '=' per UTF-16 unit of it, which matches its width in the
// monospaced read-me box for the ASCII headings used here: "5. Distribution:" is 16 characters and
// gets 16 equals signs. The body follows on the next line unchanged and supplies its own final
// newline.
QString section(const QString& heading, const QString& body)
{
    return heading + QLatin1Char('\n') + QString(heading.size(), QLatin1Char('=')) +
           QLatin1Char('\n') + body;
}

} // namespace

QString readmeText()
{
    // Taken once, so that the loop bound and the indexing both use the same list.
    const QStringList headings = readmeHeadings();
    // One body per heading, in the same order; the loop below reads bodies.at(i) for every index
    // of headings, so a heading added without a body reads past the end of this list. Each body
    // ends with a newline, which the section separator below relies on.
    const QStringList bodies = {
        // 1. Introduction
        QStringLiteral("Corvane 2002 is a unit converter that you can set up entirely\n"
                       "to your own needs and that gets by with few keystrokes: type\n"
                       "a value into the box of any unit, and every other unit of the\n"
                       "converter shows the same quantity at once. You can add units,\n"
                       "change their names and factors, and hide the units you do not\n"
                       "need. A converter can just as well hold a recipe or a\n"
                       "formulation, scaled by the amount that you type in.\n"
                       "\n"
                       "To find a unit among all converters, press Ctrl+F (or click\n"
                       "\"Find a Unit\u2026\" below the slot buttons) and type a part of\n"
                       "its name or its symbol, such as psi or km/h; Enter opens its\n"
                       "converter with the unit's box ready for a value.\n"
                       "\n"
                       "Next to the converters stand further tools: solution\n"
                       "dilution and percentage calculations, a personal clock that\n"
                       "shows your age or counts down to a date, a world clock with\n"
                       "ten regions, a temperature converter, a dB/dBm converter, a\n"
                       "loan calculator, a table of physical constants, and a button\n"
                       "that starts your desktop's calculator.\n"),
        // 2. Requirement
        QStringLiteral("Corvane 2002 runs on a Linux desktop with Qt 6. It is made\n"
                       "for Debian and the systems built on it, and it needs these\n"
                       "Debian packages: g++, cmake, ninja-build and qt6-base-dev to\n"
                       "build it, and fonts-liberation for its fonts. The setup below\n"
                       "installs whichever of them are missing.\n"
                       "\n"
                       "The program keeps your converters and settings in its data\n"
                       "file Crvn.cvd, next to the program itself, so it must stay in\n"
                       "a folder that you can write to.\n"),
        // 3. Setup
        QStringLiteral("Unpack all files of the archive into a folder of your own and\n"
                       "run, from that folder:\n"
                       "\n"
                       "    tools/run.sh\n"
                       "\n"
                       "It installs the Debian packages that are missing (through\n"
                       "sudo, so it may ask for your password), builds the program\n"
                       "and starts it. To install the program into a folder that you\n"
                       "own, for example ~/Corvane2002, then run:\n"
                       "\n"
                       "    cmake --install build --prefix ~/Corvane2002\n"
                       "\n"
                       "and start the program Crvnw from there.\n"
                       "\n"
                       "To remove Corvane 2002, delete that folder, and the desktop\n"
                       "entry of Corvane 2002 if you made one. The program leaves\n"
                       "nothing anywhere else: its settings and your own converters\n"
                       "are all in the data file Crvn.cvd in that folder.\n"),
        // 4. Changes
        QStringLiteral("Version 4.0, August 4, 2001\n"
                       " - Direct buttons for the most used units.\n"
                       " - A world clock with ten regions.\n"
                       "\n"
                       "Version 3.0, March 11, 2000\n"
                       " - A new interface.\n"
                       " - Up to 49 units in one converter.\n"
                       " - More than 30 built-in converters, and more than 130\n"
                       "   converters for your own units.\n"
                       " - The clock counts down to a date.\n"
                       "\n"
                       "Version 2.01, April 28, 1998\n"
                       " - Easier configuration.\n"
                       " - The loan calculator solves for whichever one of its\n"
                       "   values is missing.\n"
                       " - Small fixes.\n"
                       "\n"
                       "Version 2.00, March 13, 1998\n"
                       " - Every unit can be customised.\n"
                       " - Empty converters for your own units, recipes and\n"
                       "   formulations.\n"
                       " - The clock and the physical constants added.\n"),
        // 4. Disclaimer
        QStringLiteral("This software is supplied \"as is\", without warranties of\n"
                       "any kind, express or implied. No liability whatsoever is\n"
                       "accepted for any damages, direct or indirect, that arise\n"
                       "from its use or from being unable to use it. Check every\n"
                       "result that matters before you rely on it.\n"),
        // 5. Distribution
        QStringLiteral("You may pass on the distribution archive freely, to anyone,\n"
                       "provided that nobody changes it: every file stays in it, as\n"
                       "it is.\n"),
        // 6. Where to get the latest version
        QStringLiteral("The latest version is always on our web site:\n"
                       "\n"
                       "    ") +
            kWebAddress +
            QStringLiteral("\n"
                           "\n"
                           "The \"Visit Our Web Site\" button of the About window takes\n"
                           "you there.\n"),
    };

    // Built by appending one section after another; the string starts empty, so an empty headings
    // list yields only the support line.
    QString text;
    // Each section is followed by one more newline; since each body already ends with one, this
    // leaves a blank line before the next heading.
    for (qsizetype i = 0; i < headings.size(); ++i)
        text += section(headings.at(i), bodies.at(i)) + QLatin1Char('\n');
    // The support address comes last, after the final section's blank line, with its own closing
    // newline and indented by four spaces like the web address in section 6.
    text += QStringLiteral("For technical support, comments and suggestions, e-mail:\n"
                           "    ") +
            kMailAddress + QLatin1Char('\n');
    return text;
}

} // namespace crvn
