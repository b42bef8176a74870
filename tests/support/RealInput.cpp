/*
 * Simulates a user at the keyboard and mouse for widget tests. sendKey delivers a key's press and
 * its release separately, each to the focus widget as it stands at that moment. realKeyClick works
 * out the text a key carries, and realKeyClicks maps typed characters to keys. typeInto and
 * pasteInto build on these: they activate the window and click the box to focus it, then edit it
 * by keys or through its context menu, which pickFromContextMenu drives with a polling timer.
 * clickScrollBar asks the bar's style where a part is drawn and clicks there.
 */
#include "RealInput.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

namespace crvn::test
{

namespace
{

// The key and text that a keyboard sends for one character of typed text.
std::pair<Qt::Key, QString> keyOfCharacter(QChar c)
{
    // Upper-casing maps 'a' and 'A' alike to Qt::Key_A, whose code equals the ASCII capital, just
    // as the digit keys equal '0' to '9'. The text keeps the character's own case.
    const char16_t u = c.toUpper().unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return {Qt::Key(u), QString(c)};
    switch (u) {
    case ' ':
        return {Qt::Key_Space, QString(c)};
    case '.':
        return {Qt::Key_Period, QString(c)};
    case ',':
        return {Qt::Key_Comma, QString(c)};
    case '-':
        return {Qt::Key_Minus, QString(c)};
    case '+':
        return {Qt::Key_Plus, QString(c)};
    case '/':
        return {Qt::Key_Slash, QString(c)};
    case ':':
        return {Qt::Key_Colon, QString(c)};
    // Newline and tab are sent as the Return and Tab keys with empty text.
    case '\n':
        return {Qt::Key_Return, QString()};
    case '\t':
        return {Qt::Key_Tab, QString()};
    // Any other character goes out as Key_unknown, carrying the character as its text.
    default:
        return {Qt::Key_unknown, QString(c)};
    }
}

bool sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWidget* pressed = keyTarget();
    // A missing focus widget is the only failure. When the focus is lost after the press, the
    // release is skipped and true is still returned.
    if (!pressed)
        return false;
    QTest::sendKeyEvent(QTest::Press, pressed, key, text, modifiers);
    // The press may have moved the focus (Tab, Enter as Tab) or closed the window.
    if (QWidget* released = keyTarget())
        QTest::sendKeyEvent(QTest::Release, released, key, text, modifiers);
    return true;
}

} // namespace

QWidget* keyTarget()
{
    return QApplication::focusWidget();
}

bool realKeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QString text;
    // The text derived here is the one a real key event carries: a control character for Return,
    // Tab, Backspace, Escape and Delete. A printable key pressed without Ctrl, Alt or Meta gets
    // its own character, so Qt::Key_A gives "a", or "A" with Shift. Ctrl+A gets no text.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier))
        text = QStringLiteral("\t");
    else if (key == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    else if (key == Qt::Key_Escape)
        text = QString(QChar(0x1b));
    else if (key == Qt::Key_Delete)
        text = QString(QChar(0x7f));
    else if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde &&
             !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        text =
            (modifiers & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
    // Shift+Tab is sent as Key_Backtab, keeping Shift, with empty text.
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    return sendKey(key, modifiers, text);
}

bool realKeyClicks(const QString& text)
{
    for (const QChar c : text) {
        const auto [key, typed] = keyOfCharacter(c);
        // Only upper-case letters get Shift: "Ab" goes out as Shift+Key_A with text "A", then
        // Key_B with text "b". The first key that cannot be delivered stops the typing with false.
        const Qt::KeyboardModifiers modifiers =
            (c.isLetter() && c.isUpper()) ? Qt::ShiftModifier : Qt::NoModifier;
        if (!sendKey(key, modifiers, typed))
            return false;
    }
    return true;
}

QList<QKeyCombination> movingKeys()
{
    // Each lone modifier key is paired with its own modifier, as the press of Shift or Control
    // reports that modifier held.
    return {Qt::Key_Home,
            Qt::Key_End,
            Qt::Key_Left,
            Qt::Key_Right,
            Qt::Key_Up,
            Qt::Key_Down,
            Qt::Key_PageUp,
            Qt::Key_PageDown,
            QKeyCombination(Qt::ShiftModifier, Qt::Key_Shift),
            QKeyCombination(Qt::ControlModifier, Qt::Key_Control)};
}

void realClick(QWidget* widget)
{
    // The press and the release both land at the widget's centre.
    QTest::mouseClick(widget, Qt::LeftButton);
}

bool typeInto(QWidget* box, const QString& text, Typing how)
{
    if (!box)
        return false;
    // Waiting lets events run: a window that was already closing goes away meanwhile.
    const QPointer<QWidget> guard = box;
    // The window is activated first and waited for. The wait ends early when the box is destroyed
    // meanwhile, and it gives up after qWaitFor's default timeout.
    QWidget* window = box->window();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        if (!QTest::qWaitFor([&] { return !guard || QApplication::activeWindow() == window; }) ||
            !guard)
            return false;
    }
    // A multi-line box takes mouse presses on its viewport, not on the frame around it.
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(box);
    realClick(scrollArea ? scrollArea->viewport() : box);
    if (!guard || !box->hasFocus())
        return false;
    switch (how) {
    case Typing::Replace:
        // Select-all followed by Delete leaves the box empty before the new keys are typed.
        if (!realKeyClick(Qt::Key_A, Qt::ControlModifier) || !realKeyClick(Qt::Key_Delete))
            return false;
        break;
    case Typing::Append:
        if (!realKeyClick(Qt::Key_End))
            return false;
        break;
    case Typing::AtClick:
        break;
    }
    return realKeyClicks(text);
}

