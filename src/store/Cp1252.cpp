#include "Cp1252.h"

#include <QList>

#include <array>

namespace crvn
{

namespace
{

// Code points of bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined, which
// read back as the C1 control of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeChar(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        const char16_t mapped = kHighControls[i] ? kHighControls[i] : char16_t(0x80 + i);
        if (mapped == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

bool isInCp1252(char32_t c)
{
    return c == U'?' || encodeChar(c) != '?';
}

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        out.append(encodeChar(c));
    return out;
}

QString fromCp1252(QByteArrayView bytes)
{
    // The code page is Latin-1 but for the bytes 0x80..0x9F.
    QString out = QString::fromLatin1(bytes);
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && u <= 0x9F && kHighControls[u - 0x80])
            c = QChar(kHighControls[u - 0x80]);
    }
    return out;
}

} // namespace crvn
