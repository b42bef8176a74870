// Configuring a converter on the sheet: entering and leaving configure mode, Save, Clear,
// Cancel, the title shown on its slot button, and the records written.

#include "ConverterTestSupport.h"

#include "store/Records.h"

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::converter;

namespace
{

// writeFull stores this number as a converter number and clickSlot uses it as a slot number.
// Converter 9 is what slot 9 opens while group 1 is selected, which is the group the main window
// starts on.
constexpr int kFull = 9; // slot 9 of group 1

// Converter 9: 49 shown units "U i" with factor i + 1.
void writeFull(TestDataFile& file)
{
    // The third argument lands in the value field of the title record, the field Combo1 shows as
    // the decimal choice. titleRecord later reads this converter back as unitBytes("1", "Full",
    // "3").
    file.setConverterTitle(kFull, QStringLiteral("Full"), QStringLiteral("3"));
    // The loop fills all 49 rows, indexes 0 to 48. Unit i gets factor i + 1, so unit 5 is stored
    // as "U 5" with factor "6".
    for (int i = 0; i < 49; ++i)
        file.setUnit(kFull, i, QStringLiteral("1"), QStringLiteral("U %1").arg(i),
                     QString::number(i + 1));
}

// Converter 10: three units, the second hidden, the rest of the block blank.
void writeShort(TestDataFile& file)
{
    // The decimal choice "Default" is stored in the title record's value field. Clear leaves it
    // there, and a later Finish writes it back unchanged.
    file.setConverterTitle(10, QStringLiteral("Short"), QStringLiteral("Default"));
    // Unit 1 ("beta") has flag "0". In normal mode the sheet leaves it out, so its rows read
    // alpha, gamma, then a blank row.
    setUnits(file, 10, {{"1", "alpha", "1"}, {"0", "beta", "2"}, {"1", "gamma", "3"}});
}

// Converter 10 as writeShort has it, with every other unit stored as Save stores an empty row.
void writeShortWhole(TestDataFile& file)
{
    // Rows 3 to 48 are written exactly as Save writes an empty row: flag "0" with no name or
    // factor. A later Save therefore rewrites them with identical bytes, so changedRecords reports
    // only the unit that was really edited.
    writeShort(file);
    for (int i = 3; i < 49; ++i)
        file.setUnit(10, i, QStringLiteral("0"), QString(), QString());
}

// Returns the raw stored bytes of one unit's record, ready to compare with unitBytes.
QByteArray unitRecord(const TestDataFile& file, int converter, int unit)
{
    return file.record(rec::kConverterUnit(converter, unit));
}

// The title record has the same flag, name and value layout as a unit record, so the tests compare
// it with unitBytes too.
QByteArray titleRecord(const TestDataFile& file, int converter)
{
    return file.record(rec::kConverterTitle(converter));
}

// Asserts the whole normal-mode state: the caption, the read-only boxes, the disabled
// configure-only buttons, and which of the three per-row widgets is shown in each of the 49 rows.
// It runs after Finish, Cancel and every change of converter.
void verifyNormalMode(const GeneralConverter& sheet)
{
    QVERIFY(!sheet.isConfigureMode());
    QCOMPARE(sheet.Command1->text(), QStringLiteral("Configure"));
    QVERIFY(sheet.UnitTitle->isReadOnly());
    // These four buttons are group renaming, Save, Clear and Cancel, as the tests below use them.
    // They are enabled only in configure mode.
    for (QPushButton* b : {sheet.Command8, sheet.Command2, sheet.Command6, sheet.Command5})
        QVERIFY(!b->isEnabled());
    for (int i = 0; i < 49; ++i) {
        QVERIFY(sheet.UnitName[i]->isReadOnly());
        QVERIFY(sheet.UnitFactor[i]->isReadOnly());
        // In normal mode each row shows only its value box (Conversn). The factor box and the
        // checkbox are hidden.
        QVERIFY(!sheet.UnitFactor[i]->isVisible());
        QVERIFY(sheet.Conversn[i]->isVisible());
        QVERIFY(!sheet.Check1[i]->isVisible());
    }
}

} // namespace

// Each slot builds its own TestDataFile and main window, so no state on file or screen carries
// from one slot to the next.
class TestConverterConfig : public QObject
{
    Q_OBJECT

private slots:
    // Some data rows switch the default locale to de_DE. QLocale::setDefault lasts for the whole
    // process, so it is reset before every slot.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void enteringShowsEveryUnitEditable();
    void uncheckingAUnitHidesItAfterFinishing();
    void typingAFactorChecksTheRow();
    void clearThenFinishStoresAnEmptyConverter();
    void saveThenCancel();
    void titleMirrorsOntoItsSlotButton_data();
    void titleMirrorsOntoItsSlotButton();
    void textsAreCutToTheirFields();
    void tabStopsFollowTheMode();
    void changeOfConverterEndsConfigureMode_data();
    void changeOfConverterEndsConfigureMode();
    void saveRefusesFactorsThatAreNoNumbers_data();
    void saveRefusesFactorsThatAreNoNumbers();
    void buttonOpensGroupRenaming();
    void failedWriteIsReportedAndKeepsTheEdits();
    void closingTheProgramAsksAboutUnsavedEdits_data();
    void closingTheProgramAsksAboutUnsavedEdits();
};