bool pickFromContextMenu(QWidget* area, const std::function<QAction*(QMenu&)>& pick)
{
    // The timer, not code after the click, handles the menu, so it still runs even if the menu
    // holds the event loop while it is open. shown and picked are set only from inside the timer.
    bool shown = false;
    bool picked = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // The timer stops at once, so pick is called for one menu only.
        poll.stop();
        shown = true;
        if (QAction* action = pick(*menu); action && action->isEnabled()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            picked = true;
        } else {
            QTest::keyClick(menu, Qt::Key_Escape); // keys go to the open menu
        }
    });
    poll.start();
    // Through the window, as the desktop delivers it: the press brings the context menu.
    QWidget* window = area->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                      area->mapTo(window, area->rect().center()));
    // This succeeds only once a menu has been seen and no popup remains open, within qWaitFor's
    // default timeout.
    if (!QTest::qWaitFor([&] { return shown && !QApplication::activePopupWidget(); }))
        return false;
    // Once the menu has gone, the desktop gives the window back the activation it had.
    window->activateWindow();
    // False when pick returned nothing or a disabled action, even though the menu closed.
    return picked && QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
}

bool pasteInto(QWidget* box, const QString& text)
{
    // Typing nothing at the click only focuses the box. Ctrl+A then selects all its text, so the
    // paste replaces it.
    if (!box || !typeInto(box, QString(), Typing::AtClick) ||
        !realKeyClick(Qt::Key_A, Qt::ControlModifier))
        return false;
    QApplication::clipboard()->setText(text);
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(box);
    return pickFromContextMenu(scrollArea ? scrollArea->viewport() : box, [](QMenu& menu) {
        // The menu's Paste, by the shortcut it shows in any language.
        const QString paste =
            u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu.actions()) {
            if (action->text().endsWith(paste))
                return action;
        }
        // The lambda's return type is QAction*, so the null result is cast to match the earlier
        // return.
        return static_cast<QAction*>(nullptr);
    });
}

bool clickScrollBar(QScrollBar* bar, ScrollBarPart part)
{
    // The option copies the bar's state as its own painting would, so that subControlRect gives
    // the place where the part is actually drawn.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;

    QStyle::SubControl control = QStyle::SC_None;
    switch (part) {
    case ScrollBarPart::LineUp:
        // The Sub parts lie toward the bar's minimum and the Add parts toward its maximum.
        control = QStyle::SC_ScrollBarSubLine;
        break;
    case ScrollBarPart::LineDown:
        control = QStyle::SC_ScrollBarAddLine;
        break;
    case ScrollBarPart::PageUp:
        control = QStyle::SC_ScrollBarSubPage;
        break;
    case ScrollBarPart::PageDown:
        control = QStyle::SC_ScrollBarAddPage;
        break;
    }
    const QRect area = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar);
    // An empty rectangle means this style does not draw the part at the bar's current size, and
    // then nothing is clicked.
    if (area.isEmpty())
        return false;
    // The press starts the bar's repeat timer; the release at once stops it, so one click is
    // one step.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, area.center());
    return true;
}

} // namespace crvn::test
