// Saves as the store makes them: all or nothing through the rollback journal, texts stored as
// they were shown (composed, number digits in ASCII) or refused with the faulty fields named, a
// data file replaced by another program followed, a read-only file never written.

#include "store/DataFile.h"
#include "store/Journal.h"
#include "support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <unistd.h>

using namespace crvn;

namespace
{

RawRecord unitBytes(const QString& flag, const QString& name, const QString& value)
{
    return encode(UnitRecord{flag, name, value});
}

QString journalOf(const test::TestDataFile& data)
{
    return data.path() + QLatin1String(DataFile::kJournalSuffix);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The percentage table's records as one save would write them, tagged.
RecordChanges percentageSave(const QString& tag)
{
    RecordChanges changes;
    changes.put(rec::kPercentTitle, UnitRecord{{}, tag + QStringLiteral(" title"), {}});
    for (int row = 0; row < 24; ++row)
        changes.put(
            rec::kPercentFirstRow + row,
            UnitRecord{{}, QStringLiteral("%1 %2").arg(tag).arg(row), QString::number(row)});
    return changes;
}

} // namespace

class SavesTest : public QObject
{
    Q_OBJECT

private slots:
    void saveOfSeveralRecordsLeavesNoJournal();
    void cutSaveIsRolledBackAtOpening();
    void tornJournalIsThrownAway_data();
    void tornJournalIsThrownAway();
    void refusedWriteUndoesTheWholeSave();
    void textsAreStoredAsShown_data();
    void textsAreStoredAsShown();
    void unstorableCharactersAreNamedAndNothingIsWritten();
    void replacedFileIsFollowed();
    void readOnlyFileIsNeverWritten();
    void readerBesideTheWriter();
};

void SavesTest::saveOfSeveralRecordsLeavesNoJournal()
{
    test::TestDataFile data;
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const SaveResult result = file.save(percentageSave(QStringLiteral("A")));
    QCOMPARE(result.status, SaveResult::Status::Saved);
    QVERIFY(!result.fileReplaced);
    QVERIFY(!QFile::exists(journalOf(data)));
    QCOMPARE(data.record(rec::kPercentFirstRow + 23),
             QByteArray(unitBytes({}, "A 23", "23").data(), 60));
}

// A save killed after some of its records: the journal written before them puts the old bytes
// back, and a file that the save had grown gets its old length again.
void SavesTest::cutSaveIsRolledBackAtOpening()
{
    test::TestDataFile data;
    {
        QFile f(data.path());
        QVERIFY(f.resize(120 * kRecordSize)); // converter 2's block ends beyond it
    }
    const QByteArray before = data.bytes();
    Journal journal;
    journal.sizeBefore = before.size();
    for (int n = rec::kConverterTitle(2); n < rec::kConverterTitle(3); ++n) {
        RawRecord old = blankRecord();
        if (qint64(n) * kRecordSize <= before.size())
            std::copy_n(before.constData() + (n - 1) * kRecordSize, kRecordSize, old.begin());
        journal.oldRecords.emplace_back(n, old);
    }
    writeBytes(journalOf(data), encodeJournal(journal));
    // What the cut save had written: the first 30 records of the block, beyond the old end too.
    QByteArray cut = before;
    cut.resize(130 * kRecordSize, ' ');
    for (int n = rec::kConverterTitle(2); n < rec::kConverterTitle(2) + 30; ++n)
        cut.replace((n - 1) * kRecordSize, kRecordSize,
                    QByteArray(unitBytes("1", "new", "2").data(), kRecordSize));
    writeBytes(data.path(), cut);

    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    QCOMPARE(data.bytes(), before);
    QVERIFY(!QFile::exists(journalOf(data)));
}

void SavesTest::tornJournalIsThrownAway_data()
{
    QTest::addColumn<int>("cutAt");    // the journal's length, or -1 for whole
    QTest::addColumn<int>("flipByte"); // a byte changed, or -1
    QTest::newRow("empty") << 0 << -1;
    QTest::newRow("inside the head") << 10 << -1;
    QTest::newRow("inside a record") << 24 + 64 * 3 + 17 << -1;
    QTest::newRow("without its hash") << 24 + 64 * 25 << -1;
    QTest::newRow("a byte of an old record") << -1 << 24 + 64 * 7 + 30;
    QTest::newRow("a byte of the hash") << -1 << 24 + 64 * 25 + 3;
}

// A journal cut off while it was written belongs to a save that had not touched the data file
// yet: it is removed and the file is left as it is.
void SavesTest::tornJournalIsThrownAway()
{
    QFETCH(int, cutAt);
    QFETCH(int, flipByte);
    test::TestDataFile data;
    {
        DataFile file;
        QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
        QCOMPARE(file.save(percentageSave(QStringLiteral("kept"))).status,
                 SaveResult::Status::Saved);
    }
    const QByteArray saved = data.bytes();
    Journal journal;
    journal.sizeBefore = saved.size();
    for (int n = rec::kPercentTitle; n < rec::kPercentTitle + 25; ++n)
        journal.oldRecords.emplace_back(n, blankRecord());
    QByteArray bytes = encodeJournal(journal);
    QCOMPARE(bytes.size(), 24 + 64 * 25 + 32);
    if (cutAt >= 0)
        bytes.truncate(cutAt);
    if (flipByte >= 0)
        bytes[flipByte] = char(bytes[flipByte] ^ 0x01);
    writeBytes(journalOf(data), bytes);

    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    QCOMPARE(data.bytes(), saved);
    QVERIFY(!QFile::exists(journalOf(data)));
}

void SavesTest::refusedWriteUndoesTheWholeSave()
{
    test::TestDataFile data;
    const QByteArray before = data.bytes();
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    file.setFailWritesForTesting(true);
    const SaveResult result = file.save(percentageSave(QStringLiteral("B")));
    QCOMPARE(result.status, SaveResult::Status::Failed);
    QCOMPARE(result.reason, qt_error_string(EIO));
    QCOMPARE(data.bytes(), before);
    QVERIFY(!QFile::exists(journalOf(data)));
}

void SavesTest::textsAreStoredAsShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("storedName");
    QTest::addColumn<QByteArray>("storedValue");
    QTest::newRow("decomposed accents")
        << QStringLiteral("Cafe\u0301 cre\u0300me") << QStringLiteral("1")
        << QByteArray("Caf\xE9 cr\xE8me") << QByteArray("1");
    QTest::newRow("Arabic digits") << QStringLiteral("ratl") << QStringLiteral("\u0661\u0660\u0660")
                                   << QByteArray("ratl") << QByteArray("100");
    QTest::newRow("Persian digits")
        << QStringLiteral("birthday")
        << QStringLiteral("\u06F1\u06F9\u06F8\u06F0/\u06F0\u06F5/\u06F2\u06F6")
        << QByteArray("birthday") << QByteArray("1980/05/26");
    QTest::newRow("Devanagari digits, decimal comma")
        << QStringLiteral("x") << QStringLiteral("\u0967,\u096B") << QByteArray("x")
        << QByteArray("1,5");
    QTest::newRow("digits in a name stay")
        << QStringLiteral("\u0661 ratl") << QStringLiteral("1") << QByteArray() << QByteArray("1");
}

