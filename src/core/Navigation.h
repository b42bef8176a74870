#pragma once

#include <QString>

#include <span>

// How the main window's slot buttons, group buttons and toolbar keys lead to the converters and
// tools: which converter number a slot opens in each group, the names of the tool slots and the
// toolbar's keys in their order.
namespace crvn::navigation
{

constexpr int kGroupCount = 8;
constexpr int kSlotCount = 21;
constexpr int kConverterCount = 159;
// Slots 13..21 of group 1 open tools; its slots 1..12 and every slot of the other groups open
// converters.
constexpr int kFirstToolSlot = 13;

// The converter number that slot s (1..21) opens in group g (1..8); 0 for the tool slots of
// group 1 and for numbers out of range.
int converterNumberOfSlot(int group, int slot);
// The inverse, as the sheet's title mirror uses it: the slot that shows converter n in group g,
// or a number outside 1..21 when no slot of that group shows it.
int slotOfConverter(int group, int converter);
// The group whose slots show converter n (1..159): 1 for the converters 1..12.
int groupOfConverter(int converter);

// The fixed name of a tool slot (13..21), empty for a converter slot.
QString toolNameOfSlot(int slot);

// One key of the toolbar, left to right; a key of null is a separator.
struct ToolbarKey {
    const char* key;
    const char* tooltip;
};
// Every toolbar key: the converters 1..12 first, then the tools, the About key and the
// disclaimer.
std::span<const ToolbarKey> toolbarKeys();
// The key's converter (1..12), or 0 for any other key.
int converterNumberOfToolbarKey(const QString& key);

} // namespace crvn::navigation
