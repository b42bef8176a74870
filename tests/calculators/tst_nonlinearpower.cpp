#include "app/MDIForm1.h"
#include "calculators/frmNonlinearPower.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace crvn;

namespace
{

// The main window on a blank data file with the dB/dBm window open and active, so that keys
// and clicks reach it as on a desktop.
struct Fixture : test::ToolFixture<frmNonlinearPower, Tool::DbDbm> {
};

} // namespace

class TestNonlinearPower : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // Typing into "dBm" fills "dB" with the plain value (the texts for every kind of input are
    // the rules' table in tst_powermath).
    void decibelsToLinear_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // the text of "dB" afterwards
        QTest::newRow("30") << "30"
                            << "1000";
        // A text that is no number leaves no value of an earlier text behind.
        QTest::newRow("letters") << "abc"
                                 << "";
        // 10^308.3 overflows: "dB" is emptied rather than keep the value of "308".
        QTest::newRow("overflow empties the box") << "3083"
                                                  << "";
    }
    void decibelsToLinear()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Fixture f;
        f.window->dB->setText(QStringLiteral("before"));
        QTest::keyClicks(f.window->dBm, typed);
        QCOMPARE(f.window->dB->text(), expected);
        QCOMPARE(f.window->dBm->text(), typed);
    }

    // Typing into "dB" fills "dBm" with the decibel value, or "Error".
    void linearToDecibels_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // the text of "dBm" afterwards
        QTest::newRow("1000 shows 30") << "1000"
                                       << "30";
        QTest::newRow("0") << "0"
                           << "Error";
        QTest::newRow("lone minus") << "-"
                                    << "";
    }
    void linearToDecibels()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Fixture f;
        f.window->dBm->setText(QStringLiteral("before"));
        QTest::keyClicks(f.window->dB, typed);
        QCOMPARE(f.window->dBm->text(), expected);
        QCOMPARE(f.window->dB->text(), typed);
    }

    // Typed with a real keyboard: a power that overflows empties "dB", and so does a text that is
    // no number: no stale value of an earlier number stays.
    void overflowEmptiesTheLinearBox_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");    // into "dBm", after "400" gave 1E+40
        QTest::addColumn<QString>("expected"); // "dB" afterwards
        QTest::newRow("en_US 4000") << "en_US"
                                    << "0"
                                    << "";
        QTest::newRow("de_DE 4000") << "de_DE"
                                    << "0"
                                    << "";
        QTest::newRow("en_US 400.5 fits") << "en_US"
                                          << ".5"
                                          << "1.12201845430196E+40";
        QTest::newRow("de_DE 400,5 fits") << "de_DE"
                                          << ",5"
                                          << "1,12201845430196E+40";
        QTest::newRow("en_US 4000 then letters") << "en_US"
                                                 << "0x"
                                                 << "";
        QTest::newRow("de_DE letters") << "de_DE"
                                       << "x"
                                       << "";
    }
    void overflowEmptiesTheLinearBox()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        Fixture f;
        test::realClick(f.window->dBm);
        QVERIFY(test::realKeyClicks(QStringLiteral("400")));
        QCOMPARE(f.window->dB->text(), QStringLiteral("1E+40"));
        QVERIFY(test::realKeyClicks(typed));
        QCOMPARE(f.window->dB->text(), expected);
        QCOMPARE(f.window->dBm->text(), QStringLiteral("400") + typed);
        // A lone minus on the way to a negative number empties "dB"; the number fills it.
        QVERIFY(test::realKeyClick(Qt::Key_A, Qt::ControlModifier));
        QVERIFY(test::realKeyClicks(QStringLiteral("-")));
        QCOMPARE(f.window->dB->text(), QString());
        QVERIFY(test::realKeyClicks(QStringLiteral("10")));
        QCOMPARE(f.window->dB->text(),
                 locale == u"de_DE" ? QStringLiteral("0,1") : QStringLiteral("0.1"));
    }

    // Keys that move the cursor or the focus convert nothing. With a real keyboard the release
    // of Tab lands in the other box, whose rounded text must not be taken as typed.
    void movingBetweenBoxesConvertsNothing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("intoDecibels"); // typed into "dBm", else into "dB"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("other"); // the other box's text after typing
        QTest::newRow("en_US dB 1000.0") << "en_US" << false << "1000.0"
                                         << "30";
        QTest::newRow("en_US dBm 30.0") << "en_US" << true << "30.0"
                                        << "1000";
        QTest::newRow("en_US dB 0 gives Error") << "en_US" << false << "0"
                                                << "Error";
        QTest::newRow("de_DE dB 0,50") << "de_DE" << false << "0,50"
                                       << "-3,01029995663981";
        QTest::newRow("de_DE dBm 30,0") << "de_DE" << true << "30,0"
                                        << "1000";
        QTest::newRow("de_DE dBm 2,5") << "de_DE" << true << "2,5"
                                       << "1,77827941003892";
    }
    void movingBetweenBoxesConvertsNothing()
    {
        QFETCH(QString, locale);
        QFETCH(bool, intoDecibels);
        QFETCH(QString, typed);
        QFETCH(QString, other);
        QLocale::setDefault(QLocale(locale));
        Fixture f;
        QLineEdit* edited = intoDecibels ? f.window->dBm : f.window->dB;
        QLineEdit* filled = intoDecibels ? f.window->dB : f.window->dBm;
        test::realClick(edited);
        QVERIFY(test::realKeyClicks(typed));
        QCOMPARE(filled->text(), other);

        const QKeyCombination backtab(Qt::ShiftModifier, Qt::Key_Tab);
        QList<QKeyCombination> moves = {Qt::Key_Tab, backtab, backtab, Qt::Key_Tab};
        moves += test::movingKeys();
        moves += {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, backtab};
        for (const QKeyCombination move : moves) {
            QVERIFY(test::realKeyClick(move.key(), move.keyboardModifiers()));
            QCOMPARE(edited->text(), typed);
            QCOMPARE(filled->text(), other);
        }
    }

    void errorStaysUntilTheNextConversion()
    {
        Fixture f;
        QTest::keyClicks(f.window->dB, QStringLiteral("0"));
        QCOMPARE(f.window->dBm->text(), QStringLiteral("Error"));
        // Keys in "dBm" that leave it "Error" change nothing; a lone minus in "dB" empties it.
        QTest::keyClick(f.window->dBm, Qt::Key_End);
        QCOMPARE(f.window->dB->text(), QStringLiteral("0"));
        QTest::keyClick(f.window->dB, Qt::Key_Backspace);
        QTest::keyClicks(f.window->dB, QStringLiteral("-"));
        QCOMPARE(f.window->dBm->text(), QString());
        QTest::keyClick(f.window->dB, Qt::Key_Backspace);
        QTest::keyClicks(f.window->dB, QStringLiteral("5"));
        QCOMPARE(f.window->dBm->text(), QStringLiteral("6.98970004336019"));
    }

    void changesByTheProgramDoNotConvert()
    {
        Fixture f;
        // Only a text the program sets; the user's paste or drop (QLineEdit::insert) converts.
        f.window->dB->setText(QStringLiteral("100"));
        f.window->dBm->setText(QStringLiteral("10"));
        QCOMPARE(f.window->dB->text(), QStringLiteral("100"));
        QCOMPARE(f.window->dBm->text(), QStringLiteral("10"));
    }

    void clearEmptiesBothBoxes()
    {
        Fixture f;
        QTest::keyClicks(f.window->dBm, QStringLiteral("20"));
        QCOMPARE(f.window->dB->text(), QStringLiteral("100"));
        QTest::mouseClick(f.window->Command2, Qt::LeftButton);
        QCOMPARE(f.window->dB->text(), QString());
        QCOMPARE(f.window->dBm->text(), QString());
    }

    void tabOrderAndCaptions()
    {
        Fixture f;
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Nonlinear Units"));
        QVERIFY(!(f.window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(f.window->Frame2->title(), QStringLiteral("Power (dB-dBm)"));
        // The box named dB holds the linear power in milliwatts and is headed so, for the ear as
        // well: 30 dBm is 1000 mW, never "1000 dB".
        QCOMPARE(f.window->Label1->text(), QStringLiteral("mW"));
        QCOMPARE(f.window->dB->objectName(), QStringLiteral("dB"));
        QCOMPARE(f.window->dB->accessibleName(), QStringLiteral("mW"));
        QCOMPARE(f.window->Label6->text(), QStringLiteral("dBm"));
        QCOMPARE(f.window->Command2->text(), QStringLiteral("Clear"));
        QCOMPARE(f.window->cmdClose->text(), QStringLiteral("Close"));
        QVERIFY(f.window->Label1->geometry().bottom() < f.window->Label6->geometry().top());
        for (QWidget* child : f.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(f.window->rect().contains(child->geometry()), qPrintable(child->objectName()));

        QCOMPARE(f.window->focusWidget(), f.window->dB);
        const QList<QWidget*> order{f.window->dBm, f.window->cmdClose, f.window->Command2,
                                    f.window->dB};
        for (QWidget* next : order) {
            QTest::keyClick(f.window->focusWidget(), Qt::Key_Tab);
            QCOMPARE(f.window->focusWidget(), next);
        }
    }

    // Closed, it opens again empty, and nothing was written.
    void closesWithoutTrace_data()
    {
        QTest::addColumn<test::OpenedBy>("first");
        QTest::newRow("slot 14") << test::OpenedBy::SlotButton;
        QTest::newRow("toolbar") << test::OpenedBy::ToolbarKey;
    }
    void closesWithoutTrace()
    {
        QFETCH(test::OpenedBy, first);
        test::TestDataFile data;
        const QByteArray before = data.bytes();
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        QCOMPARE(main->slotButton(14)->text(), QStringLiteral("dB-dBm"));
        QPointer<frmNonlinearPower> window =
            qobject_cast<frmNonlinearPower*>(test::openToolBy(*main, Tool::DbDbm, first));
        QVERIFY(window);
        QTest::keyClicks(window->dB, QStringLiteral("10"));
        QCOMPARE(window->dBm->text(), QStringLiteral("10"));

        QTest::mouseClick(window->cmdClose, Qt::LeftButton);
        QTRY_VERIFY(!window);
        window = qobject_cast<frmNonlinearPower*>(test::openToolBy(*main, Tool::DbDbm, first));
        QVERIFY(window);
        QCOMPARE(window->dB->text(), QString());
        QCOMPARE(window->dBm->text(), QString());
        window->close();
        QCOMPARE(test::changedRecords(before, data.bytes()), QList<int>{});
    }
};

QTEST_MAIN(TestNonlinearPower)
#include "tst_nonlinearpower.moc"
