// Every text of every window reads on a light and on a dark desktop: its colour, as the style
// paints it from the palettes and the colours that the windows set, stands out from the colour
// it is painted on by at least kLeastContrast; also when the desktop switches its theme while
// the windows are open.

#include "app/MDIForm1.h"
#include "app/ToolTable.h"
#include "clocks/frmWorldClock.h"
#include "converter/GeneralConverter.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolRows.h"
#include "support/ToolWindows.h"
#include "ui/Contrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace crvn;

namespace
{

enum class Theme { Light, Dark };

// A dark desktop theme, as dark Qt and GTK themes set it.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, QColor(100, 160, 240));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

// The colour a widget's background is painted in: its own when it fills it, else that of the
// nearest parent that does, the main window's work area, or its window.
QColor paintedBackground(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<const QMdiArea*>(w->parentWidget());
            area && w == area->viewport())
            return area->background().color();
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    }
    return {};
}

// A colour with transparency, as it shows over its background.
QColor over(const QColor& colour, const QColor& background)
{
    const auto mix = [&](float c, float b) {
        return c * colour.alphaF() + b * (1 - colour.alphaF());
    };
    return QColor::fromRgbF(mix(colour.redF(), background.redF()),
                            mix(colour.greenF(), background.greenF()),
                            mix(colour.blueF(), background.blueF()));
}

struct PaintedText {
    QString what;
    QColor text;
    QColor background;
};

void add(QList<PaintedText>& texts, const QWidget* w, const QString& what, QPalette::ColorRole text,
         const QColor& background)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor painted = w->palette().color(group, text);
        texts << PaintedText{what, over(painted, background), background};
    }
}

// Each text that a widget shows, with the colours it is painted in and on.
QList<PaintedText> paintedTexts(const QWidget* w)
{
    QList<PaintedText> texts;
    const QString name = w->objectName().isEmpty()
                             ? QString::fromLatin1(w->metaObject()->className())
                             : w->objectName();
    const QPalette& p = w->palette();
    if (auto* box = qobject_cast<const QLineEdit*>(w)) {
        const QColor base = p.color(QPalette::Base);
        add(texts, w, name, QPalette::Text, base);
        if (box->text().isEmpty() && !box->placeholderText().isEmpty())
            add(texts, w, name + QStringLiteral(" placeholder"), QPalette::PlaceholderText, base);
    } else if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) {
        add(texts, w, name, QPalette::Text, p.color(QPalette::Base));
    } else if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (!label->text().isEmpty())
            add(texts, w, name, label->foregroundRole(), paintedBackground(w));
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        if (!static_cast<const QAbstractButton*>(w)->text().isEmpty())
            add(texts, w, name, QPalette::WindowText, paintedBackground(w));
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        auto* tool = qobject_cast<const QToolButton*>(w);
        const bool shown = !button->text().isEmpty() &&
                           !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
        if (shown)
            add(texts, w, name, QPalette::ButtonText, p.color(QPalette::Button));
    } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        if (!combo->isEditable())
            add(texts, w, name, QPalette::ButtonText, p.color(QPalette::Button));
    } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
        if (!group->title().isEmpty())
            add(texts, w, name, QPalette::WindowText, paintedBackground(w));
    } else if (auto* view = qobject_cast<const QAbstractItemView*>(w)) {
        const QAbstractItemModel* model = view->model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (view->visualRect(index).isEmpty() || index.data().toString().isEmpty())
                    continue;
                const auto colourGroup =
                    index.flags() & Qt::ItemIsEnabled ? QPalette::Active : QPalette::Disabled;
                const QVariant fill = index.data(Qt::BackgroundRole);
                const QColor background =
                    fill.isValid() ? fill.value<QBrush>().color() : p.color(QPalette::Base);
                const QVariant ink = index.data(Qt::ForegroundRole);
                const QColor text = ink.isValid() ? ink.value<QBrush>().color()
                                                  : p.color(colourGroup, QPalette::Text);
                texts << PaintedText{name + QLatin1Char(' ') + index.data().toString(),
                                     over(text, background), background};
            }
        }
    }
    return texts;
}