void TestConverterConfig::enteringShowsEveryUnitEditable()
{
    TestDataFile file;
    writeShort(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 10);
    GeneralConverter* sheet = main->converterSheet();
    // Hidden units take no row in normal mode, so gamma sits in row 1 right under alpha.
    QCOMPARE(rowNames(*sheet).mid(0, 3), QStringList({"alpha", "gamma", ""}));
    // The expected result, 2, is 6 typed for gamma divided by gamma's factor 3 and multiplied by
    // alpha's factor 1.
    QVERIFY(typeInto(sheet->Conversn[1], QStringLiteral("6"), Typing::AtClick));
    QCOMPARE(sheet->Conversn[0]->text(), QStringLiteral("2"));

    // Command1 toggles configure mode, and its caption changes with the mode.
    click(sheet->Command1);
    QVERIFY(sheet->isConfigureMode());
    QCOMPARE(sheet->Command1->text(), QStringLiteral("Finish Config."));
    QVERIFY(!sheet->UnitTitle->isReadOnly());
    for (QPushButton* b : {sheet->Command8, sheet->Command2, sheet->Command6, sheet->Command5})
        QVERIFY(b->isEnabled());
    // Configure mode lists every stored unit in stored order, hidden ones included. Gamma
    // therefore moves down from row 1 to row 2.
    QCOMPARE(rowNames(*sheet).mid(0, 4), QStringList({"alpha", "beta", "gamma", ""}));
    QCOMPARE(sheet->UnitFactor[1]->text(), QStringLiteral("2"));
    // Each checkbox mirrors its unit's stored flag. The empty row 3 starts unchecked.
    QVERIFY(sheet->Check1[0]->isChecked());
    QVERIFY(!sheet->Check1[1]->isChecked());
    QVERIFY(sheet->Check1[2]->isChecked());
    QVERIFY(!sheet->Check1[3]->isChecked());
    for (int i = 0; i < 49; ++i) {
        QVERIFY(!sheet->UnitName[i]->isReadOnly());
        QVERIFY(!sheet->UnitFactor[i]->isReadOnly());
        QVERIFY(sheet->UnitFactor[i]->isVisible());
        QVERIFY(!sheet->Conversn[i]->isVisible());
        QVERIFY(sheet->Check1[i]->isVisible());
    }
    // The value boxes keep their texts, hidden.
    QCOMPARE(sheet->Conversn[0]->text(), QStringLiteral("2"));
}

void TestConverterConfig::uncheckingAUnitHidesItAfterFinishing()
{
    TestDataFile file;
    writeFull(file);
    // The snapshot lets changedRecords list exactly which records Finish rewrote.
    const QByteArray before = file.bytes();
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, kFull);
    GeneralConverter* sheet = main->converterSheet();
    click(sheet->Command1);
    click(sheet->Check1[5]);
    QVERIFY(!sheet->Check1[5]->isChecked());
    click(sheet->Command1);

    verifyNormalMode(*sheet);
    // Only unit 5's record differs. The other 48 units and the title are rewritten, if at all,
    // with the same bytes.
    QCOMPARE(changedRecords(before, file.bytes()), QList<int>{rec::kConverterUnit(kFull, 5)});
    // Unchecking changes only the flag. The name and factor "6" (5 + 1) stay stored.
    QCOMPARE(unitRecord(file, kFull, 5), unitBytes("0", "U 5", "6"));
    QCOMPARE(titleRecord(file, kFull), unitBytes("1", "Full", "3"));

    // After finishing, the hidden U 5 takes no row, so every later unit moves up one. Row 5 shows
    // U 6 with factor 7, row 47 shows U 48, and row 48, the 49th row, is left empty because only
    // 48 units remain shown.
    QCOMPARE(sheet->UnitName[4]->text(), QStringLiteral("U 4"));
    QCOMPARE(sheet->UnitName[5]->text(), QStringLiteral("U 6"));
    QCOMPARE(sheet->UnitFactor[5]->text(), QStringLiteral("7"));
    QCOMPARE(sheet->UnitName[47]->text(), QStringLiteral("U 48"));
    QVERIFY(sheet->UnitName[48]->text().isEmpty());
    QVERIFY(sheet->UnitFactor[48]->text().isEmpty());
}

void TestConverterConfig::typingAFactorChecksTheRow()
{
    TestDataFile file;
    writeShort(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 10);
    GeneralConverter* sheet = main->converterSheet();
    click(sheet->Command1);

    // An empty row, and a hidden unit: both unchecked until they get a factor.
    QVERIFY(!sheet->Check1[3]->isChecked());
    // A name alone does not check the row. Only a factor typed into it does.
    QVERIFY(typeInto(sheet->UnitName[3], QStringLiteral("delta"), Typing::AtClick));
    QVERIFY(!sheet->Check1[3]->isChecked());
    QVERIFY(typeInto(sheet->UnitFactor[3], QStringLiteral("4"), Typing::AtClick));
    QVERIFY(sheet->Check1[3]->isChecked());
    QVERIFY(!sheet->Check1[1]->isChecked());
    // Beta is stored hidden, and a factor typed into it checks it as well. The click selects
    // beta's "2", so "5" replaces it.
    QVERIFY(typeInto(sheet->UnitFactor[1], QStringLiteral("5"), Typing::AtClick));
    QVERIFY(sheet->Check1[1]->isChecked());

    click(sheet->Command1);
    // Both rows checked by typing are stored with flag "1". Row 4 was never touched and stays an
    // empty hidden record.
    QCOMPARE(unitRecord(file, 10, 1), unitBytes("1", "beta", "5")); // the click selected "2"
    QCOMPARE(unitRecord(file, 10, 3), unitBytes("1", "delta", "4"));
    QCOMPARE(unitRecord(file, 10, 4), unitBytes("0", "", ""));
    // Beta is now shown, so the normal-mode rows list all four names in stored order.
    QCOMPARE(rowNames(*sheet).mid(0, 5), QStringList({"alpha", "beta", "gamma", "delta", ""}));
}

