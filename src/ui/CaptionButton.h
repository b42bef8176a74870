#pragma once

#include <QFont>
#include <QPushButton>
#include <QSize>
#include <QString>

#include <optional>

namespace crvn
{

// How a caption is drawn in a given width: its font and the text shown.
struct CaptionFit {
    QFont font;
    QString text;
    bool shrunk = false; // drawn in a smaller font than the button's own
    bool elided = false; // cut at its end with "…"
};

// The smallest size a caption is shrunk to before it is cut: still easy to read.
constexpr qreal kLeastCaptionPoints = 7.0;

// Fits a caption into `width` pixels: in `font` when it fits, else in the largest smaller size
// down to kLeastCaptionPoints (half-point steps) that fits, else at that size cut at its end
// with "…". An & marks an access key, as in a button's caption.
CaptionFit fitCaption(const QString& caption, const QFont& font, int width);

// A push button whose caption always shows its beginning. A caption wider than the button is
// drawn smaller, then cut at its end with "…"; then a tooltip shows it whole. text() stays the
// whole caption, whoever sets it, and the fit follows every change of text, size and font.
class CaptionButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CaptionButton(QWidget* parent = nullptr);
    explicit CaptionButton(const QString& text, QWidget* parent = nullptr);

    // The caption as the button draws it now.
    CaptionFit shownCaption() const;
    // What the tooltip shows now: the whole caption while it is drawn shrunk or cut, the
    // button's own tooltip otherwise.
    QString effectiveToolTip() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int captionWidth() const;

    // The last fit and what it was made for: a repaint with nothing changed measures nothing.
    struct FitKey {
        QString text;
        QFont font;
        QSize size;
        bool defaultFrame = false;
        bool operator==(const FitKey&) const = default;
    };
    mutable std::optional<FitKey> m_fitKey;
    mutable CaptionFit m_fit;
};

} // namespace crvn
