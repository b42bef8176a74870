#include "ui/AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QWidget>

namespace crvn
{

QString spokenName(const QString& caption)
{
    QString spoken;
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                spoken += caption[++i];
            continue;
        }
        spoken += caption[i];
    }
    return spoken.simplified();
}

void nameInput(QWidget& input, const QString& caption)
{
    input.setAccessibleName(spokenName(caption));
    // An editable combo box's text box is a control of its own to a screen reader.
    if (auto* combo = qobject_cast<QComboBox*>(&input); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(spokenName(caption));
}

void nameClearButton(QLineEdit& box, const QString& name)
{
    for (QToolButton* button : box.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        button->setAccessibleName(name);
}

void describe(QWidget& widget, const QString& text)
{
    if (widget.accessibleDescription() == text)
        return;
    widget.setAccessibleDescription(text);
    QAccessibleEvent changed(&widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

namespace
{

// A window named by its accessible name, or else by its title.
class NamedWindow : public QAccessibleWidget
{
public:
    NamedWindow(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

// An editable combo box named by its accessible name, its text as its value. Qt's own names it by
// its text on Linux, so a screen reader hears "Default" where the box is the "Decimal" choice.
class NamedComboBox : public QAccessibleWidget
{
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* box = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Value || (t == QAccessible::Name && box->accessibleName().isEmpty()))
            return box->currentText();
        return QAccessibleWidget::text(t);
    }
};

// The program's own windows to assistive technology: a tool window, a plain widget that Qt
// would make a "client" area (which screen readers take for filler), is a dialog, and the main
// window, the one plain window that stands under no other, is the application's window; a child
// window of the main frame is a window that answers to its accessible name (the sheet's is its
// converter's title), which Qt's own ignores for the title; an editable combo box is a
// NamedComboBox.
QAccessibleInterface* programRoles(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const QMetaObject* type = object->metaObject();
    if (className != QLatin1String(type->className()))
        return nullptr;
    if (auto* box = qobject_cast<QComboBox*>(widget); box && box->isEditable())
        return new NamedComboBox(box);
    if (widget->isWindow() && type->superClass() == &QWidget::staticMetaObject)
        return new NamedWindow(widget,
                               widget->parentWidget() ? QAccessible::Dialog : QAccessible::Window);
    if (type->superClass() == &QMdiSubWindow::staticMetaObject)
        return new NamedWindow(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    // Installed after Qt's own widget factory, so that it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(programRoles);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace crvn