void TestConverterConfig::clearThenFinishStoresAnEmptyConverter()
{
    TestDataFile file;
    writeShort(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 10);
    GeneralConverter* sheet = main->converterSheet();
    // A value typed first fills the value boxes, so the loop at the end can show that finishing a
    // cleared converter empties them too.
    QVERIFY(typeInto(sheet->Conversn[0], QStringLiteral("1"), Typing::AtClick));
    click(sheet->Command1);
    // Clear empties the title, names, factors, checks and the slot caption at once, but writes
    // nothing. The file changes only at the next Finish.
    click(sheet->Command6);
    QVERIFY(sheet->UnitTitle->text().isEmpty());
    QVERIFY(main->slotButton(10)->text().isEmpty());
    for (int i = 0; i < 49; ++i) {
        QVERIFY(sheet->UnitName[i]->text().isEmpty());
        QVERIFY(sheet->UnitFactor[i]->text().isEmpty());
        QVERIFY(!sheet->Check1[i]->isChecked());
    }
    QCOMPARE(titleRecord(file, 10), unitBytes("1", "Short", "Default")); // nothing written yet

    click(sheet->Command1);
    // Clear leaves the decimal choice alone: the title record keeps flag "1" and "Default", and
    // only its name is empty.
    QCOMPARE(titleRecord(file, 10), unitBytes("1", "", "Default"));
    // Every one of the 49 units is stored as an empty hidden row, the same form writeShortWhole
    // uses.
    for (int i = 0; i < 49; ++i)
        QCOMPARE(unitRecord(file, 10, i), unitBytes("0", "", ""));
    for (int i = 0; i < 49; ++i) {
        QVERIFY(sheet->UnitName[i]->text().isEmpty());
        QVERIFY(sheet->UnitFactor[i]->text().isEmpty());
        QVERIFY(sheet->Conversn[i]->text().isEmpty());
    }
    QVERIFY(main->slotButton(10)->text().isEmpty());
}

void TestConverterConfig::saveThenCancel()
{
    TestDataFile file;
    writeShort(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 10);
    GeneralConverter* sheet = main->converterSheet();
    click(sheet->Command1);
    QVERIFY(typeInto(sheet->UnitName[0], QStringLiteral("first")));
    // This checks beta, which is stored hidden, so Save writes it with flag "1".
    click(sheet->Check1[1]);
    QVERIFY(typeInto(sheet->UnitTitle, QStringLiteral("Saved")));
    QVERIFY(typeInto(sheet->Combo1->lineEdit(), QStringLiteral("Sci 1")));

    // Save writes the records but stays in configure mode, so the factor boxes are still shown.
    click(sheet->Command2);
    QVERIFY(sheet->isConfigureMode());
    QVERIFY(sheet->UnitFactor[0]->isVisible());
    QCOMPARE(titleRecord(file, 10), unitBytes("1", "Saved", "Sci 1"));
    QCOMPARE(unitRecord(file, 10, 0), unitBytes("1", "first", "1"));
    QCOMPARE(unitRecord(file, 10, 1), unitBytes("1", "beta", "2"));
    QCOMPARE(unitRecord(file, 10, 2), unitBytes("1", "gamma", "3"));
    QCOMPARE(unitRecord(file, 10, 3), unitBytes("0", "", ""));
    // Cancel must leave the file exactly as this Save left it.
    const QByteArray saved = file.bytes();

    // Edits after the save, then Cancel: the units come back as saved, the title stays typed.
    QVERIFY(typeInto(sheet->UnitName[2], QStringLiteral("lost")));
    QVERIFY(typeInto(sheet->UnitTitle, QStringLiteral("Typed")));
    QVERIFY(typeInto(sheet->Combo1->lineEdit(), QStringLiteral("4")));
    // Cancel restores the units as last saved and writes nothing. The title and decimal choice
    // keep their typed texts, and the slot caption follows the title.
    click(sheet->Command5);
    verifyNormalMode(*sheet);
    QCOMPARE(file.bytes(), saved);
    QCOMPARE(rowNames(*sheet).mid(0, 4), QStringList({"first", "beta", "gamma", ""}));
    QCOMPARE(sheet->UnitTitle->text(), QStringLiteral("Typed"));
    QCOMPARE(main->slotButton(10)->text(), QStringLiteral("Typed"));
    QCOMPARE(sheet->Combo1->currentText(), QStringLiteral("4"));
    // In normal mode Cancel is disabled, and the focus must not stay on it.
    QVERIFY(QApplication::focusWidget() != sheet->Command5);

    // Reopening brings back what was stored.
    clickToolbar(*main, QStringLiteral("Time"));
    clickSlot(*main, 10);
    QCOMPARE(sheet->UnitTitle->text(), QStringLiteral("Saved"));
    QCOMPARE(main->slotButton(10)->text(), QStringLiteral("Saved"));
    QCOMPARE(sheet->Combo1->currentText(), QStringLiteral("Sci 1"));
}