// Names are stored composed; numbers also with ASCII digits, so that they read back on every
// desktop. Digits in a name are words and stay as they are (the name below cannot be stored).
void SavesTest::textsAreStoredAsShown()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QByteArray, storedName);
    QFETCH(QByteArray, storedValue);
    test::TestDataFile data;
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    RecordChanges changes;
    changes.put(rec::kConverterUnit(5, 0), UnitRecord{QStringLiteral("1"), name, value});
    changes.put(rec::kPersonalClock, ClockRecord{name, value, value});
    QCOMPARE(changes.faults().empty(), !storedName.isEmpty());
    if (storedName.isEmpty())
        return;
    QCOMPARE(file.save(changes).status, SaveResult::Status::Saved);
    const QByteArray unit = data.record(rec::kConverterUnit(5, 0));
    QCOMPARE(unit.mid(2, 36).trimmed(), storedName);
    QCOMPARE(unit.mid(38).trimmed(), storedValue);
    const QByteArray clock = data.record(rec::kPersonalClock);
    QCOMPARE(clock.mid(0, 30).trimmed(), storedName);
    QCOMPARE(clock.mid(30, 15).trimmed(), storedValue);
    QCOMPARE(clock.mid(45, 15).trimmed(), storedValue);
}

void SavesTest::unstorableCharactersAreNamedAndNothingIsWritten()
{
    test::TestDataFile data;
    const QByteArray before = data.bytes();
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    RecordChanges changes;
    changes.put(rec::kConverterTitle(7),
                UnitRecord{QStringLiteral("1"), QStringLiteral("长度"), QStringLiteral("Default")});
    changes.put(
        rec::kConverterUnit(7, 2),
        UnitRecord{QStringLiteral("1"), QStringLiteral("Tea \U0001F375 cup"), QStringLiteral("2")});
    changes.put(rec::kConverterUnit(7, 3),
                UnitRecord{QStringLiteral("1"), QStringLiteral("€ and Ω"), QStringLiteral("3")});
    const auto& faults = changes.faults();
    QCOMPARE(faults.size(), std::size_t(3));
    QCOMPARE(faults[0].field, QStringLiteral("Title"));
    QCOMPARE(faults[0].characters, QStringLiteral("长度"));
    QCOMPARE(faults[1].field, QStringLiteral("Unit 3 name"));
    QCOMPARE(faults[1].characters, QStringLiteral("\U0001F375"));
    QCOMPARE(faults[2].field, QStringLiteral("Unit 4 name"));
    QCOMPARE(faults[2].characters, QStringLiteral("Ω")); // the euro sign is in the code page

    QCOMPARE(file.save(changes).status, SaveResult::Status::Unstorable);
    QCOMPARE(data.bytes(), before);
    // Confirmed: stored with "?" in their place.
    QCOMPARE(file.save(changes, true).status, SaveResult::Status::Saved);
    QCOMPARE(data.record(rec::kConverterUnit(7, 2)).mid(2, 36).trimmed(), QByteArray("Tea ? cup"));
    QCOMPARE(data.record(rec::kConverterTitle(7)).mid(2, 36).trimmed(), QByteArray("??"));
}

