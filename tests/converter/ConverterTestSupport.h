#pragma once

#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>

// Shared steps of the converter sheet's tests: a main window on a test data file, converters
// opened through the real slot buttons, keys typed into the real boxes (RealInput.h).
namespace crvn::test::converter
{

inline const QColor kRed(255, 0, 0);
inline const QColor kMagenta(255, 0, 255);
inline const QColor kBlue(0, 0, 255);
inline const QColor kBlack(0, 0, 0);

struct Unit {
    QString flag;
    QString name;
    QString factor;
};

inline void setUnits(TestDataFile& file, int converter, const QList<Unit>& units)
{
    for (int i = 0; i < units.size(); ++i)
        file.setUnit(converter, i, units[i].flag, units[i].name, units[i].factor);
}

inline void clickSlot(MDIForm1& main, int slot)
{
    QTest::mouseClick(main.slotButton(slot), Qt::LeftButton);
}

inline void clickGroup(MDIForm1& main, int group)
{
    QTest::mouseClick(main.groupButton(group), Qt::LeftButton);
}

inline void clickToolbar(MDIForm1& main, const QString& key)
{
    auto* action = main.Toolbar1->findChild<QAction*>(key);
    QVERIFY(action);
    QTest::mouseClick(main.Toolbar1->widgetForAction(action), Qt::LeftButton);
}

inline void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

inline QColor textColour(const QWidget* box)
{
    return box->palette().color(QPalette::Active, QPalette::Text);
}

// The record as the store writes it: a UnitRecord of flag, name and value.
inline QByteArray unitBytes(const QString& flag, const QString& name, const QString& value)
{
    const RawRecord raw = encode(UnitRecord{flag, name, value});
    return QByteArray(raw.data(), kRecordSize);
}

inline QStringList rowNames(const GeneralConverter& sheet)
{
    QStringList names;
    for (const QLineEdit* box : sheet.UnitName)
        names.append(box->text());
    return names;
}

} // namespace crvn::test::converter
