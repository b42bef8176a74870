// Fuzzes the data file on arbitrary bytes: each input is written as a data file, opened and
// checked; when its magic passes, the start-up upgrade of untouched built-in converters runs, and
// every record is read as its window reads it, through the records modules: the main window's
// placement and group captions, the percentage table, the personal clock, the world clock's
// zones and the blocks of all 159 converters. What was read goes through the rules the windows
// apply to it (a conversion, the percentages, the clock's figures, the zone shifts, the finder's
// index), and each window's save is made from it: it writes the window's records and nothing
// else, and each record as it would be stored again. Nothing is written to the file.

#include "app/MainWindowRecords.h"
#include "calculators/PercentageMath.h"
#include "calculators/PercentageRecords.h"
#include "clocks/ClockSpan.h"
#include "clocks/FunClockRecords.h"
#include "clocks/WorldClockRecords.h"
#include "clocks/ZoneText.h"
#include "converter/ConverterMath.h"
#include "converter/ConverterRecords.h"
#include "converter/UnitSearch.h"
#include "core/GroupCaptionRecords.h"
#include "format/Format.h"
#include "store/DataFile.h"
#include "store/ShippedEditions.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace crvn;

namespace
{

QTemporaryDir* tempDir = nullptr;

// A save made from what was read is a fixed point: each of its records, read again and put
// into a save, gives the same bytes (texts are already trimmed, cut, composed and stored).
template <typename Decode> void checkFixedPoint(const RecordChanges& changes, Decode decode)
{
    for (const auto& [n, raw] : changes.records()) {
        RecordChanges again;
        again.put(n, decode(raw));
        if (again.records().size() != 1 || again.records()[0].second != raw)
            std::abort();
    }
}

// The records of a save, by number, in order.
bool writesRecords(const RecordChanges& changes, const std::vector<int>& records)
{
    if (changes.records().size() != records.size())
        return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (changes.records()[i].first != records[i])
            return false;
    }
    return true;
}

std::vector<int> recordRange(int first, int count)
{
    std::vector<int> records;
    for (int n = first; n < first + count; ++n)
        records.push_back(n);
    return records;
}

void placement(DataFile& file)
{
    const WindowPlacementRecord atStart =
        mainwindow::readPlacement(file).value_or(mainwindow::blankPlacement());
    const WindowPlacementRecord closing = mainwindow::closingPlacement(
        atStart, atStart.left, atStart.top, atStart.width, atStart.height);
    const RecordChanges changes = mainwindow::placementChanges(closing);
    if (!writesRecords(changes, {rec::kPlacement}) ||
        changes.records()[0].second != encode(atStart))
        std::abort();
}

void groupCaptions(DataFile& file)
{
    const navigation::GroupCaptions captions = navigation::readGroupCaptions(file);
    std::array<QString, navigation::kGroupCount> texts;
    for (int g = 0; g < navigation::kGroupCount; ++g)
        texts[g] = captions[g].value_or(QString());
    const RecordChanges changes = navigation::groupCaptionChanges(texts);
    if (!writesRecords(changes, recordRange(rec::kGroupCaption(1), navigation::kGroupCount)))
        std::abort();
    checkFixedPoint(changes, [](const RawRecord& raw) { return decodeUnit(raw); });
}

void percentageTable(DataFile& file)
{
    const percentage::StoredTable stored = percentage::readTable(file);
    const percentage::Heading heading = stored.heading.value_or(percentage::Heading{});
    std::array<percentage::Row, percentage::kRowCount> rows;
    QStringList weights;
    for (int i = 0; i < percentage::kRowCount; ++i) {
        rows[i] = stored.rows[i].value_or(percentage::Row{});
        weights << rows[i].weight;
    }
    percentage::recalculate(weights, heading.decimalChoice);
    const RecordChanges changes = percentage::tableChanges(heading, rows);
    if (!writesRecords(changes, recordRange(rec::kPercentTitle, 1 + percentage::kRowCount)))
        std::abort();
    checkFixedPoint(changes, [](const RawRecord& raw) { return decodeUnit(raw); });
}

void personalClock(DataFile& file)
{
    const clocks::PersonalClock clock =
        clocks::readPersonalClock(file).value_or(clocks::PersonalClock{});
    if (const auto birth = clocks::birthMoment(clock.date, clock.time))
        clocks::clockFigures(*birth, QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    const RecordChanges changes = clocks::personalClockChanges(clock);
    if (!writesRecords(changes, {rec::kPersonalClock}))
        std::abort();
    checkFixedPoint(changes, [](const RawRecord& raw) { return decodeClock(raw); });
}

void worldClock(DataFile& file)
{
    const clocks::StoredZones stored = clocks::readZones(file);
    const QString current = stored.current.value_or(clocks::initialCurrentZone());
    std::array<QString, clocks::kZoneCount> zones;
    for (int i = 0; i < clocks::kZoneCount; ++i) {
        zones[i] = stored.zones[i].value_or(clocks::initialZone(i));
        clocks::zoneRule(zones[i], QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
    }
    const RecordChanges changes = clocks::zoneChanges(current, zones);
    std::vector<int> records{rec::kCurrentZone};
    for (int i = 0; i < clocks::kZoneCount; ++i)
        records.push_back(rec::kZone(i));
    if (!writesRecords(changes, records))
        std::abort();
    checkFixedPoint(changes, [](const RawRecord& raw) { return decodeText(raw); });
}

void converters(DataFile& file)
{
    for (int n = 1; n <= navigation::kConverterCount; ++n) {
        const auto title = converter::readTitle(file, n);
        const converter::UnitRecords units = converter::readUnitRecords(file, n);
        // A value typed into the first shown unit, converted into every other.
        std::optional<double> edited;
        for (const auto& unit : units) {
            if (!unit || converter::unitLeftOut(converter::readShownFlag(unit->flag), false))
                continue;
            const auto factor = fmt::toStoredNumber(unit->value.trimmed());
            if (!factor)
                continue;
            if (!edited)
                edited = *factor;
            if (const auto value = converter::convertedValue(*factor, 2.5, *edited))
                fmt::formatNumber(*value,
                                  converter::decimalPattern(title ? title->value.trimmed() : ""));
        }
    }
    converter::UnitIndex index;
    index.rebuild(file);
    index.search(QStringLiteral("m"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    tempDir = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = tempDir->filePath(QString::fromLatin1(DataFile::kFileName));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    DataFile file;
    if (file.open(path).status != DataFile::OpenStatus::Ok)
        return 0;
    // As start-up does: built-in converters that are an earlier edition's are brought up to date.
    upgradeBuiltInConverters(file);

    placement(file);
    groupCaptions(file);
    percentageTable(file);
    personalClock(file);
    worldClock(file);
    converters(file);
    return 0;
}
