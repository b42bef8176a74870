// Whatever the data file holds behind a valid magic: every converter and every window opens on
// it without a crash or a message, and a run that saves nothing changes record 27 only, beside
// what the clocks left open store as the program closes.

#include "IntegritySupport.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::integrity;

class HostileFileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void everyWindowOpensOnAnyContents_data();
    void everyWindowOpensOnAnyContents();
};

void HostileFileTest::everyWindowOpensOnAnyContents_data()
{
    QTest::addColumn<QByteArray>("fill");
    QTest::addColumn<qint64>("size");
    QByteArray random(kFullFileSize, '\0');
    QRandomGenerator generator(2002);
    for (char& c : random)
        c = char(generator.bounded(256));
    QByteArray digits(kFullFileSize, '9');
    for (qint64 i = 0; i < digits.size(); i += 7)
        digits[i] = 'e';
    QTest::newRow("random bytes") << random << kFullFileSize;
    QTest::newRow("all 0xFF") << QByteArray(kFullFileSize, '\xff') << kFullFileSize;
    QTest::newRow("all NUL") << QByteArray(kFullFileSize, '\0') << kFullFileSize;
    QTest::newRow("digits and exponents") << digits << kFullFileSize;
    QTest::newRow("magic only") << QByteArray(8, ' ') << qint64(8);
    QTest::newRow("ends inside converter 7") << random << qint64(50 * 7 * kRecordSize + 333);
}

void HostileFileTest::everyWindowOpensOnAnyContents()
{
    QFETCH(QByteArray, fill);
    QFETCH(qint64, size);
    TestDataFile file;
    {
        QFile f(file.path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray image = fill.left(size);
        image.replace(0, 8, DataFile::kMagicNew);
        QCOMPARE(f.write(image), qint64(image.size()));
    }
    const QByteArray before = file.bytes();
    auto main = test::openMainWindow(file);
    QVERIFY(main);
    main->show();
    ModalWatch watch;
    for (int group = 1; group <= 8; ++group) {
        QTest::mouseClick(main->groupButton(group), Qt::LeftButton);
        for (int slot = 1; slot <= (group == 1 ? 12 : 21); ++slot) {
            QTest::mouseClick(main->slotButton(slot), Qt::LeftButton);
            if (GeneralConverter* sheet = main->converterSheet()) {
                sheet->Conversn[0]->setFocus();
                QTest::keyClicks(sheet->Conversn[0], QStringLiteral("12.5"));
                QTest::mouseClick(sheet->Command1, Qt::LeftButton); // configure
                QTest::mouseClick(sheet->Command5, Qt::LeftButton); // cancel
            }
        }
    }
    QTest::mouseClick(main->groupButton(1), Qt::LeftButton);
    for (Tool t : {Tool::Temperature, Tool::DbDbm, Tool::Percentage, Tool::Solution, Tool::Loan,
                   Tool::Constants, Tool::About, Tool::Readme, Tool::NewUnitHelp, Tool::FunClock,
                   Tool::WorldClock, Tool::GroupRenaming}) {
        QWidget* w = main->openTool(t);
        QVERIFY(w);
        if (auto* p = qobject_cast<Percentage1*>(w)) {
            p->w1[0]->setFocus();
            QTest::keyClicks(p->w1[0], QStringLiteral("3"));
        }
    }
    QVERIFY(main->close());
    QCOMPARE(watch.count(), 0);
    // A short file reads as if blanks followed its end, and grows with blanks when record 27
    // lies beyond it.
    const QByteArray after = file.bytes();
    QByteArray padded = before;
    if (padded.size() < after.size())
        padded.append(QByteArray(after.size() - padded.size(), ' '));
    QList<int> changed = changedRecords(padded, after);
    changed.removeIf([](int n) {
        return n == rec::kPersonalClock || n == rec::kCurrentZone ||
               (n >= rec::kZone(0) && n <= rec::kZone(2)) ||
               (n >= rec::kZone(3) && n <= rec::kZone(9));
    });
    QVERIFY(changed.isEmpty() || changed == QList<int>{rec::kPlacement});
    // The placement record's last 52 bytes go back as they were read.
    if (before.size() >= 27 * kRecordSize)
        QCOMPARE(file.record(rec::kPlacement).mid(8), before.mid(26 * kRecordSize + 8, 52));
}

QTEST_MAIN(HostileFileTest)
#include "tst_hostilefile.moc"
