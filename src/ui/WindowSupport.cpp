#include "ui/WindowSupport.h"

#include "ui/Placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

namespace crvn
{

twips::Rect frameTwips(const QWidget& window)
{
    const QPoint topLeft = window.frameGeometry().topLeft();
    return {twips::fromPixels(topLeft.x()), twips::fromPixels(topLeft.y()),
            twips::fromPixels(window.width()), twips::fromPixels(window.height())};
}

twips::Rect ownerTwips(const QWidget& window)
{
    const QWidget* parent = window.parentWidget();
    return parent ? frameTwips(*parent->window()) : twips::Rect{};
}

void placeToolWindow(QWidget& window, int widthTwips, int heightTwips)
{
    window.setFixedSize(twips::size(widthTwips, heightTwips));
    const QPoint topLeft = toolWindowTopLeft(ownerTwips(window), widthTwips, heightTwips);
    window.move(twips::point(topLeft.x(), topLeft.y()));
}

void setUpCalculatorWindow(QWidget& window, const QString& name, const QString& title,
                           const QFont& font)
{
    window.setObjectName(name);
    window.setWindowTitle(title);
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setFont(font);
}

QGroupBox* calculatorFrame(QWidget* parent, const QString& name, const QString& caption,
                           const QRect& geometry)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    frame->setFont(designFont(13.5, true));
    return frame;
}

QFont designFont(qreal points)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    return font;
}

QFont designFont(qreal points, bool bold)
{
    QFont font = designFont(points);
    font.setBold(bold);
    return font;
}

QString arrayObjectName(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

namespace
{

class ChildWindowFlags : public QObject
{
public:
    ChildWindowFlags(QMdiSubWindow& window, Qt::WindowFlags flags)
        : QObject(&window), m_window(window), m_flags(flags)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::ParentChange &&
            m_window.parentWidget() && m_window.windowFlags() != m_flags)
            m_window.setWindowFlags(m_flags);
        return false;
    }

private:
    QMdiSubWindow& m_window;
    Qt::WindowFlags m_flags;
};

} // namespace

void keepChildWindowFlags(QMdiSubWindow& window, Qt::WindowFlags flags)
{
    window.setWindowFlags(flags);
    window.installEventFilter(new ChildWindowFlags(window, flags));
}

void keepAboveOwner(QWidget& window)
{
    // A plain top-level window has no owner for the window manager; a dialog-type window is
    // handed to it as transient for its parent's window. The window's buttons stay its own.
    window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    window.setWindowModality(Qt::NonModal);
}

void fitIntoScreen(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    if (!platformReportsWindowPositions())
        return;
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect fitted = fittedInto(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    const QSize margins = frame.size() - window.size();
    if (fitted.size() != frame.size() && window.minimumSize() != window.maximumSize()) {
        const QSize inner = fitted.size() - margins;
        window.setMinimumSize(window.minimumSize().boundedTo(inner));
        window.resize(inner);
    }
    // A window that cannot be made smaller shows its top left corner.
    window.move(fitted.topLeft());
}

QMargins frameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

namespace
{

// Fits its window into the screen when it is shown, and again when the window manager has put a
// frame of another width round it since.
class InsideScreen : public QObject
{
public:
    explicit InsideScreen(QWidget& window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            fitIntoScreen(m_window);
            m_frame = frameMargins(m_window);
            m_framePending = true;
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ActivationChange: // a window is mapped, and framed, before it is active
            // openbox reports no frame, or a frame of nothing, while it reparents the window:
            // only a real frame of other widths counts.
            if (m_framePending && m_window.isVisible() &&
                isFrameKnown(m_window.frameGeometry(), m_window.geometry()) &&
                frameMargins(m_window) != m_frame) {
                m_framePending = false;
                fitIntoScreen(m_window);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget& m_window;
    QMargins m_frame;
    bool m_framePending = false;
};

} // namespace

void keepInsideScreen(QWidget& window)
{
    window.installEventFilter(new InsideScreen(window));
}

void installDefaultButton(QWidget& scope, QAbstractButton& button)
{
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), &scope);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &button, &QAbstractButton::click);
    }
}

