/*
 * Fits a button caption into the width the style leaves for its contents. It tries the button's
 * font first, then smaller half-point sizes down to kLeastCaptionPoints, then cuts the caption at
 * that size. CaptionButton caches the fit together with the text, font, size and default frame it
 * was made for, and re-measures only when one of them changes. Painting, the tooltip event and
 * effectiveToolTip all read that one fit.
 */
#include "ui/CaptionButton.h"

#include "ui/AccessibleNames.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>

namespace crvn
{

namespace
{

// Keeps the caption clear of the button's bevel on both sides.
constexpr int kCaptionPadding = 2;

int captionAdvance(const QFontMetrics& metrics, const QString& caption)
{
    // Measured with mnemonics honoured, so an access key's & takes no width, just as when drawn.
    return metrics.size(Qt::TextShowMnemonic, caption).width();
}

} // namespace

CaptionFit fitCaption(const QString& caption, const QFont& font, int width)
{
    CaptionFit fit{font, caption};
    if (caption.isEmpty() || captionAdvance(QFontMetrics(font), caption) <= width)
        return fit;

    const qreal points = font.pointSizeF();
    if (points > kLeastCaptionPoints) {
        // A start of 9 points tries 8.5, 8, 7.5 and 7. A start of 7.2 is clamped and tries 7 once,
        // then stops.
        for (qreal size = points - 0.5;; size -= 0.5) {
            size = std::max(size, kLeastCaptionPoints);
            fit.font.setPointSizeF(size);
            fit.shrunk = true;
            if (captionAdvance(QFontMetrics(fit.font), caption) <= width)
                return fit;
            if (size <= kLeastCaptionPoints)
                break;
        }
    }
    // Reached at kLeastCaptionPoints, or in the unchanged font when that was already no larger; a
    // negative width is treated as 0.
    fit.text = QFontMetrics(fit.font).elidedText(caption, Qt::ElideRight, std::max(width, 0),
                                                 Qt::TextShowMnemonic);
    fit.elided = fit.text != caption;
    return fit;
}

CaptionButton::CaptionButton(QWidget* parent) : QPushButton(parent) {}

CaptionButton::CaptionButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

int CaptionButton::captionWidth() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // Padding is taken off both sides, so a tiny button can give zero or less.
    return contents.width() - 2 * kCaptionPadding;
}

CaptionFit CaptionButton::shownCaption() const
{
    // A default or auto-default button may get a different frame from the style, and so a
    // different contents width.
    FitKey key{text(), font(), size(), isDefault() || autoDefault()};
    if (key != m_fitKey) {
        m_fit = fitCaption(key.text, key.font, captionWidth());
        m_fitKey = std::move(key);
    }
    return m_fit;
}

void CaptionButton::changeEvent(QEvent* event)
{
    // A new style may draw a wider or narrower bevel.
    if (event->type() == QEvent::StyleChange)
        m_fitKey.reset();
    QPushButton::changeEvent(event);
}

QString CaptionButton::effectiveToolTip() const
{
    const CaptionFit fit = shownCaption();
    if (fit.shrunk || fit.elided)
        return spokenName(text());
    return toolTip();
}

void CaptionButton::paintEvent(QPaintEvent* event)
{
    const CaptionFit fit = shownCaption();
    // A caption that fits is left to QPushButton, drawn as on any plain button.
    if (!fit.shrunk && !fit.elided) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the text and font differ from the option the button would draw with itself.
    option.text = fit.text;
    option.fontMetrics = QFontMetrics(fit.font);
    painter.setFont(fit.font);
    painter.drawControl(QStyle::CE_PushButton, option);
}

bool CaptionButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const CaptionFit fit = shownCaption();
        // The event is consumed here so that the button's own tooltip does not replace the whole
        // caption.
        if (fit.shrunk || fit.elided) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), spokenName(text()),
                               this);
            return true;
        }
    }
    return QPushButton::event(event);
}

} // namespace crvn
