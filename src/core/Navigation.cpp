/*
 * Maps the main window's group and slot buttons and its toolbar keys to converter numbers and tool
 * names. Slots of group 1 below 13 open converters 1..12, each later group opens 21 consecutive
 * converters, and the toolbar's first 12 keys open converters 1..12 in order.
 */
#include "Navigation.h"

#include <array>

namespace crvn::navigation
{

namespace
{

// One name for each tool slot 13..21 (21 - 13 + 1 = 9), indexed by slot - 13.
constexpr std::array<const char*, kSlotCount - kFirstToolSlot + 1> kToolSlotNames = {
    "Temperature", "dB-dBm",     "Percentage", "Solution", "Loan",
    "Constants",   "Calculator", "Fun Clock",  "About"};

// The first 12 toolbar keys are converters 1..12, in converter order.
constexpr int kConverterKeys = 12;
constexpr std::array<ToolbarKey, 25> kToolbarKeys = {{{"Area", "Area"},
                                                      {"Density", "Density"},
                                                      {"Energy", "Energy"},
                                                      {"Flow", "Flow"},
                                                      {"Force", "Force"},
                                                      {"Length", "Length"},
                                                      {"Mass", "Mass, Weight"},
                                                      {"Power", "Power"},
                                                      {"Pressure", "Pressure, Strength"},
                                                      {"Speed", "Speed, Velocity"},
                                                      {"Time", "Time"},
                                                      {"Volume", "Volume"},
                                                      {"Temperature", "Temperature"},
                                                      {"dB", "dB-dBm"},
                                                      {nullptr, nullptr},
                                                      {"Percentage", "Percentage"},
                                                      {"Solution", "Solution Calculation"},
                                                      {"Loan", "Loan Calculation"},
                                                      {"Constants", "Constants"},
                                                      {"Calculator", "Calculator"},
                                                      {"MyClock", "My Fun Clock"},
                                                      {"WorldClock", "World Clock"},
                                                      {nullptr, nullptr},
                                                      {"About", "About Corvane"},
                                                      {"Disclaimer", "Disclaimer"}}};

} // namespace

int converterNumberOfSlot(int group, int slot)
{
    if (slot < 1 || slot > kSlotCount || group < 1 || group > kGroupCount)
        return 0;
    if (group == 1)
        return slot < kFirstToolSlot ? slot : 0;
    // Group 2 slot 1 gives 42 - 30 + 1 = 13, the first converter after group 1; group 8 slot 21
    // gives 168 - 30 + 21 = 159, the last one.
    return 21 * group - 30 + slot;
}

int slotOfConverter(int group, int converter)
{
    // No range check: converter 13 in group 2 gives 13 - 42 + 30 = 1, but in group 3 it gives -20,
    // which callers take as "no slot".
    return group == 1 ? converter : converter - 21 * group + 30;
}

int groupOfConverter(int converter)
{
    // Converters 13..33 give group 2, and 34 gives 2 + 21 / 21 = 3, matching slot 1 of group 3 (63
    // - 30 + 1 = 34).
    return converter < kFirstToolSlot ? 1 : 2 + (converter - kFirstToolSlot) / kSlotCount;
}

QString toolNameOfSlot(int slot)
{
    if (slot < kFirstToolSlot || slot > kSlotCount)
        return {};
    return QString::fromLatin1(kToolSlotNames[slot - kFirstToolSlot]);
}

std::span<const ToolbarKey> toolbarKeys()
{
    return kToolbarKeys;
}

int converterNumberOfToolbarKey(const QString& key)
{
    for (int i = 0; i < kConverterKeys; ++i) {
        // Only the first 12 keys are compared, so a tool key such as "Temperature" returns 0; key
        // i gives converter i + 1.
        if (key == QLatin1String(kToolbarKeys[i].key))
            return i + 1;
    }
    return 0;
}

} // namespace crvn::navigation