void TestConverterConfig::titleMirrorsOntoItsSlotButton_data()
{
    QTest::addColumn<int>("openGroup");
    // Slot 0 means the converter is opened from the toolbar instead of a slot button.
    QTest::addColumn<int>("openSlot"); // 0: the toolbar's "Area", converter 1
    QTest::addColumn<int>("group");    // the group selected while typing
    // The caption that should follow the typing. 0 means no slot caption of the shown group may
    // change.
    QTest::addColumn<int>("mirrorSlot");

    QTest::newRow("group 1, converter 7") << 1 << 7 << 1 << 7;
    QTest::newRow("group 3, converter 42") << 3 << 9 << 3 << 9;
    QTest::newRow("group 8, converter 159") << 8 << 21 << 8 << 21;
    // Converter 1 opened from the toolbar has no button among group 3's slots, so every caption
    // must stay as it was.
    QTest::newRow("converter 1 from the toolbar in group 3") << 3 << 0 << 3 << 0;
    // The sheet's converter was opened in another group, so none of the buttons of the selected
    // group may take the typed title.
    QTest::newRow("converter 20 while group 1 is selected") << 2 << 8 << 1 << 0;
    QTest::newRow("converter 42 while group 4 is selected") << 3 << 9 << 4 << 0;
}

void TestConverterConfig::titleMirrorsOntoItsSlotButton()
{
    QFETCH(int, openGroup);
    QFETCH(int, openSlot);
    QFETCH(int, group);
    QFETCH(int, mirrorSlot);

    TestDataFile file;
    // Every converter gets a distinct title "C<n>", so any caption that changes wrongly shows up
    // in the comparison.
    for (int n = 1; n <= 159; ++n)
        file.setConverterTitle(n, QStringLiteral("C%1").arg(n));
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickGroup(*main, openGroup);
    if (openSlot)
        clickSlot(*main, openSlot);
    else
        clickToolbar(*main, QStringLiteral("Area"));
    GeneralConverter* sheet = main->converterSheet();
    // The group is switched after the converter is open, so the slot buttons shown belong to a
    // group that may not contain it.
    if (group != openGroup)
        clickGroup(*main, group);
    // The 21 captions of the shown group, snapshotted before typing. Each keystroke may change at
    // most the mirrored one.
    QStringList captions;
    for (int s = 1; s <= 21; ++s)
        captions.append(main->slotButton(s)->text());

    click(sheet->Command1);
    // Ctrl+A selects the stored title, so the first key typed replaces it.
    QTest::mouseClick(sheet->UnitTitle, Qt::LeftButton);
    QTest::keyClick(sheet->UnitTitle, Qt::Key_A, Qt::ControlModifier);
    QString typed;
    // The captions are checked after every keystroke: the mirrored caption reads "N", then "Ne",
    // then "New", while the other 20 stay put.
    for (const QChar c : QStringLiteral("New")) {
        QTest::keyClicks(sheet->UnitTitle, QString(c));
        typed += c;
        if (mirrorSlot)
            captions[mirrorSlot - 1] = typed;
        for (int s = 1; s <= 21; ++s)
            QCOMPARE(main->slotButton(s)->text(), captions[s - 1]);
    }
    QCOMPARE(sheet->UnitTitle->text(), QStringLiteral("New"));
}

void TestConverterConfig::textsAreCutToTheirFields()
{
    TestDataFile file;
    writeShort(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 10);
    GeneralConverter* sheet = main->converterSheet();
    click(sheet->Command1);
    // The name has 40 characters and the factor 31, both longer than their fields of 36 and 22
    // bytes.
    const QString name40 = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789WXYZ");
    const QString factor30 = QStringLiteral("1.23456789012345678901234567890");
    const QString title40 = QStringLiteral("Title of forty characters, much too long");
    QVERIFY(typeInto(sheet->UnitName[0], name40));
    QVERIFY(typeInto(sheet->UnitFactor[0], factor30));
    QVERIFY(typeInto(sheet->UnitTitle, title40));
    // This choice has 25 characters, so the 22-byte field keeps "A choice of 25 charact".
    QVERIFY(typeInto(sheet->Combo1->lineEdit(), QStringLiteral("A choice of 25 characters")));
    QCOMPARE(sheet->UnitName[0]->text(), name40); // the box holds the whole text
    click(sheet->Command1);

    const QByteArray unit = unitRecord(file, 10, 0);
    // Finish cuts each text to its field. In the record, the name takes 36 bytes from offset 2 and
    // the value 22 bytes from offset 38, as the mid calls below check.
    QCOMPARE(unit, unitBytes("1", name40.left(36), factor30.left(22)));
    QCOMPARE(unit.mid(2, 36), name40.left(36).toLatin1());
    QCOMPARE(unit.mid(38, 22), factor30.left(22).toLatin1());
    QCOMPARE(titleRecord(file, 10).mid(2, 36), title40.left(36).toLatin1());
    QCOMPARE(titleRecord(file, 10).mid(38, 22), QByteArray("A choice of 25 charact"));
    // After finishing, the box is reloaded from the record, so it shows the cut name and no longer
    // all 40 characters.
    QCOMPARE(sheet->UnitName[0]->text(), name40.left(36));
}