// The texts of a window that do not read, as "name: text on background, ratio"; `checked`
// counts the texts looked at.
QStringList unreadableTexts(QWidget* top, int& checked)
{
    QStringList unreadable;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->window() != top || !w->isVisible() || !w->isEnabled() ||
            w->visibleRegion().isEmpty())
            continue;
        for (const PaintedText& t : paintedTexts(w)) {
            ++checked;
            const double ratio = contrastRatio(t.text, t.background);
            if (ratio < kLeastContrast)
                unreadable << QStringLiteral("%1: %2 on %3, %4:1")
                                  .arg(t.what, t.text.name(), t.background.name())
                                  .arg(ratio, 0, 'f', 2);
        }
    }
    return unreadable;
}

// A converter with a base unit, a unit with no factor and an ordinary one, in group 2, slot 1.
void addSheetConverter(test::TestDataFile& data)
{
    data.setConverterTitle(13, QStringLiteral("Length"));
    data.setUnit(13, 0, QStringLiteral("1"), QStringLiteral("Meter"), QStringLiteral("1"));
    data.setUnit(13, 1, QStringLiteral("1"), QStringLiteral("Foot"), QStringLiteral("3.28084"));
    data.setUnit(13, 2, QStringLiteral("1"), QStringLiteral("Inch"), QStringLiteral("39.3700787"));
    data.setUnit(13, 3, QStringLiteral("1"), QStringLiteral("No factor yet"), QString());
}

} // namespace

Q_DECLARE_METATYPE(Theme)

