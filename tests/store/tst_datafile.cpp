/*
 * Tests the DataFile store against a TestDataFile fixture: which header magics open, which
 * statuses opening a missing or unopenable path gives, and how record fields are cut, padded,
 * encoded and laid out in bytes. Each test opens a DataFile on the fixture's path, writes or reads
 * records by number, closes it, and then inspects the raw bytes through the fixture. Records are
 * 60 bytes long and numbered from 1.
 */
#include "store/DataFile.h"
#include "support/TestDataFile.h"

#include <QFile>
#include <QTest>

using namespace crvn;

class TestDataFileStore : public QObject
{
    Q_OBJECT

private slots:
    void acceptsBothMagics_data()
    {
        QTest::addColumn<QString>("magic");
        QTest::addColumn<int>("status");
        QTest::newRow("old") << "CRVN9803" << int(DataFile::OpenStatus::Ok);
        QTest::newRow("new") << "CRVN2000" << int(DataFile::OpenStatus::Ok);
        // The magic is compared case-sensitively, so the lower-case spelling of an accepted magic
        // is rejected.
        QTest::newRow("lower case") << "crvn2000" << int(DataFile::OpenStatus::WrongMagic);
        QTest::newRow("blank") << "" << int(DataFile::OpenStatus::WrongMagic);
    }
    void acceptsBothMagics()
    {
        QFETCH(QString, magic);
        QFETCH(int, status);
        test::TestDataFile data;
        data.set(rec::kHeader, HeaderRecord{magic});
        const QByteArray before = data.bytes();
        DataFile file;
        QCOMPARE(int(file.open(data.path()).status), status);
        QCOMPARE(file.isOpen(), status == int(DataFile::OpenStatus::Ok));
        file.close();
        // Opening and closing must leave the file's bytes exactly as they were, even when the
        // magic is rejected.
        QCOMPARE(data.bytes(), before);
    }

    void missingFileIsNotCreated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Crvn.cvd"));
        DataFile file;
        // Open reports Missing instead of creating an empty data file at the path.
        QCOMPARE(file.open(path).status, DataFile::OpenStatus::Missing);
        QVERIFY(!QFile::exists(path));
    }

    void unopenableFileReportsTheSystemError()
    {
        QTemporaryDir dir;
        DataFile file;
        const auto result = file.open(dir.path()); // a directory cannot be opened as the file
        QCOMPARE(result.status, DataFile::OpenStatus::OpenFailed);
        QVERIFY(!result.errorText.isEmpty());
    }

    void textsAreCutPaddedAndKeptInCp1252()
    {
        test::TestDataFile data;
        DataFile file;
        QVERIFY(file.open(data.path()).status == DataFile::OpenStatus::Ok);
        const QString forty = QStringLiteral("0123456789012345678901234567890123456789");
        QVERIFY(file.write(100, UnitRecord{QStringLiteral("1"), forty, QStringLiteral("€ 5 µ")}));
        QVERIFY(file.write(101, UnitRecord{QStringLiteral("1"), QStringLiteral("Ω ≠ ü"), {}}));
        file.close();

        const QByteArray r = data.record(100);
        QCOMPARE(r.size(), kRecordSize);
        // The unit field "1" is padded with a space to 2 bytes, and the 40-character name is cut
        // to its first 36 bytes at offset 2.
        QCOMPARE(r.mid(0, 2), QByteArray("1 "));
        QCOMPARE(r.mid(2, 36), forty.left(36).toLatin1());
        // € and µ become the CP1252 bytes 0x80 and 0xB5, and the rest of the 22-byte value field
        // at offset 38 is spaces.
        QCOMPARE(r.mid(38, 22), QByteArray("\x80 5 \xB5").leftJustified(22, ' '));
        // Ω and ≠ have no CP1252 byte and become '?', while ü becomes 0xFC.
        QCOMPARE(data.record(101).mid(2, 5), QByteArray("? ? \xFC"));

        QVERIFY(file.open(data.path()).status == DataFile::OpenStatus::Ok);
        const auto back = file.readUnit(100);
        QVERIFY(back);
        QCOMPARE(back->name, forty.left(36));
        QCOMPARE(back->value.trimmed(), QStringLiteral("€ 5 µ"));
    }

    void placementIsLittleEndianAndKeepsItsTail()
    {
        test::TestDataFile data;
        DataFile file;
        QVERIFY(file.open(data.path()).status == DataFile::OpenStatus::Ok);
        WindowPlacementRecord p;
        p.left = -2;
        p.top = 0x1234;
        p.width = 9600;
        p.height = 32767;
        p.rest = QByteArray(52, '\x07');
        QVERIFY(file.write(rec::kPlacement, p));
        file.close();
        const QByteArray r = data.record(rec::kPlacement);
        // Each 16-bit field is little-endian: -2 gives fe ff, 0x1234 gives 34 12, 9600 (0x2580)
        // gives 80 25, and 32767 gives ff 7f.
        QCOMPARE(r.left(8), QByteArray::fromHex("feff34128025ff7f"));
        QCOMPARE(r.mid(8), QByteArray(52, '\x07'));
    }

    void shortFileReadsBlankAndExtendsWithBlanks()
    {
        test::TestDataFile data;
        {
            QFile f(data.path());
            QVERIFY(f.resize(60 * 30 + 7)); // record 31 is cut short
        }
        DataFile file;
        QVERIFY(file.open(data.path()).status == DataFile::OpenStatus::Ok);
        // Record 500 lies past the end of the file, yet reading it succeeds and yields a name of
        // spaces.
        const auto beyond = file.readUnit(500);
        QVERIFY(beyond);
        QCOMPARE(beyond->name, QString(36, QLatin1Char(' ')));
        QVERIFY(file.write(40, TextRecord{QStringLiteral("zone")}));
        QVERIFY(file.sync());
        file.close();
        const QByteArray image = data.bytes();
        // Writing record 40 grows the file to exactly 40 records of 60 bytes, so record 40 starts
        // at byte 39 * 60.
        QCOMPARE(image.size(), 40 * 60);
        // The gap between the cut-off record and record 40 holds no zero byte, because it is
        // filled with blanks.
        QVERIFY(!image.mid(30 * 60 + 7, 9 * 60 - 7).contains('\0'));
        QCOMPARE(image.mid(39 * 60, 4), QByteArray("zone"));
    }

    void failedWritesChangeNothing()
    {
        test::TestDataFile data;
        const QByteArray before = data.bytes();
        DataFile file;
        QVERIFY(file.open(data.path()).status == DataFile::OpenStatus::Ok);
        file.setFailWritesForTesting(true);
        // With writes forced to fail, write returns false and the fixture's bytes stay as they
        // were before opening.
        QVERIFY(!file.write(28, ClockRecord{QStringLiteral("x"), {}, {}}));
        file.close();
        QCOMPARE(data.bytes(), before);
        QVERIFY(!file.write(28, ClockRecord{})); // closed
        // Raw reads also fail once the file is closed.
        QVERIFY(!file.readRaw(1));
    }
};

QTEST_GUILESS_MAIN(TestDataFileStore)
#include "tst_datafile.moc"
