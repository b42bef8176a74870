#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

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

// The time-zone database zone (an IANA id) that a ready-made zone text is tied to, or the
// empty id for any other text. The text is compared without the blanks around it.
QByteArray readyMadeZoneId(const QString& text);

// What a zone text tells the time by: a zone of the time-zone database, with its daylight-saving
// rules, or the fixed offset the text says.
struct ZoneRule {
    QTimeZone zone;        // valid for a zone of the database
    int offsetMinutes = 0; // otherwise the text's own offset from UTC
};

// The rule of a zone text: a ready-made text is its zone's; a text whose name is a zone of the
// database with the standard offset the text says at `now` ("(GMT-06:00) America/Winnipeg", as
// the desktop's own zone is written) is that zone's; any other well-formed text keeps the fixed
// offset it says. Empty for a text that is not well formed.
std::optional<ZoneRule> zoneRule(const QString& text, const QDateTime& now,
                                 const QLocale& locale = QLocale());

// The rule's offset from UTC at the instant `now`, in minutes.
int offsetMinutesAt(const ZoneRule& rule, const QDateTime& now);

// The wall clock of the rule's zone at the instant `now`: its date and time of day (held as UTC
// fields, so that no other zone's daylight-saving change can bend them).
QDateTime wallTime(const ZoneRule& rule, const QDateTime& now);

// The zone's time at the instant `now`, in the window's display pattern.
QString zoneTime(const QDateTime& now, const ZoneRule& rule, const QLocale& locale = QLocale());

// The text the current zone starts with on a desktop in `zone`: the ready-made text tied to that
// zone or naming its place, else "(GMT+HH:MM) <the zone's id>" with the zone's standard offset at
// `now`. The initial current zone when the desktop's zone is unknown.
QString desktopZoneText(const QTimeZone& zone, const QDateTime& now);

// The current zone the window starts with: the one stored, unless that is the initial current
// zone, which the shipped data file holds and no user chose; then the desktop's (desktopText).
QString startingCurrentZone(const std::optional<QString>& stored, const QString& desktopText);

inline const QString kDisplayPattern = QStringLiteral("mmmm d, yyyy,    h:mm:ss AMPM");

} // namespace crvn::clocks