void TestConverterConfig::tabStopsFollowTheMode()
{
    TestDataFile file;
    writeShort(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 10);
    GeneralConverter* sheet = main->converterSheet();
    // A widget is a tab stop when its focus policy includes Qt::TabFocus.
    auto tabStop = [](const QWidget* w) { return bool(w->focusPolicy() & Qt::TabFocus); };

    // The second pass checks that a Finish restores the normal-mode tab stops and that entering
    // again sets the configure ones once more.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(!tabStop(sheet->UnitTitle));
        QVERIFY(!tabStop(sheet->UnitName[0]));
        QVERIFY(tabStop(sheet->Conversn[0]));

        click(sheet->Command1);
        QVERIFY(tabStop(sheet->UnitTitle));
        QVERIFY(tabStop(sheet->UnitName[0]));
        QVERIFY(tabStop(sheet->UnitFactor[48]));
        QVERIFY(!tabStop(sheet->Conversn[0]));

        // Enter in the title moves the focus on and adds no line.
        QVERIFY(typeInto(sheet->UnitTitle, QStringLiteral("X"), Typing::AtClick));
        // Return in the single-line title must move the focus on rather than insert a line break.
        QVERIFY(realKeyClick(Qt::Key_Return));
        QVERIFY(QApplication::focusWidget() != sheet->UnitTitle);
        QVERIFY(!sheet->UnitTitle->text().contains(QLatin1Char('\n')));
        // Enter in a name box goes to the factor box of the same row.
        QTest::mouseClick(sheet->UnitName[0], Qt::LeftButton);
        QVERIFY(realKeyClick(Qt::Key_Return));
        // Return in a name box moves to the factor box of the same row and selects its text,
        // alpha's "1", so the next key replaces it.
        QCOMPARE(QApplication::focusWidget(), sheet->UnitFactor[0]);
        QCOMPARE(sheet->UnitFactor[0]->selectedText(), QStringLiteral("1"));

        // Leave by "Finish Config." the first time, by "Cancel" the second.
        click(pass == 0 ? sheet->Command1 : sheet->Command5);
    }
}

void TestConverterConfig::changeOfConverterEndsConfigureMode_data()
{
    QTest::addColumn<QString>("route");
    // "none" makes no edit, so no question may appear. The other two type a name and answer the
    // question with that button.
    QTest::addColumn<QString>("edit");  // none, or the answer to the question: discard, save
    // The converter the sheet must show afterwards. A group click alone, or the toolbar's "Speed",
    // leaves converter 10 on the sheet.
    QTest::addColumn<int>("converter"); // open afterwards
    QTest::newRow("edits discarded, another slot") << "slot"
                                                   << "discard" << kFull;
    QTest::newRow("edits saved, another slot") << "slot"
                                               << "save" << kFull;
    QTest::newRow("no edits, another slot") << "slot"
                                            << "none" << kFull;
    QTest::newRow("edits discarded at a group button") << "group"
                                                       << "discard" << 10;
    QTest::newRow("no edits, a group button, then a slot") << "group, slot"
                                                           << "none" << kFull;
    QTest::newRow("edits discarded, the same converter from the toolbar") << "toolbar"
                                                                          << "discard" << 10;
    QTest::newRow("no edits, the same converter from the toolbar") << "toolbar"
                                                                   << "none" << 10;
}

