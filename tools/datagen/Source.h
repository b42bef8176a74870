#pragma once

#include "Expression.h"
#include "store/Records.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace crvn::datagen
{

// One unit of a converter as the readable source gives it.
struct UnitSource {
    QString name;
    QString definition;                 // the unit's size in coherent SI units, as written
    Rational size;                      // its exact value
    double factor = 0;                  // base size / unit size, correctly rounded
    QString factorText;                 // what the data file stores
    QString reference;                  // expression for GNU units that names the same quantity
    bool referenceIsDefinition = false; // GNU units lacks the unit or disagrees with it
    QString note;                       // why, when referenceIsDefinition
    int line = 0;
};

struct ConverterSource {
    int number = 0;
    QString title;
    QString decimal;
    QString baseDefinition; // size of the base unit in coherent SI units
    Rational baseSize;
    QString baseReference; // the base unit for GNU units
    std::vector<UnitSource> units;
    int line = 0;
};

struct ConverterFile {
    Definitions definitions;
    std::vector<ConverterSource> converters;
};

template <typename T> struct Parsed {
    std::optional<T> value;
    QStringList errors; // "file:line: message"
};

// Reads the converter source (see data/README.md), evaluates every definition exactly and checks
// the limits of the data file: titles and names of 36 characters, at most 49 units, factors
// that fit 22 characters, a base unit of factor 1 first, a known decimal choice, no tool name on
// a tool slot of group 2.
Parsed<ConverterFile> parseConverters(const QString& text, const QString& fileName);

// Reads the fixed records (1..50) from their source: record number, layout, fields.
Parsed<std::map<int, RawRecord>> parseFixedRecords(const QString& text, const QString& fileName);

// The complete file image: 8000 records, blank except for the fixed records and the converters.
QByteArray buildImage(const std::map<int, RawRecord>& fixedRecords,
                      const std::vector<ConverterSource>& converters);

// The 50 records of a converter's block: title, units, blank records after the last unit.
std::vector<RawRecord> converterBlock(const ConverterSource& converter);

// A C++ source that defines shippedConverterBlocks() (store/ShippedEditions.h): the blocks of the
// converters of every edition, the first edition first; the last edition is the current one.
QByteArray editionsSource(const std::vector<std::vector<ConverterSource>>& editions);

} // namespace crvn::datagen
