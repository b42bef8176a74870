/*
 * Keeps the converter sheet's rows and state apart from its widgets: which unit stands in which
 * row, the typed value and the values converted from it, the inks, and the edits made in configure
 * mode. load lays the stored units into rows for normal mode, and type converts one row's text
 * into every other row through convertedValue. configure, import and the save helpers work in
 * configure mode, which finish or cancel leave by refilling the rows from the stored units and
 * converting again. The typed row's name and factor are remembered, so that convertAgain repeats
 * the last conversion only while that row is unchanged. Factor readings are cached per row and
 * dropped when the desktop's locale changes.
 */
#include "ConverterSheet.h"

#include "format/Format.h"

#include <QStringList>

namespace crvn::converter
{

namespace
{

// A unit that could not be read keeps the default flag, which is not numeric, so it is left out of
// the rows in both modes.
std::array<ShownFlag, kRowCount> flagsOf(const UnitRecords& units)
{
    std::array<ShownFlag, kRowCount> flags;
    for (int i = 0; i < kRowCount; ++i) {
        if (units[i])
            flags[i] = readShownFlag(units[i]->flag);
    }
    return flags;
}

// The block in encoded form, so that two configurations can be compared record by record.
std::vector<RawRecord> encodeAll(const std::vector<UnitRecord>& block)
{
    std::vector<RawRecord> records;
    records.reserve(block.size());
    for (const UnitRecord& unit : block)
        records.push_back(encode(unit));
    return records;
}

QString faultText(FactorFault fault)
{
    switch (fault) {
    case FactorFault::NotAboveZero:
        return QStringLiteral("is not above 0");
    case FactorFault::TooLarge:
        return QStringLiteral("is too large");
    case FactorFault::NotANumber:
    case FactorFault::None:
        break;
    }
    // None shares the not-a-number text.
    return QStringLiteral("is not a number");
}

} // namespace

QString refusedFactorsMessage(const std::vector<RefusedFactor>& refused)
{
    QStringList lines;
    lines << QStringLiteral("A factor says how many of the unit make one base unit: a number above "
                            "0, or blank for a unit without a value. Nothing was saved; correct "
                            "these factors:");
    for (const RefusedFactor& each : refused) {
        // A nameless row is named by its one-based number; for example, row 4 becomes "Unit 5".
        const QString name = each.name.trimmed().isEmpty()
                                 ? QStringLiteral("Unit %1").arg(each.row + 1)
                                 : each.name.trimmed();
        // For example: Metre: "-2" is not above 0.
        lines << QStringLiteral("%1: \"%2\" %3").arg(name, each.factor, faultText(each.fault));
    }
    return lines.join(QLatin1Char('\n'));
}

void ConverterSheet::load(int converter, const std::optional<UnitRecord>& titleRecord,
                          const UnitRecords& units)
{
    m_converter = converter;
    // Loading always starts in normal mode, with no typed row, no pending import and no blank rows
    // marked.
    m_mode = Mode::Normal;
    m_blankRows.fill(false);
    m_imported = false;
    m_typedRow = -1;
    // Without a readable title record, the previous title and decimal choice are kept.
    if (titleRecord) {
        m_title = titleRecord->name.trimmed();
        m_decimalChoice = titleRecord->value.trimmed();
    }

    const std::array<ShownFlag, kRowCount> flags = flagsOf(units);
    const auto rows = rowsOfUnits(flags, isConfiguring());
    std::array<int, kRowCount> unitOfRow;
    unitOfRow.fill(-1);
    // This inverts the unit-to-row map so that the rows fill in order. Rows past the shown units
    // keep -1 and are left empty.
    for (int i = 0; i < kRowCount; ++i) {
        if (rows[i] >= 0)
            unitOfRow[rows[i]] = i;
    }
    for (int r = 0; r < kRowCount; ++r) {
        const int i = unitOfRow[r];
        SheetRow row;
        if (i >= 0) {
            row.name = units[i]->name.trimmed();
            row.factor = units[i]->value.trimmed();
            // A flag of 1 or 0 decides the check; any other flag checks the row only when it has a
            // factor.
            row.shown = checkOfFlag(flags[i]).value_or(!row.factor.isEmpty());
        }
        m_rows[r] = row;
        if (i < 0)
            continue;
        // factorOf reads m_rows[r], so the row has to be stored first.
        const auto& factor = factorOf(r);
        // A factor of 1 marks the base unit in red, a blank factor gives magenta, and the factor
        // column takes the same ink as the row.
        if (factor && *factor == 1)
            m_rows[r].ink = Ink::Red;
        else if (row.factor.isEmpty())
            m_rows[r].ink = Ink::Magenta;
        m_rows[r].factorInk = m_rows[r].ink;
    }
}

void ConverterSheet::setDecimalChoice(const QString& choice)
{
    if (m_decimalChoice == choice)
        return;
    m_decimalChoice = choice;
    // In configure mode the values are out of sight; leaving it converts them again.
    if (!isConfiguring())
        convertAgain();
}

void ConverterSheet::setFactor(int r, const QString& factor)
{
    if (m_rows[r].factor == factor)
        return;
    m_rows[r].factor = factor;
    // A changed factor marks the row shown and clears any earlier refusal of that factor.
    m_rows[r].shown = true;
    m_rows[r].factorRefused = FactorFault::None;
}

const std::optional<double>& ConverterSheet::factorOf(int r) const
{
    // Reading a factor depends on the desktop's number form, so a change of locale drops every
    // cached reading.
    if (const QLocale locale; locale != m_factorLocale) {
        m_factorLocale = locale;
        for (CachedFactor& cached : m_factors)
            cached.valid = false;
    }
    CachedFactor& cached = m_factors[r];
    const QString& text = m_rows[r].factor;
    // A row is read again only when its text differs from the text cached for it.
    if (!cached.valid || cached.text != text) {
        cached.value = usableFactor(text);
        cached.text = text;
        cached.valid = true;
    }
    return cached.value;
}

void ConverterSheet::type(int r, const QString& text)
{
    m_rows[r].value = text;
    // A row without a factor has no value: what is typed there goes, and the others stay.
    const bool noValue = m_rows[r].factor.isEmpty();
    if (!noValue) {
        // Only a row with a factor becomes the typed row that convertAgain repeats.
        m_typedRow = r;
        m_typedName = m_rows[r].name;
        m_typedFactor = m_rows[r].factor;
    }
    const auto typed = fmt::toWideNumber(text);
    const bool tooLarge = !typed && fmt::isTooLargeNumber(text);
    // Only texts that readNumberText classes as NotANumber are flagged. Others that give no number
    // stay unflagged.
    const bool neverANumber =
        !typed && !tooLarge && fmt::readNumberText(text) == fmt::NumberText::NotANumber;
    const std::optional<double> editedFactor = factorOf(r);
    const QString numberPattern = pattern();

    for (int i = 0; i < kRowCount; ++i) {
        SheetRow& row = m_rows[i];
        if (row.factor.isEmpty())
            row.value.clear();
        row.notANumber = i == r && neverANumber && !row.value.isEmpty();
        row.tooLarge = i == r && tooLarge && !row.value.isEmpty();

        const std::optional<double>& factor = factorOf(i);
        const bool base = factor && *factor == 1;
        // The inks are set again for every row on each call: the base row red, the typed row blue,
        // and the others black.
        row.ink = base ? Ink::Red : (i == r ? Ink::Blue : Ink::Black);
        // The factor ink changes here only for the base row; the other rows keep the factor ink
        // that load gave them.
        if (base)
            row.factorInk = Ink::Red;

        if (i == r || noValue)
            continue;
        // No value of an earlier text stays, nor one that a factor that is no usable number
        // would give.
        if (!typed || !editedFactor || !factor) {
            row.value.clear();
            continue;
        }
        // A result too large for a double cannot be shown: its row alone is emptied.
        const auto result = convertedValue(*factor, *typed, *editedFactor);
        // For example, with a metre factor of 1 and a kilometre factor of 0.001, typing "2" in the
        // kilometre row gives the metre row 1 x 2 / 0.001 = 2000, formatted with the decimal
        // pattern.
        row.value = result ? fmt::formatNumber(*result, numberPattern) : QString();
    }
}

void ConverterSheet::convertAgain()
{
    if (m_typedRow < 0)
        return;
    const SheetRow& typed = m_rows[m_typedRow];
    // The conversion is repeated only when the typed row still holds the same name and factor.
    // Otherwise every value and number flag is cleared and no row counts as typed.
    if (typed.name == m_typedName && typed.factor == m_typedFactor) {
        type(m_typedRow, typed.value);
        return;
    }
    for (SheetRow& row : m_rows) {
        row.value.clear();
        row.notANumber = false;
        row.tooLarge = false;
    }
    m_typedRow = -1;
}

void ConverterSheet::configure(const UnitRecords& stored)
{
    // Rows are filled by unit index, so every readable unit, left-out ones included, stands in its
    // own row.
    m_mode = Mode::Configure;
    m_blankRows.fill(false);
    m_imported = false;
    for (int i = 0; i < kRowCount; ++i) {
        const auto& unit = stored[i];
        if (!unit)
            continue;
        m_rows[i].name = unit->name.trimmed();
        setFactor(i, unit->value.trimmed());
        if (const auto checked = checkOfFlag(readShownFlag(unit->flag)))
            m_rows[i].shown = *checked;
    }
    // The configuration as loaded becomes the baseline that hasUnsavedEdits compares against.
    saved();
}

std::vector<UnitRecord> ConverterSheet::block() const
{
    std::vector<UnitRecord> units;
    units.reserve(kBlockRecords);
    units.push_back(titleRecord(m_title, m_decimalChoice));
    for (int i = 0; i < kRowCount; ++i) {
        const SheetRow& row = m_rows[i];
        // Rows that import left blank and that are still untouched are written as empty records
        // rather than as records with flag "0".
        if (m_blankRows[i] && !row.shown && row.name.isEmpty() && row.factor.isEmpty())
            units.push_back(UnitRecord{});
        else
            units.push_back(unitRecord(row.shown, row.name, row.factor));
    }
    return units;
}

std::vector<RefusedFactor> ConverterSheet::refuseUnusableFactors()
{
    std::vector<RefusedFactor> refused;
    for (int r = 0; r < kRowCount; ++r) {
        SheetRow& row = m_rows[r];
        // Every row's fault is worked out again, which also clears old refusals on rows that are
        // now valid.
        row.factorRefused = factorFault(row.factor);
        if (row.factorRefused != FactorFault::None)
            refused.push_back({r, row.name, row.factor, row.factorRefused});
    }
    return refused;
}

void ConverterSheet::saved()
{
    m_configurationAtStart = encodeAll(block());
}

bool ConverterSheet::hasUnsavedEdits() const
{
    // Outside configure mode the sheet never reports unsaved edits.
    return isConfiguring() && encodeAll(block()) != m_configurationAtStart;
}

void ConverterSheet::leaveConfigureMode()
{
    m_mode = Mode::Normal;
    for (SheetRow& row : m_rows)
        row.factorRefused = FactorFault::None;
    m_blankRows.fill(false);
    m_imported = false;
}

void ConverterSheet::refillShownUnits(const UnitRecords& stored, bool setChecks)
{
    int leftOut = 0;
    for (int i = 0; i < kRowCount; ++i) {
        const auto& unit = stored[i];
        if (!unit)
            continue;
        const ShownFlag flag = readShownFlag(unit->flag);
        // The units are read as in normal mode, because these rows are the ones normal mode shows.
        if (unitLeftOut(flag, false)) {
            ++leftOut;
            continue;
        }
        const int r = i - leftOut;
        m_rows[r].name = unit->name.trimmed();
        setFactor(r, unit->value.trimmed());
        if (setChecks) {
            if (const auto checked = checkOfFlag(flag))
                m_rows[r].shown = *checked;
        }
    }
    // The rows the left-out units free at the end are emptied.
    for (int r = kRowCount - leftOut; r < kRowCount; ++r) {
        m_rows[r].name.clear();
        setFactor(r, QString());
        m_rows[r].value.clear();
    }
}

void ConverterSheet::finish(const UnitRecords& stored)
{
    leaveConfigureMode();
    // The checks stay as configure mode left them; only cancel restores them from the stored
    // flags.
    refillShownUnits(stored, false);
    convertAgain();
}

void ConverterSheet::cancel(const std::optional<UnitRecord>& titleRecord, const UnitRecords& stored)
{
    // Only an import replaces the title and decimal choice, so only then does cancel restore them
    // from the stored title record.
    if (m_imported && titleRecord) {
        m_title = titleRecord->name.trimmed();
        m_decimalChoice = titleRecord->value.trimmed();
    }
    refillShownUnits(stored, true);
    leaveConfigureMode();
    convertAgain();
}

bool ConverterSheet::isRowStop(int r) const
{
    // In configure mode every row is a stop; otherwise only rows with a name or a factor are.
    return isConfiguring() || !m_rows[r].name.isEmpty() || !m_rows[r].factor.isEmpty();
}

void ConverterSheet::clear()
{
    // The decimal choice, the values and the inks are not touched.
    m_blankRows.fill(false);
    for (SheetRow& row : m_rows) {
        row.name.clear();
        row.factor.clear();
        row.shown = false;
    }
    m_title.clear();
}

bool ConverterSheet::import(const ConverterText& text)
{
    // Outside configure mode nothing changes and false is returned.
    if (!isConfiguring())
        return false;
    m_title = text.title;
    m_decimalChoice = text.decimalChoice;
    const int count = int(text.units.size());
    for (int i = 0; i < kRowCount; ++i) {
        // Units in the text past the 49th are ignored.
        const ConverterText::Unit unit = i < count ? text.units[i] : ConverterText::Unit{};
        m_rows[i].name = unit.name;
        setFactor(i, unit.factor);
        // The file's flag decides, not the factor.
        m_rows[i].shown = unit.shown;
        // Rows past the file's units are marked blank, so that block writes them as empty records
        // while they stay untouched.
        m_blankRows[i] = i >= count;
    }
    m_imported = true;
    return true;
}

int ConverterSheet::rowOfUnit(int unit, const UnitRecords& stored) const
{
    if (unit < 0 || unit >= kRowCount)
        return -1;
    // Gives -1 for an index out of range or for a unit that is left out in the current mode.
    return rowsOfUnits(flagsOf(stored), isConfiguring())[unit];
}

} // namespace crvn::converter