void closeOnEscape(QWidget& window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
}

void installCancelButton(QWidget& scope, QAbstractButton& button)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &scope);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &button, &QAbstractButton::click);
}

bool platformReportsWindowPositions()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void sendTab(QWidget& window)
{
    QWidget* target = window.focusWidget();
    if (!target)
        target = &window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // As with a real keyboard, the key comes up in the control that has the focus by then.
    QWidget* releaseTarget = window.focusWidget() ? window.focusWidget() : target;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(releaseTarget, &release);
}

namespace
{

// Selects a box's whole text at the release of the click that gave it the focus.
class SelectAllOnMouseFocus : public QObject
{
public:
    explicit SelectAllOnMouseFocus(QLineEdit& box) : QObject(&box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_box)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            m_pending = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::FocusOut:
            m_pending = false;
            break;
        case QEvent::MouseButtonRelease:
            if (m_pending && !m_box.hasSelectedText())
                m_box.selectAll();
            m_pending = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit& m_box;
    bool m_pending = false;
};

} // namespace

void selectAllOnMouseFocus(QLineEdit& box)
{
    box.installEventFilter(new SelectAllOnMouseFocus(box));
}

void showBoxNote(QWidget& box, const QString& note)
{
    // A frame of its own rather than a colour of the text: the sheet's rows already speak
    // through their text colours, and a frame reads on light and dark desktops alike.
    const QString frame = note.isEmpty() ? QString()
                                         : QLatin1String(box.metaObject()->className()) +
                                               QStringLiteral(" { border: 2px solid #e00000; }");
    if (box.toolTip() != note)
        box.setToolTip(note);
    if (box.accessibleDescription() != note)
        box.setAccessibleDescription(note);
    if (box.styleSheet() != frame)
        box.setStyleSheet(frame);
}

namespace
{

QString notANumberNote(const QString& text)
{
    return QStringLiteral("Not a number in this desktop's format: ") + text;
}

} // namespace

QString numberNote(const QString& text, const QLocale& locale)
{
    const fmt::NumberReading reading = fmt::readNumber(text, locale);
    if (reading)
        return QString();
    if (reading.fault == fmt::NumberFault::TooLarge)
        return QStringLiteral("Too large a number: ") + text;
    if (fmt::readNumberText(text, locale) == fmt::NumberText::NotANumber)
        return notANumberNote(text);
    return QString();
}

QString givenNote(const QString& text, const QLocale& locale)
{
    if (text.isEmpty())
        return QString();
    const QString note = numberNote(text, locale);
    if (note.isEmpty() && !fmt::toNumber(text, locale))
        return notANumberNote(text);
    return note;
}

void showNumberText(QLineEdit& box, fmt::NumberText kind)
{
    showBoxNote(box, kind == fmt::NumberText::NotANumber ? notANumberNote(box.text()) : QString());
}

void TextChangeGate::seen(const QLineEdit& box)
{
    m_seen.insert(&box, box.text());
}

bool TextChangeGate::changed(const QLineEdit& box)
{
    auto it = m_seen.find(&box);
    if (it != m_seen.end() && *it == box.text())
        return false;
    m_seen.insert(&box, box.text());
    return true;
}

namespace
{

// Whether a key press is being handled in a box: the box's text changes within its press, and a
// change made at any other time came from the mouse or the clipboard.
class KeyPressWatch : public QObject
{
public:
    explicit KeyPressWatch(QLineEdit& box) : QObject(&box) { box.installEventFilter(this); }
    bool isPressing() const { return m_pressing; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            m_pressing = true;
            // Over once this press has been handled, before the next event is.
            QTimer::singleShot(0, this, [this] { m_pressing = false; });
        }
        return false;
    }

private:
    bool m_pressing = false;
};

} // namespace

void whenEditedWithoutKey(QLineEdit& box, std::function<void()> edited)
{
    auto* watch = new KeyPressWatch(box);
    QObject::connect(&box, &QLineEdit::textEdited, watch, [watch, edited = std::move(edited)] {
        if (!watch->isPressing())
            edited();
    });
}

} // namespace crvn
