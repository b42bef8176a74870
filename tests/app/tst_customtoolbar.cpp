// Renaming the group buttons: the boxes mirror onto the buttons, OK stores records 35..42,
// Cancel restores, the close box does neither.

#include "../converter/ConverterTestSupport.h"

#include "app/CustomToolBar.h"
#include "store/Records.h"

#include <QLabel>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::converter;

namespace
{

// Drives the main window as a user would to open the group-renaming window, then checks the eight
// group buttons, the boxes Text1 to Text8 and the data file against each other. Each test builds a
// fresh TestDataFile, shows a main window over it and reaches the window through openRenaming.
// Byte snapshots taken before opening let a test prove which records changed, or that none did.
// The captions listed here are what the eight group buttons show with no stored caption, in group
// order.
const QStringList kDefaultCaptions = {"Unit 1",   "Unit 2",   "Custom 1", "Custom 2",
                                      "Custom 3", "Recipe 1", "Recipe 2", "Recipe 3"};

// Reads the button text of groups 1 to 8 in order, so the result lines up index for index with
// kDefaultCaptions.
QStringList groupCaptions(const MDIForm1& main)
{
    QStringList captions;
    for (int g = 1; g <= 8; ++g)
        captions.append(main.groupButton(g)->text());
    return captions;
}

// Opens the renaming window as a user does: a converter, "Configure", "Button".
CustomToolBar* openRenaming(MDIForm1& main)
{
    // Selecting slot 1 is what gives the main window a converter sheet; without one the helper
    // returns nullptr and the caller's QVERIFY fails.
    clickSlot(main, 1);
    GeneralConverter* sheet = main.converterSheet();
    if (!sheet)
        return nullptr;
    click(sheet->Command1);
    click(sheet->Command8);
    return qobject_cast<CustomToolBar*>(main.toolWindow(Tool::GroupRenaming));
}

} // namespace

class TestCustomToolBar : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void opensWithTheCurrentCaptions();
    void typingShowsOnTheButtonAndOkStores();
    void emptiedCaptionStillSelectsItsGroup();
    void cancelRestores();
    void closeBoxNeitherStoresNorRestores();
    void enterMovesToTheNextBox();
};

void TestCustomToolBar::opensWithTheCurrentCaptions()
{
    TestDataFile file;
    // The stored caption for group 4 carries surrounding spaces, so the box at index 3 expecting
    // "Mine" shows that captions are trimmed on display.
    file.set(rec::kGroupCaption(4), UnitRecord{{}, QStringLiteral("  Mine  "), {}});
    auto main = shownMainWindow(file);
    QVERIFY(main);
    CustomToolBar* window = openRenaming(*main);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->mdiArea(), main->mdiArea());
    QCOMPARE(window->pos(), QPoint(0, 0));
    QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->Label1->text(), QStringLiteral("You may rename any of the group buttons"));
    QStringList expected = kDefaultCaptions;
    expected[3] = QStringLiteral("Mine");
    QStringList boxes;
    for (int k = 1; k <= 8; ++k)
        boxes.append(window->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(k))->text());
    QCOMPARE(boxes, expected);
    // Geometry is given in twips, so these two boxes pin the grid layout: Text5 starts a row below
    // and left of Text4.
    QCOMPARE(window->Text5->geometry(), twips::rect(1080, 1560, 1150, 285));
    QCOMPARE(window->Text4->geometry(), twips::rect(5040, 1080, 1150, 285));
    // OK and Cancel lie inside the window's client area.
    QVERIFY(window->Form->rect().contains(window->Command1->geometry()));
    QVERIFY(window->Form->rect().contains(window->Command2->geometry()));
}

