#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The world clock's zone texts: "(GMT+HH:MM) any name", the offset they carry and the times
// they show.
namespace crvn::clocks
{

constexpr int kZoneCount = 10;

// The 67 ready-made zones of every zone box's drop-down list, in their order.
const QStringList& zoneList();

// The text the current-zone box starts with.
QString initialCurrentZone();
// The text zone box 0..9 starts with.
QString initialZone(int zone);

// A zone text is well formed when character 5 is the sign "+" or "-" and characters 6 to 10 are
// a time of day written HH:MM that passes the date test.
bool isWellFormedZone(const QString& text, const QLocale& locale = QLocale());

// The offset from GMT in minutes, sign x (60 x HH + MM); the sign is character 5's, also when
// the hours are 00. Empty for a text that is not well formed.
std::optional<std::int16_t> zoneOffsetMinutes(const QString& text,
                                              const QLocale& locale = QLocale());

// A zone's shift against the current zone, in minutes: its offset minus the current zone's.
// Empty when either text is not well formed.
std::optional<std::int16_t> zoneShift(const QString& zone, const QString& currentZone,
                                      const QLocale& locale = QLocale());

// The computer's wall-clock time moved by a number of minutes (daylight-saving changes do not
// bend the shift), in the window's display pattern.
QString zoneTime(const QDateTime& now, int shiftMinutes, const QLocale& locale = QLocale());

inline const QString kDisplayPattern = QStringLiteral("mmmm d, yyyy,    h:mm:ss AMPM");

} // namespace crvn::clocks
