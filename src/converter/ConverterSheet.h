#pragma once

#include "converter/ConverterMath.h"
#include "converter/ConverterRecords.h"
#include "converter/ConverterText.h"
#include "store/RecordChanges.h"
#include "store/Records.h"

#include <QLocale>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// What the converter sheet shows and holds, without a widget: the title, the "Decimal" choice,
// the 49 rows and the mode. The sheet's window reads its controls into it and shows what it
// holds; the records go in and out as a block of 50 (title, then units 0..48).
namespace crvn::converter
{

// The text colour of a row's boxes: the desktop's own (Plain) or the one a load or a typed
// value gives it.
enum class Ink { Plain, Black, Blue, Red, Magenta };

struct SheetRow {
    bool shown = false; // the check box
    QString name;
    QString factor;       // as stored or typed
    QString value;        // the value box
    Ink ink = Ink::Plain; // name and value
    Ink factorInk = Ink::Plain;
    bool notANumber = false; // the value typed cannot become a number by typing more
    bool tooLarge = false;   // the value typed is a number too large for a double
    // Save refused the factor: it is neither blank nor a finite number above 0. Lifted when
    // the factor changes.
    FactorFault factorRefused = FactorFault::None;
};

// A factor that Save or "Finish Config." refuses, with the unit it belongs to.
struct RefusedFactor {
    int row = 0;
    QString name;
    QString factor;
    FactorFault fault = FactorFault::None;
};

// The one message that tells the user which factors kept a save from the disk.
QString refusedFactorsMessage(const std::vector<RefusedFactor>& refused);

class ConverterSheet
{
public:
    enum class Mode { Normal, Configure };

    int converter() const { return m_converter; }
    const QString& title() const { return m_title; }
    const QString& decimalChoice() const { return m_decimalChoice; }
    // The number pattern values are formatted by: the decimal choice's.
    QString pattern() const { return decimalPattern(m_decimalChoice); }
    const SheetRow& row(int r) const { return m_rows[r]; }
    Mode mode() const { return m_mode; }
    bool isConfiguring() const { return m_mode == Mode::Configure; }
    // A converter text came in since configuring began or the converter was loaded.
    bool isImported() const { return m_imported; }

    // Fills the sheet with the converter's records in normal mode (configure mode belongs to the
    // converter it was entered for, and ends with it): every value empty, each row coloured as
    // the unit it shows. The hidden units are left out and later units move up; a title record
    // that cannot be read keeps the title and the choice shown.
    void load(int converter, const std::optional<UnitRecord>& titleRecord,
              const UnitRecords& units);

    // What the user types. A factor typed or put in a row shows its unit.
    void setTitle(const QString& title) { m_title = title; }
    // A new choice re-forms the values shown at once, from the value last typed.
    void setDecimalChoice(const QString& choice);
    void setName(int r, const QString& name) { m_rows[r].name = name; }
    void setFactor(int r, const QString& factor);
    void setShown(int r, bool shown) { m_rows[r].shown = shown; }
    void setValue(int r, const QString& value) { m_rows[r].value = value; }

    // Typing text into row r's value: every other row whose factor is usable (a finite number
    // above 0) gets factor x typed / factor(r) in the decimal choice's pattern, or is left empty
    // when that overflows; a row without a usable factor is emptied, so that it shows nothing
    // computed. When the text is no number (not yet, or never, or too large for a double), or
    // factor(r) is not usable, every other row is emptied, so that none shows the value of an
    // earlier text or a value no factor gives; a text that typing more cannot mend marks row r
    // (notANumber), one too large says so (tooLarge). Row r keeps the text as typed; a row with
    // a blank factor loses it. The typed row goes blue, the others black, the base unit
    // (factor 1) red.
    void type(int r, const QString& text);

    // Configure mode: each unit in its own row, as the stored records give it; title, choice
    // and values stay. Edits are counted from here.
    void configure(const UnitRecords& stored);
    // The 50 records that Save writes, and as one save's changes.
    std::vector<UnitRecord> block() const;
    RecordChanges changes() const { return blockChanges(m_converter, block()); }
    // Save and "Finish Config." store only usable or blank factors: every row whose factor is
    // neither is marked (factorRefused) and listed, and nothing may be written while any is.
    std::vector<RefusedFactor> refuseUnusableFactors();
    // The block is on disk: edits are counted from here.
    void saved();
    // Edits made in configure mode and not saved (an import that changed anything included).
    bool hasUnsavedEdits() const;
    // Back to normal mode with the stored units, those hidden left out; no row is recoloured.
    // The values are converted again from the one last typed when its row still shows the unit
    // it was typed for, and emptied otherwise, so that none was computed with a factor that
    // changed.
    void finish(const UnitRecords& stored);
    // As finish, with the stored check marks; the stored title and choice come back only when
    // an import replaced them.
    void cancel(const std::optional<UnitRecord>& titleRecord, const UnitRecords& stored);
    // Empties the title and every name and factor, every unit hidden; values stay.
    void clear();
    // Puts a converter text on the sheet as if typed; only in configure mode. Its unused rows
    // are saved blank, as the shipped file has them, while they stay empty and hidden.
    bool import(const ConverterText& text);
    // The converter as it stands on the sheet.
    ConverterText text() const { return textOfBlock(block()); }

    // Whether Tab stops at row r: at every row in configure mode; in normal mode only at a row
    // that shows a unit (a name or a factor), so that the empty rows below the last unit are
    // passed over.
    bool isRowStop(int r) const;

    // The row that shows a unit of the stored converter, or -1 when the sheet leaves it out.
    int rowOfUnit(int unit, const UnitRecords& stored) const;

private:
    void refillShownUnits(const UnitRecords& stored, bool setChecks);
    void leaveConfigureMode();
    void convertAgain();
    const std::optional<double>& factorOf(int r) const;

    int m_converter = 0;
    QString m_title = QStringLiteral("Unit Title");
    QString m_decimalChoice = QStringLiteral("Default");
    std::array<SheetRow, kRowCount> m_rows;
    Mode m_mode = Mode::Normal;
    std::vector<RawRecord> m_configurationAtStart;
    std::array<bool, kRowCount> m_blankRows{};
    bool m_imported = false;
    // The row a value was last typed into since the load, and the unit it then showed.
    int m_typedRow = -1;
    QString m_typedName;
    QString m_typedFactor;

    // The parsed factor of each row, kept while its text and the locale stay the same.
    struct CachedFactor {
        QString text;
        std::optional<double> value;
        bool valid = false;
    };
    mutable std::array<CachedFactor, kRowCount> m_factors;
    mutable QLocale m_factorLocale;
};

} // namespace crvn::converter