void TestCustomToolBar::typingShowsOnTheButtonAndOkStores()
{
    TestDataFile file;
    auto main = shownMainWindow(file);
    QVERIFY(main);
    const QByteArray before = file.bytes();
    CustomToolBar* window = openRenaming(*main);
    QVERIFY(window);

    // The box is emptied first so that after each keystroke the button must show exactly the
    // prefix typed so far, e.g. "Met" after three keys.
    QVERIFY(typeInto(window->Text1, QString()));
    QString typed;
    for (const QChar c : QStringLiteral("Metric")) {
        QTest::keyClicks(window->Text1, QString(c));
        typed += c;
        QCOMPARE(main->Command26->text(), typed);
    }
    // The caption is forty characters long, four more than a stored record keeps.
    const QString long40 = QStringLiteral("A caption of forty characters, all typed");
    QVERIFY(typeInto(window->Text8, long40));
    QCOMPARE(main->Command20->text(), long40);

    // QPointer clears itself when the window is destroyed, and QTRY_VERIFY waits for that deletion
    // because it may happen after the click returns.
    QPointer<CustomToolBar> guard = window;
    click(window->Command1);
    QTRY_VERIFY(!guard);
    QCOMPARE(main->Command26->text(), QStringLiteral("Metric"));
    // The button keeps all forty characters after OK; only the stored record is cut to 36.
    QCOMPARE(main->Command20->text(), long40); // shown whole until the next start

    const QByteArray after = file.bytes();
    // Every record that differs from the snapshot must lie in the caption range, so OK writes
    // nothing else.
    for (int n : changedRecords(before, after))
        QVERIFY(n >= 35 && n <= 42);
    QCOMPARE(file.record(35), unitBytes("", "Metric", ""));
    QCOMPARE(file.record(36), unitBytes("", "Unit 2", ""));
    QCOMPARE(file.record(42), unitBytes("", long40.left(36), ""));

    // The next start shows what was stored.
    main.reset();
    // A new main window over the same file shows the stored, truncated caption instead of the
    // forty typed.
    main = shownMainWindow(file);
    QVERIFY(main);
    QCOMPARE(main->Command26->text(), QStringLiteral("Metric"));
    QCOMPARE(main->Command20->text(), long40.left(36));
}

void TestCustomToolBar::emptiedCaptionStillSelectsItsGroup()
{
    TestDataFile file;
    auto main = shownMainWindow(file);
    QVERIFY(main);
    CustomToolBar* window = openRenaming(*main);
    QVERIFY(window);
    QVERIFY(typeInto(window->Text3, QString()));
    click(window->Command1);
    QCOMPARE(main->Command28->text(), QString());
    QCOMPARE(file.record(37), unitBytes("", "", ""));
    // The emptied button stays enabled until its group is selected, then becomes disabled like any
    // selected group's button.
    QVERIFY(main->Command28->isEnabled());
    clickGroup(*main, 3);
    QCOMPARE(main->groupNumber(), 3);
    QVERIFY(!main->Command28->isEnabled());
}

void TestCustomToolBar::cancelRestores()
{
    TestDataFile file;
    auto main = shownMainWindow(file);
    QVERIFY(main);
    const QByteArray before = file.bytes();
    CustomToolBar* window = openRenaming(*main);
    QVERIFY(window);
    QVERIFY(typeInto(window->Text2, QStringLiteral("Two")));
    QVERIFY(typeInto(window->Text6, QStringLiteral("Six")));
    QCOMPARE(main->Command27->text(), QStringLiteral("Two"));
    QCOMPARE(main->Command30->text(), QStringLiteral("Six"));
    QPointer<CustomToolBar> guard = window;
    click(window->Command2);
    QTRY_VERIFY(!guard);
    // Cancel puts all eight default captions back and leaves the file byte for byte as it was.
    QCOMPARE(groupCaptions(*main), kDefaultCaptions);
    QCOMPARE(file.bytes(), before);
}

void TestCustomToolBar::closeBoxNeitherStoresNorRestores()
{
    TestDataFile file;
    auto main = shownMainWindow(file);
    QVERIFY(main);
    const QByteArray before = file.bytes();
    CustomToolBar* window = openRenaming(*main);
    QVERIFY(window);
    QVERIFY(typeInto(window->Text2, QStringLiteral("Two")));
    QPointer<CustomToolBar> guard = window;
    // Closing the window this way keeps the typed caption on the button but writes nothing.
    window->close();
    QTRY_VERIFY(!guard);
    QCOMPARE(main->Command27->text(), QStringLiteral("Two"));
    QCOMPARE(file.bytes(), before);

    // Opened again, it starts from the captions the buttons bear now.
    click(main->converterSheet()->Command8);
    window = qobject_cast<CustomToolBar*>(main->toolWindow(Tool::GroupRenaming));
    QVERIFY(window);
    QCOMPARE(window->Text2->text(), QStringLiteral("Two"));
    // Cancel now restores the captions as they were at this reopening, which still include "Two".
    click(window->Command2);
    QCOMPARE(main->Command27->text(), QStringLiteral("Two"));
}

void TestCustomToolBar::enterMovesToTheNextBox()
{
    TestDataFile file;
    auto main = shownMainWindow(file);
    QVERIFY(main);
    CustomToolBar* window = openRenaming(*main);
    QVERIFY(window);
    QTest::mouseClick(window->Text4, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), window->Text4);
    // A real Return key moves focus from Text4 to Text5 without closing the window or altering the
    // group 4 caption.
    QVERIFY(realKeyClick(Qt::Key_Return));
    QCOMPARE(QApplication::focusWidget(), window->Text5);
    QVERIFY(window->isVisible());
    QCOMPARE(main->Command29->text(), QStringLiteral("Custom 2"));
}

QTEST_MAIN(TestCustomToolBar)
#include "tst_customtoolbar.moc"