// Configure mode belongs to the converter it was entered for: whichever way another converter (or
// the same one again) opens, and after Discard, the sheet is in normal mode, so that a number
// typed next goes into a value box and never replaces a factor.
void TestConverterConfig::changeOfConverterEndsConfigureMode()
{
    QFETCH(QString, route);
    QFETCH(QString, edit);
    QFETCH(int, converter);
    TestDataFile file;
    writeShort(file);
    writeFull(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 10);
    GeneralConverter* sheet = main->converterSheet();
    click(sheet->Command1);
    QVERIFY(sheet->isConfigureMode());
    // Typing a name gives the sheet unsaved edits, which makes the change of converter ask its
    // question.
    if (edit != QLatin1String("none"))
        QVERIFY(typeInto(sheet->UnitName[0], QStringLiteral("first")));
    const QByteArray before = file.bytes();
    {
        // The answer applies only inside this block. It answers every question shown there and
        // records their texts.
        MessageBoxAnswer answer(edit == QLatin1String("save") ? QMessageBox::Save
                                                              : QMessageBox::Discard);
        // The route string is read piece by piece. "group, slot" clicks group 2, then group 1,
        // then slot 9, while "slot" clicks slot 9 directly.
        if (route.startsWith(QLatin1String("group")))
            clickGroup(*main, 2);
        if (route == QLatin1String("group, slot"))
            clickGroup(*main, 1);
        if (route == QLatin1String("toolbar"))
            clickToolbar(*main, QStringLiteral("Speed")); // converter 10
        if (route.endsWith(QLatin1String("slot")))
            clickSlot(*main, kFull);
        // Exactly one question when there were edits, and none without them.
        QCOMPARE(answer.texts().size(), edit == QLatin1String("none") ? 0 : 1);
    }
    // The sheet widget is reused for the new converter, not replaced.
    QCOMPARE(main->converterSheet(), sheet);
    verifyNormalMode(*sheet);
    QCOMPARE(sheet->converterNumber(), converter);
    // Only the Save answer writes. With Discard or no edits the file must match the snapshot byte
    // for byte.
    if (edit == QLatin1String("save"))
        QCOMPARE(unitRecord(file, 10, 0), unitBytes("1", "first", "1"));
    else
        QCOMPARE(file.bytes(), before);

    // The next number typed goes into the value box the sheet offers, and converts.
    const QByteArray stored = file.bytes();
    // Keyboard focus is checked only once the main window is active.
    main->activateWindow();
    QTRY_VERIFY(main->isActiveWindow());
    // After a group click the group button keeps the focus, so the value box must be clicked
    // first.
    if (route == QLatin1String("group"))
        realClick(sheet->Conversn[0]); // a group button keeps the focus
    QTRY_COMPARE(QApplication::focusWidget(), sheet->Conversn[0]);
    // The 7 must land in the value box and convert into row 1. The factor box still reads "1", the
    // first unit's factor in both converters, and the file stays unchanged.
    QVERIFY(realKeyClicks(QStringLiteral("7")));
    QCOMPARE(sheet->Conversn[0]->text(), QStringLiteral("7"));
    QVERIFY(!sheet->Conversn[1]->text().isEmpty());
    QCOMPARE(sheet->UnitFactor[0]->text(), QStringLiteral("1"));
    QCOMPARE(file.bytes(), stored);
}

void TestConverterConfig::saveRefusesFactorsThatAreNoNumbers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("factor");
    // Each form is tried with both buttons, because both must refuse the same factors.
    QTest::addColumn<bool>("finish");  // "Finish Config." rather than "Save"
    QTest::addColumn<QString>("told"); // empty: saved
    // The second column is the reason the message gives. An empty reason means the factor is
    // stored, as "2.5" and the blank factor are.
    const char* forms[][2] = {
        {"0", "is not above 0"},
        {"0.000", "is not above 0"},
        {"-0", "is not above 0"},
        {"-2.5", "is not above 0"},
        {"abc", "is not a number"},
        {"2 cm", "is not a number"},
        {"inf", "is not a number"},
        {"-infinity", "is not a number"},
        {"nan", "is not a number"},
        {"1e400", "is too large"},
        {"2.5", ""},
        {"", ""},
    };
    // 2 locales × 12 forms × 2 buttons give 48 rows.
    for (const char* locale : {"en_US", "de_DE"}) {
        for (const auto& form : forms) {
            for (const bool finish : {false, true}) {
                QTest::addRow("%s \"%s\" %s", locale, form[0], finish ? "Finish" : "Save")
                    << QString::fromLatin1(locale) << QString::fromLatin1(form[0]) << finish
                    << QString::fromLatin1(form[1]);
            }
        }
    }
}