// A backup restore or a sync client puts a new file at the path by a rename: the next save goes
// into that file, not into the old one that no path leads to any more.
void SavesTest::replacedFileIsFollowed()
{
    test::TestDataFile data;
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const QString copy = data.path() + QStringLiteral(".restored");
    QVERIFY(QFile::copy(data.path(), copy));
    QVERIFY(::rename(QFile::encodeName(copy).constData(),
                     QFile::encodeName(data.path()).constData()) == 0);
    // While the program still writes, another copy of it could not take the new file.
    SaveResult result = file.save(percentageSave(QStringLiteral("C")));
    QCOMPARE(result.status, SaveResult::Status::Saved);
    QVERIFY(result.fileReplaced);
    QVERIFY(data.record(rec::kPercentTitle).contains("C title"));
    {
        DataFile other;
        QCOMPARE(other.open(data.path()).status, DataFile::OpenStatus::Locked);
    }
    // Said once: the next save finds the file it has open at the path.
    result = file.save(percentageSave(QStringLiteral("D")));
    QCOMPARE(result.status, SaveResult::Status::Saved);
    QVERIFY(!result.fileReplaced);
    QVERIFY(data.record(rec::kPercentTitle).contains("D title"));

    // A new file that is no data file is not written; the open one stays in use.
    writeBytes(copy, QByteArray(600, 'x'));
    QVERIFY(::rename(QFile::encodeName(copy).constData(),
                     QFile::encodeName(data.path()).constData()) == 0);
    result = file.save(percentageSave(QStringLiteral("E")));
    QCOMPARE(result.status, SaveResult::Status::Failed);
    QVERIFY(result.fileReplaced);
    QVERIFY(!result.reason.isEmpty());
    QCOMPARE(data.bytes(), QByteArray(600, 'x'));
    QVERIFY(file.readUnit(rec::kPercentTitle)->name.contains(QStringLiteral("D title")));
}

void SavesTest::readOnlyFileIsNeverWritten()
{
    const QByteArray image = test::TestDataFile().bytes();
    test::ReadOnlyDataFile copy(image);
    if (copy.path().isEmpty())
        QSKIP("no read-only file can be made here");
    DataFile file;
    QCOMPARE(file.open(copy.path()).status, DataFile::OpenStatus::Ok);
    QVERIFY(file.isReadOnly());
    QCOMPARE(file.readOnlyReason(), copy.reason());
    QVERIFY(file.readUnit(rec::kGroupCaption(1)));

    SaveResult result = file.save(percentageSave(QStringLiteral("F")));
    QCOMPARE(result.status, SaveResult::Status::ReadOnly);
    QCOMPARE(result.reason, copy.reason());
    // A save that changes nothing has nothing to refuse.
    RecordChanges same;
    same.putRaw(rec::kGroupCaption(1), *file.readRaw(rec::kGroupCaption(1)));
    QCOMPARE(file.save(same).status, SaveResult::Status::Saved);
    file.close();
    QCOMPARE(copy.bytes(), image);
}

// A reader (the command line) opens the file while the program holds it: it takes no lock, leaves
// the writer's journal alone and writes nothing. The writer's revision counts its writes.
void SavesTest::readerBesideTheWriter()
{
    test::TestDataFile data;
    DataFile writer;
    QCOMPARE(writer.open(data.path()).status, DataFile::OpenStatus::Ok);
    const quint64 before = writer.revision();
    QCOMPARE(writer.save(percentageSave(QStringLiteral("A"))).status, SaveResult::Status::Saved);
    QVERIFY(writer.revision() > before);

    Journal journal;
    journal.sizeBefore = data.bytes().size();
    journal.oldRecords.emplace_back(rec::kPercentTitle, blankRecord());
    writeBytes(journalOf(data), encodeJournal(journal));
    const QByteArray bytes = data.bytes();

    DataFile reader;
    QCOMPARE(reader.openNativeForReading(QFile::encodeName(data.path())).status,
             DataFile::OpenStatus::Ok);
    QVERIFY(reader.isReadOnly());
    QVERIFY(reader.readUnit(rec::kPercentTitle)->name.contains(QStringLiteral("A title")));
    QCOMPARE(reader.save(percentageSave(QStringLiteral("B"))).status, SaveResult::Status::ReadOnly);
    QVERIFY(!reader.writeRaw(rec::kPercentTitle, blankRecord()));
    QCOMPARE(data.bytes(), bytes);
    QVERIFY(QFile::exists(journalOf(data)));

    // With nobody holding the file, the reader sees it as the cut-off save had left it before.
    reader.close();
    writer.close();
    QCOMPARE(reader.openNativeForReading(QFile::encodeName(data.path())).status,
             DataFile::OpenStatus::Ok);
    QVERIFY(reader.readUnit(rec::kPercentTitle)->name.trimmed().isEmpty());
    QVERIFY(!QFile::exists(journalOf(data)));
}

QTEST_GUILESS_MAIN(SavesTest)
#include "tst_saves.moc"
