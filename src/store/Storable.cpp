/*
 * Prepares text for the data file's code page: it composes text and folds digits before storing,
 * and reports what still cannot be stored.
 */
#include "Storable.h"

#include "Cp1252.h"

#include <QList>

namespace crvn
{

QString storableText(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

QString storableNumberText(const QString& text)
{
    QList<uint> codePoints = storableText(text).toUcs4();
    for (uint& c : codePoints) {
        const char32_t code = c;
        // ASCII digits are left as they are. Any other decimal digit becomes the ASCII digit of
        // its value, so U+0661, whose value is 1, becomes '1'.
        if (code >= 0x80 && QChar::category(code) == QChar::Number_DecimalDigit)
            c = U'0' + uint(QChar::digitValue(code));
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()),
                             codePoints.size());
}

QString unstorableCharacters(const QString& text)
{
    QString found;
    for (const char32_t c : text.toUcs4()) {
        if (isInCp1252(c))
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        if (!found.contains(one))
            found += one;
    }
    return found;
}

} // namespace crvn
