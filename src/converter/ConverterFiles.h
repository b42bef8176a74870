#pragma once

#include "converter/ConverterText.h"

#include <QByteArray>

#include <optional>

class QWidget;

// The sheet's converter files, through the desktop's file dialog: a converter's text written to
// a file the user picks, or read from one.
namespace crvn::converter
{

// Asks for a file and writes the converter's text into it, never into the data file at
// dataFilePath or its journal; every failure is reported.
void exportToFile(QWidget* parent, const ConverterText& converter, const QByteArray& dataFilePath);

// Asks for a file and reads a converter from it; nothing when the user cancels or the file
// cannot be read or holds faults (the user has been told, every fault with its line).
std::optional<ConverterText> importFromFile(QWidget* parent);

} // namespace crvn::converter
