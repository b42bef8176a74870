#include "ConverterSheet.h"

#include "format/Format.h"

namespace crvn::converter
{

namespace
{

std::array<ShownFlag, kRowCount> flagsOf(const UnitRecords& units)
{
    std::array<ShownFlag, kRowCount> flags;
    for (int i = 0; i < kRowCount; ++i) {
        if (units[i])
            flags[i] = readShownFlag(units[i]->flag);
    }
    return flags;
}

std::vector<RawRecord> encodeAll(const std::vector<UnitRecord>& block)
{
    std::vector<RawRecord> records;
    records.reserve(block.size());
    for (const UnitRecord& unit : block)
        records.push_back(encode(unit));
    return records;
}

} // namespace

void ConverterSheet::load(int converter, const std::optional<UnitRecord>& titleRecord,
                          const UnitRecords& units)
{
    m_converter = converter;
    m_blankRows.fill(false);
    m_imported = false;
    if (titleRecord) {
        m_title = titleRecord->name.trimmed();
        m_decimalChoice = titleRecord->value.trimmed();
    }

    const std::array<ShownFlag, kRowCount> flags = flagsOf(units);
    const auto rows = rowsOfUnits(flags, isConfiguring());
    std::array<int, kRowCount> unitOfRow;
    unitOfRow.fill(-1);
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
            row.shown = checkOfFlag(flags[i]).value_or(!row.factor.isEmpty());
        }
        m_rows[r] = row;
        if (i < 0)
            continue;
        const auto& factor = factorOf(r);
        if (factor && *factor == 1)
            m_rows[r].ink = Ink::Red;
        else if (row.factor.isEmpty())
            m_rows[r].ink = Ink::Magenta;
        m_rows[r].factorInk = m_rows[r].ink;
    }
    if (isConfiguring())
        saved();
}

void ConverterSheet::setFactor(int r, const QString& factor)
{
    if (m_rows[r].factor == factor)
        return;
    m_rows[r].factor = factor;
    m_rows[r].shown = true;
}

const std::optional<double>& ConverterSheet::factorOf(int r) const
{
    if (const QLocale locale; locale != m_factorLocale) {
        m_factorLocale = locale;
        for (CachedFactor& cached : m_factors)
            cached.valid = false;
    }
    CachedFactor& cached = m_factors[r];
    const QString& text = m_rows[r].factor;
    if (!cached.valid || cached.text != text) {
        cached.value = fmt::toStoredNumber(text);
        cached.text = text;
        cached.valid = true;
    }
    return cached.value;
}

void ConverterSheet::type(int r, const QString& text)
{
    m_rows[r].value = text;
    const auto typed = fmt::toNumber(text);
    const bool neverANumber = !typed && fmt::readNumberText(text) == fmt::NumberText::NotANumber;
    const std::optional<double> editedFactor = factorOf(r);
    const QString numberPattern = pattern();
    const bool convertible = typed && editedFactor && *editedFactor != 0;

    for (int i = 0; i < kRowCount; ++i) {
        SheetRow& row = m_rows[i];
        if (row.factor.isEmpty())
            row.value.clear();
        row.notANumber = i == r && neverANumber && !row.value.isEmpty();

        const std::optional<double>& factor = factorOf(i);
        const bool base = factor && *factor == 1;
        row.ink = base ? Ink::Red : (i == r ? Ink::Blue : Ink::Black);
        if (base)
            row.factorInk = Ink::Red;

        if (i == r || !factor)
            continue;
        if (!typed) {
            row.value.clear();
            continue;
        }
        if (!convertible)
            continue;
        // A result that is no finite number cannot be shown: the row is emptied rather than
        // left showing the value of an earlier text.
        const auto result = convertedValue(*factor, *typed, *editedFactor);
        row.value = result ? fmt::formatNumber(*result, numberPattern) : QString();
    }
}

void ConverterSheet::configure(const UnitRecords& stored)
{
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
    saved();
}

std::vector<UnitRecord> ConverterSheet::block() const
{
    std::vector<UnitRecord> units;
    units.reserve(kBlockRecords);
    units.push_back(titleRecord(m_title, m_decimalChoice));
    for (int i = 0; i < kRowCount; ++i) {
        const SheetRow& row = m_rows[i];
        if (m_blankRows[i] && !row.shown && row.name.isEmpty() && row.factor.isEmpty())
            units.push_back(UnitRecord{});
        else
            units.push_back(unitRecord(row.shown, row.name, row.factor));
    }
    return units;
}

void ConverterSheet::saved()
{
    m_configurationAtStart = encodeAll(block());
}

bool ConverterSheet::hasUnsavedEdits() const
{
    return isConfiguring() && encodeAll(block()) != m_configurationAtStart;
}

void ConverterSheet::leaveConfigureMode()
{
    m_mode = Mode::Normal;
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
    refillShownUnits(stored, false);
}

void ConverterSheet::cancel(const std::optional<UnitRecord>& titleRecord, const UnitRecords& stored)
{
    if (m_imported && titleRecord) {
        m_title = titleRecord->name.trimmed();
        m_decimalChoice = titleRecord->value.trimmed();
    }
    refillShownUnits(stored, true);
    leaveConfigureMode();
}

bool ConverterSheet::isRowStop(int r) const
{
    return isConfiguring() || !m_rows[r].name.isEmpty() || !m_rows[r].factor.isEmpty();
}

void ConverterSheet::clear()
{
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
    if (!isConfiguring())
        return false;
    m_title = text.title;
    m_decimalChoice = text.decimalChoice;
    const int count = int(text.units.size());
    for (int i = 0; i < kRowCount; ++i) {
        const ConverterText::Unit unit = i < count ? text.units[i] : ConverterText::Unit{};
        m_rows[i].name = unit.name;
        setFactor(i, unit.factor);
        // The file's flag decides, not the factor.
        m_rows[i].shown = unit.shown;
        m_blankRows[i] = i >= count;
    }
    m_imported = true;
    return true;
}

int ConverterSheet::rowOfUnit(int unit, const UnitRecords& stored) const
{
    if (unit < 0 || unit >= kRowCount)
        return -1;
    return rowsOfUnits(flagsOf(stored), isConfiguring())[unit];
}

} // namespace crvn::converter