// Save and "Finish Config." store no factor that no conversion can use: the message names the
// unit, its box is marked, nothing is written and configure mode stays; a blank factor is stored
// as a unit without a value.
void TestConverterConfig::saveRefusesFactorsThatAreNoNumbers()
{
    QFETCH(QString, locale);
    QFETCH(QString, factor);
    QFETCH(bool, finish);
    QFETCH(QString, told);
    // init puts back en_US before the next slot.
    QLocale::setDefault(QLocale(locale));
    TestDataFile file;
    // The whole block is stored as Save would write it, so only unit 2's record can differ
    // afterwards.
    writeShortWhole(file);
    const QByteArray before = file.bytes();
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 10);
    GeneralConverter* sheet = main->converterSheet();
    click(sheet->Command1);
    // In configure mode row 2 holds gamma, stored with factor "3".
    QVERIFY(typeInto(sheet->UnitFactor[2], factor));
    QCOMPARE(sheet->UnitFactor[2]->text(), factor);
    QString text;
    // The next modal's text is captured and the modal closed only when a refusal is expected.
    // Otherwise text stays empty, which proves no message appeared.
    if (!told.isEmpty())
        test::closeNextModal(&text);
    click(finish ? sheet->Command1 : sheet->Command2);

    if (told.isEmpty()) {
        QVERIFY(text.isEmpty());
        QCOMPARE(changedRecords(before, file.bytes()), QList<int>{rec::kConverterUnit(10, 2)});
        QCOMPARE(unitRecord(file, 10, 2), unitBytes("1", "gamma", factor));
        return;
    }
    // The message names the unit and quotes the factor, followed by the reason, and says nothing
    // was saved.
    QVERIFY2(text.contains(QStringLiteral("gamma: \"%1\" %2").arg(factor, told)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Nothing was saved")), qPrintable(text));
    QCOMPARE(file.bytes(), before);
    QVERIFY(sheet->isConfigureMode());
    QCOMPARE(sheet->UnitFactor[2]->text(), factor);
    // The bad box is marked three ways: a tool tip, an accessible description and a style sheet.
    QCOMPARE(sheet->UnitFactor[2]->toolTip(), QStringLiteral("Not a number above 0: ") + factor);
    QCOMPARE(sheet->UnitFactor[2]->accessibleDescription(),
             QStringLiteral("Not a number above 0: ") + factor);
    QVERIFY(!sheet->UnitFactor[2]->styleSheet().isEmpty());
    main->activateWindow();
    QTRY_VERIFY(main->isActiveWindow());
    // After the refusal the focus goes to the box that was refused.
    QTRY_COMPARE(QApplication::focusWidget(), sheet->UnitFactor[2]);
    // Row 0's factor is valid, so it carries no mark.
    QVERIFY(sheet->UnitFactor[0]->toolTip().isEmpty());

    // A number above 0 typed over it lifts the mark, and the next try stores it.
    QVERIFY(typeInto(sheet->UnitFactor[2], QStringLiteral("3")));
    QVERIFY(sheet->UnitFactor[2]->toolTip().isEmpty());
    QVERIFY(sheet->UnitFactor[2]->styleSheet().isEmpty());
    // Renaming the unit as well shows that the next try writes the current edits.
    QVERIFY(typeInto(sheet->UnitName[2], QStringLiteral("gamma 3")));
    click(finish ? sheet->Command1 : sheet->Command2);
    // Finish leaves configure mode once it succeeds. Save stays in it.
    QCOMPARE(sheet->isConfigureMode(), !finish);
    QCOMPARE(changedRecords(before, file.bytes()), QList<int>{rec::kConverterUnit(10, 2)});
    QCOMPARE(unitRecord(file, 10, 2), unitBytes("1", "gamma 3", "3"));
}

void TestConverterConfig::buttonOpensGroupRenaming()
{
    TestDataFile file;
    writeShort(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 10);
    GeneralConverter* sheet = main->converterSheet();
    click(sheet->Command1);
    click(sheet->Command8);
    // Command8 opens the group-renaming tool window, shown with its own title.
    QWidget* renaming = main->toolWindow(Tool::GroupRenaming);
    QVERIFY(renaming);
    QVERIFY(renaming->isVisible());
    QCOMPARE(renaming->windowTitle(), QStringLiteral("Setup Group Button"));
}

void TestConverterConfig::failedWriteIsReportedAndKeepsTheEdits()
{
    TestDataFile file;
    writeShort(file);
    const QByteArray before = file.bytes();
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 10);
    GeneralConverter* sheet = main->converterSheet();
    click(sheet->Command1);
    click(sheet->Check1[0]);
    // While writes fail, the store reports the system error text for EIO, which the message must
    // contain.
    test::failWrites(true);
    QString text;
    test::closeNextModal(&text);
    // The first Finish runs while writes fail, so the edits must survive for the second Finish.
    click(sheet->Command1);
    test::failWrites(false);

    // Told once, nothing written, and the edits stay in configure mode for another try.
    QVERIFY2(text.contains(qt_error_string(EIO)), qPrintable(text));
    QCOMPARE(file.bytes(), before);
    QCOMPARE(sheet->Command1->text(), QStringLiteral("Finish Config."));
    // The unchecked alpha is still unchecked after the failure.
    QVERIFY(!sheet->Check1[0]->isChecked());
    click(sheet->Command1);
    verifyNormalMode(*sheet);
    QVERIFY(file.bytes() != before);
    // Alpha is now hidden too and beta was already hidden, so gamma is the only row shown.
    QCOMPARE(rowNames(*sheet).mid(0, 3), QStringList({"gamma", "", ""}));
}

