#pragma once

// Shared steps of the integrity tests: every action that writes the data file, driven through
// the real windows, and a watch that notices any message box showing up.

#include "app/CustomToolBar.h"
#include "app/MDIForm1.h"
#include "calculators/Percentage1.h"
#include "clocks/FunClock.h"
#include "clocks/frmWorldClock.h"
#include "converter/GeneralConverter.h"
#include "support/RealInput.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace crvn::test::integrity
{

// Saves converter `slot` of group 1 with an edited title (Finish Config.) and an edited unit
// name (Save), renames group 3, saves the percentage window, closes both clocks. `tag` goes
// into every text so that each run changes what it writes.
inline void runEveryWritingAction(MDIForm1& main, const QString& tag, int slot = 2)
{
    QTest::mouseClick(main.groupButton(1), Qt::LeftButton);
    QTest::mouseClick(main.slotButton(slot), Qt::LeftButton);
    if (GeneralConverter* sheet = main.converterSheet()) {
        QTest::mouseClick(sheet->Command1, Qt::LeftButton);
        QVERIFY(test::typeInto(sheet->UnitTitle, tag, test::Typing::Append));
        QTest::mouseClick(sheet->Command1, Qt::LeftButton);
        QTest::mouseClick(sheet->Command1, Qt::LeftButton);
        QVERIFY(test::typeInto(sheet->UnitName[0], tag, test::Typing::Append));
        QVERIFY(test::typeInto(sheet->UnitFactor[0], QStringLiteral("2"), test::Typing::Append));
        QTest::mouseClick(sheet->Command2, Qt::LeftButton);
        QTest::mouseClick(sheet->Command1, Qt::LeftButton);
        sheet->close();
    }
    if (auto* w = qobject_cast<CustomToolBar*>(main.openTool(Tool::GroupRenaming))) {
        QVERIFY(test::typeInto(w->Text3, tag, test::Typing::Append));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    if (auto* w = qobject_cast<Percentage1*>(main.openTool(Tool::Percentage))) {
        QVERIFY(test::typeInto(w->UnitTitle, tag, test::Typing::Append));
        QVERIFY(test::typeInto(w->Text1[0], tag, test::Typing::Append));
        QVERIFY(test::typeInto(w->w1[0], QStringLiteral("5"), test::Typing::Append));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        w->close();
    }
    if (auto* w = qobject_cast<FunClock*>(main.openTool(Tool::FunClock))) {
        QVERIFY(test::typeInto(w->txtName, tag, test::Typing::Append));
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        // The next click comes once the closed window is gone, as by hand.
        QTRY_VERIFY(!main.toolWindow(Tool::FunClock));
    }
    if (auto* w = qobject_cast<frmWorldClock*>(main.openTool(Tool::WorldClock))) {
        w->TimeZone[5]->setEditText(QStringLiteral("Zone %1 +0300").arg(tag));
        w->close();
    }
}

// Counts the message boxes (and other modal windows) that show up while it lives, closing each.
// A question whether to save unsaved edits is no message: it is answered Discard, uncounted.
class ModalWatch : public QObject
{
public:
    ModalWatch()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* box = qobject_cast<QMessageBox*>(modal);
                    box && box->button(QMessageBox::Discard)) {
                    box->button(QMessageBox::Discard)->click();
                    return;
                }
                ++m_count;
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    m_texts << box->text();
                modal->close();
            }
        });
        m_timer.start(0);
    }
    int count() const { return m_count; }
    QStringList texts() const { return m_texts; }

private:
    QTimer m_timer;
    int m_count = 0;
    QStringList m_texts;
};

} // namespace crvn::test::integrity