class TestThemes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_light = QApplication::style()->standardPalette();
    }
    void cleanup()
    {
        m_main.reset();
        QApplication::setPalette(m_light);
    }

    void everyTextReads_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<Theme>("theme");
        struct Named {
            const char* name;
            Tool tool;
        };
        // The main window and the sheet are rows of their own; Tool::Calculator stands for none.
        QList<Named> windows{
            {"main window", Tool::Calculator},       {"sheet", Tool::Calculator},
            {"sheet configuring", Tool::Calculator}, {"about", Tool::About},
            {"group renaming", Tool::GroupRenaming}, {"finder", Tool::Finder},
            {"new unit help", Tool::NewUnitHelp},    {"zone format help", Tool::WorldClock}};
        // And every tool with a top-level window of its own, from the tool table.
        QList<std::pair<QByteArray, Tool>> tools;
        for (const ToolRow& row : toolTable()) {
            const test::ToolOpening& opening = test::toolOpening(row.tool);
            if (opening.size.isValid() && !opening.childWindow)
                tools.append({row.toolbarKey ? QByteArray(row.toolbarKey)
                                             : "tool " + QByteArray::number(int(row.tool)),
                              row.tool});
        }
        for (const auto& [theme, themeName] :
             {std::pair{Theme::Light, "light"}, std::pair{Theme::Dark, "dark"}}) {
            for (const Named& w : windows)
                QTest::addRow("%s, %s", w.name, themeName)
                    << QString::fromLatin1(w.name) << w.tool << theme;
            for (const auto& [name, tool] : tools)
                QTest::addRow("%s, %s", name.constData(), themeName)
                    << QStringLiteral("tool") << tool << theme;
        }
    }
    void everyTextReads()
    {
        QFETCH(QString, window);
        QFETCH(Tool, tool);
        QFETCH(Theme, theme);
        QApplication::setPalette(theme == Theme::Dark ? darkPalette() : m_light);

        test::TestDataFile data;
        addSheetConverter(data);
        m_main = test::shownMainWindow(data);
        QVERIFY(m_main);
        QWidget* shown = m_main.get();
        if (window.startsWith(QLatin1String("sheet"))) {
            test::realClick(m_main->groupButton(2));
            test::realClick(m_main->slotButton(1));
            GeneralConverter* sheet = m_main->converterSheet();
            QVERIFY(sheet);
            // A value typed into the foot's box: blue there, black results, the metre red.
            QVERIFY(test::typeInto(sheet->Conversn[1], QStringLiteral("2")));
            if (window.endsWith(QLatin1String("configuring")))
                test::realClick(sheet->Command1);
        } else if (window == QLatin1String("zone format help")) {
            auto* world = test::openActiveTool<frmWorldClock>(*m_main, Tool::WorldClock);
            QVERIFY(world);
            QVERIFY(test::typeInto(world->TimeZone[0], QStringLiteral("no zone")));
            QVERIFY(test::realKeyClick(Qt::Key_Tab));
            shown = world->formatWindow();
            QVERIFY(shown);
        } else if (window != QLatin1String("main window")) {
            shown = m_main->openTool(tool);
            QVERIFY(shown);
            QVERIFY(test::makeActive(shown->window()));
            if (tool == Tool::Finder) // the list says that nothing matches
                QVERIFY(test::realKeyClicks(QStringLiteral("zorkmid")));
        }
        QVERIFY(QTest::qWaitForWindowExposed(shown));

        // A child window of the main frame is painted inside the main window.
        int checked = 0;
        const QStringList unreadable = unreadableTexts(shown->window(), checked);
        QVERIFY(checked > 0);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("\n"))));
    }

    void themeSwitchedWhileWindowsAreOpen_data()
    {
        QTest::addColumn<Theme>("from");
        QTest::addColumn<Theme>("to");
        QTest::newRow("light to dark") << Theme::Light << Theme::Dark;
        QTest::newRow("dark to light") << Theme::Dark << Theme::Light;
    }
    // The desktop switches its theme (as GNOME and KDE do at sunset) while the sheet and every
    // window of the tool table are open: each text reads on the new colours, without a window
    // being opened again.
    void themeSwitchedWhileWindowsAreOpen()
    {
        QFETCH(Theme, from);
        QFETCH(Theme, to);
        const auto paletteOf = [this](Theme t) {
            return t == Theme::Dark ? darkPalette() : m_light;
        };
        QApplication::setPalette(paletteOf(from));

        test::TestDataFile data;
        addSheetConverter(data);
        m_main = test::shownMainWindow(data);
        QVERIFY(m_main);
        test::realClick(m_main->groupButton(2));
        test::realClick(m_main->slotButton(1));
        GeneralConverter* sheet = m_main->converterSheet();
        QVERIFY(sheet);
        QVERIFY(test::typeInto(sheet->Conversn[1], QStringLiteral("2")));
        QList<QPointer<QWidget>> windows{m_main.get()};
        for (const ToolRow& row : toolTable()) {
            const test::ToolOpening& opening = test::toolOpening(row.tool);
            if (!opening.size.isValid() || opening.childWindow)
                continue;
            QWidget* tool = m_main->openTool(row.tool);
            QVERIFY(tool);
            QVERIFY(QTest::qWaitForWindowExposed(tool));
            windows << tool->window();
        }
        QVERIFY(windows.size() > 5);

        QApplication::setPalette(paletteOf(to));
        // The windows take the new colours once the event loop runs.
        QTRY_COMPARE(m_main->palette().color(QPalette::Window),
                     paletteOf(to).color(QPalette::Window));
        const auto unreadable = [&windows] {
            QStringList all;
            for (const QPointer<QWidget>& w : windows) {
                int checked = 0;
                all << unreadableTexts(w, checked);
            }
            return all;
        };
        QTRY_VERIFY2(unreadable().isEmpty(), qPrintable(unreadable().join(QStringLiteral("\n"))));
        for (const QPointer<QWidget>& w : windows)
            QVERIFY(w && w->isVisible());
    }

private:
    QPalette m_light;
    std::unique_ptr<MDIForm1> m_main;
};

QTEST_MAIN(TestThemes)
#include "tst_themes.moc"