void TestConverterConfig::closingTheProgramAsksAboutUnsavedEdits_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("slot");     // 10: "Short", every record stored
    QTest::addColumn<QString>("edit"); // what the user does before closing the main window
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // the button clicked in the question
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QList<int>>("changed");
    // Every closing row that does close includes kPlacement, and the Cancel row writes nothing.
    // The converter's record, when there is one, comes after it in each list.
    QTest::addColumn<QByteArray>("written"); // the converter's record that changed, if any

    const int save = QMessageBox::Save;
    const int discard = QMessageBox::Discard;
    const int cancel = QMessageBox::Cancel;
    const QString shortQuestion = QStringLiteral("Save changes to the converter \"Short\"?");
    const int placement = rec::kPlacement;
    const int unit0 = rec::kConverterUnit(10, 0);
    const int unit2 = rec::kConverterUnit(10, 2);
    const int title = rec::kConverterTitle(10);

    QTest::newRow("en_US: name edited, Save")
        << "en_US" << 10 << "name"
        << "first" << save << shortQuestion << true << QList<int>({placement, unit0})
        << unitBytes("1", "first", "1");
    QTest::newRow("en_US: name edited, Discard")
        << "en_US" << 10 << "name"
        << "first" << discard << shortQuestion << true << QList<int>({placement}) << QByteArray();
    QTest::newRow("en_US: name edited, Cancel")
        << "en_US" << 10 << "name"
        << "first" << cancel << shortQuestion << false << QList<int>() << QByteArray();
    QTest::newRow("en_US: title edited, Save")
        << "en_US" << 10 << "title"
        << "Brine" << save << QStringLiteral("Save changes to the converter \"Brine\"?") << true
        << QList<int>({placement, title}) << unitBytes("1", "Brine", "Default");
    QTest::newRow("en_US: unit hidden, Save")
        << "en_US" << 10 << "hide"
        << "" << save << shortQuestion << true << QList<int>({placement, unit2})
        << unitBytes("0", "gamma", "3");
    // After Save there are no unsaved edits, so closing asks nothing and the Discard answer goes
    // unused.
    QTest::newRow("en_US: edits saved before closing")
        << "en_US" << 10 << "saved"
        << "first" << discard << QString() << true << QList<int>({placement, unit0})
        << unitBytes("1", "first", "1");
    // The failed Save leaves the edits unsaved, so closing still asks, and answering Save writes
    // them.
    QTest::newRow("en_US: a Save that could not write, Save")
        << "en_US" << 10 << "save failed"
        << "first" << save << shortQuestion << true << QList<int>({placement, unit0})
        << unitBytes("1", "first", "1");
    // Values typed in normal mode are no configuration edits, so closing asks nothing.
    QTest::newRow("en_US: values typed in normal mode")
        << "en_US" << 10 << "normal"
        << "5" << save << QString() << true << QList<int>({placement}) << QByteArray();
    QTest::newRow("de_DE: factor edited, Save")
        << "de_DE" << 10 << "factor"
        << "2,5" << save << shortQuestion << true << QList<int>({placement, unit2})
        << unitBytes("1", "gamma", "2,5");
    // The decimal choice lives in the title record's value field, so only the title record changes
    // besides the placement.
    QTest::newRow("de_DE: decimal choice edited, Save")
        << "de_DE" << 10 << "decimal"
        << "Sci 2" << save << shortQuestion << true << QList<int>({placement, title})
        << unitBytes("1", "Short", "Sci 2");
}

void TestConverterConfig::closingTheProgramAsksAboutUnsavedEdits()
{
    QFETCH(QString, locale);
    QFETCH(int, slot);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, closes);
    QFETCH(QList<int>, changed);
    QFETCH(QByteArray, written);
    QLocale::setDefault(QLocale(locale));
    TestDataFile file;
    writeShortWhole(file);
    const QByteArray before = file.bytes();
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, slot);
    GeneralConverter* sheet = main->converterSheet();
    // Only the "normal" row stays in normal mode. Every other row enters configure mode before its
    // edit.
    if (edit == QLatin1String("normal"))
        QVERIFY(typeInto(sheet->Conversn[0], typed, Typing::AtClick));
    else
        click(sheet->Command1);
    // startsWith("save") also matches "saved" and "save failed". Both of those type the name
    // before their Save.
    if (edit == QLatin1String("name") || edit.startsWith(QLatin1String("save")))
        QVERIFY(typeInto(sheet->UnitName[0], typed));
    if (edit == QLatin1String("saved"))
        click(sheet->Command2);
    if (edit == QLatin1String("save failed")) {
        test::failWrites(true);
        // Called with no pointer, it only dismisses the error message of the failed write.
        test::closeNextModal(); // the refused write's message
        click(sheet->Command2);
        test::failWrites(false);
    }
    if (edit == QLatin1String("title"))
        QVERIFY(typeInto(sheet->UnitTitle, typed));
    if (edit == QLatin1String("factor"))
        QVERIFY(typeInto(sheet->UnitFactor[2], typed));
    if (edit == QLatin1String("decimal"))
        QVERIFY(typeInto(sheet->Combo1->lineEdit(), typed));
    if (edit == QLatin1String("hide"))
        click(sheet->Check1[2]);

    bool closed = false;
    QStringList asked;
    QStringList titles;
    {
        MessageBoxAnswer reply{QMessageBox::StandardButton(answer)};
        // close() returns false when the question is answered with Cancel.
        closed = main->close();
        asked = reply.texts();
        titles = reply.titles();
    }
    QCOMPARE(asked, question.isEmpty() ? QStringList() : QStringList({question}));
    if (!question.isEmpty())
        QCOMPARE(titles, QStringList({QStringLiteral("Corvane 2002")}));
    QCOMPARE(closed, closes);
    QCOMPARE(changedRecords(before, file.bytes()), changed);
    // The converter's record is the last entry of each list of changed records.
    if (!written.isEmpty())
        QCOMPARE(file.record(changed.last()), written);
    if (closes)
        return;

    // Cancel: the program stays open with the edits as they were, and asks again next time.
    QVERIFY(main->isVisible());
    QVERIFY(sheet->isConfigureMode());
    QCOMPARE(sheet->UnitName[0]->text(), typed);
    MessageBoxAnswer discard(QMessageBox::Discard);
    QVERIFY(main->close());
    QCOMPARE(discard.texts(), QStringList({question}));
    QCOMPARE(changedRecords(before, file.bytes()), QList<int>({rec::kPlacement}));
}

QTEST_MAIN(TestConverterConfig)
#include "tst_converterconfig.moc"
