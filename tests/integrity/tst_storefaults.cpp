// Faults of the data file while the program runs, made on the real file system: every write
// refused, the file made read-only, a full disk, the file truncated or deleted. The program
// keeps working, says once per action when the system refused a save, and the records it did
// not write keep their bytes.

#include "IntegritySupport.h"
#include "app/Application.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::integrity;

namespace
{

// The records of converter 2's block, group captions, percentage rows, clocks and placement:
// what runEveryWritingAction and the main window's closing may write.
bool writtenByActions(int n)
{
    return (n >= 2 && n <= 28) || (n >= 31 && n <= 49) || (n >= 101 && n <= 150);
}

} // namespace

class StoreFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanup() { test::failWrites(false); }
    void refusedWritesChangeNothing();
    void readOnlyAfterStartKeepsSaving();
    void truncatedWhileRunning_data();
    void truncatedWhileRunning();
    void deletedWhileRunning();
    void replacedWhileRunning();
    void readOnlyFileOpensForReading();
    void fullDisk();
};

// A refused save writes nothing and says so, once per action.
void StoreFaultsTest::refusedWritesChangeNothing()
{
    TestDataFile file;
    const QByteArray before = file.bytes();
    auto main = test::openMainWindow(file);
    QVERIFY(main);
    main->show();
    ModalWatch watch;
    test::failWrites(true);
    runEveryWritingAction(*main, QStringLiteral("A"));
    QCOMPARE(file.bytes(), before);
    // Each action said so with the system's text: the converter's saves, the renaming, the
    // percentage table and both clocks.
    QVERIFY(watch.count() >= 5);
    for (const QString& text : watch.texts())
        QVERIFY2(text.contains(qt_error_string(EIO)), qPrintable(text));
    const int told = watch.count();

    // The program goes on working: once writes succeed again, the next save lands.
    test::failWrites(false);
    runEveryWritingAction(*main, QStringLiteral("B"));
    QVERIFY(file.record(rec::kConverterTitle(2)).contains("B"));
    test::failWrites(true);
    const QByteArray saved = file.bytes();
    QVERIFY(main->close());
    QCOMPARE(file.bytes(), saved); // the placement write was refused too, without a word
    QCOMPARE(watch.count(), told);
}

void StoreFaultsTest::readOnlyAfterStartKeepsSaving()
{
    // The file stays open for writing from start-up on: taking the write permission away later
    // does not lose a save.
    TestDataFile file;
    const QByteArray before = file.bytes();
    auto main = test::openMainWindow(file);
    QVERIFY(main);
    main->show();
    ModalWatch watch;
    QVERIFY(
        QFile::setPermissions(file.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    runEveryWritingAction(*main, QStringLiteral("R"));
    const QByteArray after = file.bytes();
    QCOMPARE(after.size(), before.size());
    for (int n : changedRecords(before, after))
        QVERIFY2(writtenByActions(n), qPrintable(QString::number(n)));
    QVERIFY(file.record(rec::kConverterTitle(2)).contains("R"));
    QVERIFY(file.record(rec::kGroupCaption(3)).contains("R"));
    QVERIFY(main->close());
    QCOMPARE(watch.count(), 0);
}

void StoreFaultsTest::truncatedWhileRunning_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("empty") << qint64(0);
    QTest::newRow("inside the magic") << qint64(5);
    QTest::newRow("inside record 2") << qint64(61);
    QTest::newRow("before the group captions") << qint64(30 * kRecordSize);
    QTest::newRow("inside converter 2") << qint64(120 * kRecordSize + 17);
    QTest::newRow("after converter 2") << qint64(500 * kRecordSize);
}

void StoreFaultsTest::truncatedWhileRunning()
{
    QFETCH(qint64, size);
    TestDataFile file;
    file.setConverterTitle(2, QStringLiteral("Length"), QStringLiteral("Default"));
    file.setUnit(2, 0, QStringLiteral("1"), QStringLiteral("metre"), QStringLiteral("1"));
    auto main = test::openMainWindow(file);
    QVERIFY(main);
    main->show();
    ModalWatch watch;
    {
        QFile f(file.path());
        QVERIFY(f.resize(size));
    }
    const QByteArray kept = file.bytes();
    QCOMPARE(kept.size(), size);

    // Reading beyond the end, then every writing action: the file grows with blanks, the bytes
    // that were left keep their values where nothing was written.
    for (int slot = 1; slot <= 12; ++slot)
        QTest::mouseClick(main->slotButton(slot), Qt::LeftButton);
    runEveryWritingAction(*main, QStringLiteral("T"));
    QVERIFY(main->close());
    const QByteArray after = file.bytes();
    QVERIFY(after.size() >= qMin<qint64>(size, 150 * kRecordSize));
    QCOMPARE(after.size() % kRecordSize == 0 || after.size() == size, true);
    for (qint64 offset = 0; offset < kept.size(); offset += kRecordSize) {
        const int n = int(offset / kRecordSize) + 1;
        if (!writtenByActions(n))
            QCOMPARE(after.mid(offset, kept.size() - offset).left(kRecordSize),
                     kept.mid(offset, kRecordSize));
    }
    // Whatever grew in between the old end and the records written reads as blanks.
    for (qint64 offset = size; offset < after.size(); ++offset) {
        const int n = int(offset / kRecordSize) + 1;
        if (!writtenByActions(n) && after.at(offset) != ' ')
            QFAIL(
                qPrintable(QStringLiteral("byte %1 of record %2 is not blank").arg(offset).arg(n)));
    }
    QVERIFY(after.mid((rec::kConverterTitle(2) - 1) * kRecordSize, kRecordSize).contains("T"));
    QCOMPARE(watch.count(), 0);
}

void StoreFaultsTest::deletedWhileRunning()
{
    TestDataFile file;
    auto main = test::openMainWindow(file);
    QVERIFY(main);
    main->show();
    ModalWatch watch;
    QVERIFY(QFile::remove(file.path()));
    for (int slot = 1; slot <= 12; ++slot)
        QTest::mouseClick(main->slotButton(slot), Qt::LeftButton);
    runEveryWritingAction(*main, QStringLiteral("D"));
    QVERIFY(main->close());
    // The file is not opened again, so no stray file appears at its path.
    QVERIFY(!QFile::exists(file.path()));
    QCOMPARE(watch.count(), 0);
}

// A backup restore or a sync client puts a new file at the path by a rename: the program tells
// once, and every save from then on goes into the new file; the old one gets nothing more.
void StoreFaultsTest::replacedWhileRunning()
{
    TestDataFile file;
    auto main = test::openMainWindow(file);
    QVERIFY(main);
    main->show();
    const QString old = file.path() + QStringLiteral(".old");
    // A second name for the file the program has open, to look into it after the rename.
    QVERIFY(::link(QFile::encodeName(file.path()).constData(),
                   QFile::encodeName(old).constData()) == 0);
    const QString restored = file.path() + QStringLiteral(".restored");
    QVERIFY(QFile::copy(file.path(), restored));
    QVERIFY(::rename(QFile::encodeName(restored).constData(),
                     QFile::encodeName(file.path()).constData()) == 0);
    QFile oldFile(old);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = oldFile.readAll();
    oldFile.close();

    ModalWatch watch;
    runEveryWritingAction(*main, QStringLiteral("N"));
    QCOMPARE(watch.count(), 1);
    QVERIFY2(watch.texts().first().contains(QStringLiteral("replaced")),
             qPrintable(watch.texts().first()));
    QVERIFY(file.record(rec::kConverterTitle(2)).contains("N"));
    QVERIFY(file.record(rec::kGroupCaption(3)).contains("N"));
    QVERIFY(file.record(rec::kPercentFirstRow).contains("N"));
    QVERIFY(file.record(rec::kPersonalClock).contains("N"));
    QVERIFY(file.record(rec::kZone(5)).contains("N"));
    QVERIFY(main->close());
    QCOMPARE(watch.count(), 1);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll(), oldBytes);
}

// A data file that may be read but not written (a system-wide install) opens, says once why
// nothing can be saved, and every writing action then says so; nothing is ever written.
void StoreFaultsTest::readOnlyFileOpensForReading()
{
    const QByteArray image = TestDataFile().bytes();
    ReadOnlyDataFile copy(image);
    if (copy.path().isEmpty())
        QSKIP("no read-only file can be made here");
    QString text;
    test::closeNextModal(&text);
    StartUp started = startUp(copy.path());
    QVERIFY(started.window);
    QCOMPARE(started.exitCode, 0);
    QVERIFY2(text.contains(QStringLiteral("may only be read")) && text.contains(copy.reason()),
             qPrintable(text));
    started.window->show();

    ModalWatch watch;
    runEveryWritingAction(*started.window, QStringLiteral("R"));
    QVERIFY(watch.count() >= 5);
    for (const QString& told : watch.texts())
        QVERIFY2(told.contains(QStringLiteral("cannot be saved")) && told.contains(copy.reason()),
                 qPrintable(told));
    const int told = watch.count();
    QVERIFY(started.window->close());
    QCOMPARE(watch.count(), told); // the placement is not worth a message at shutdown
    QCOMPARE(copy.bytes(), image);
}

void StoreFaultsTest::fullDisk()
{
    // A small file system of its own, filled to the last block: writes inside the file go on
    // (its blocks are already there), writes that would grow it fail.
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    const QByteArray where = QFile::encodeName(mountPoint.path());
    // Open to its owner alone, as the folder of a data file must be.
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        QSKIP("mounting a small file system is not permitted here");
    const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });

    // A file that ends after converter 1: converter 2's block lies beyond its end.
    TestDataFile source;
    const QByteArray image = source.bytes().left(100 * kRecordSize);
    const QString path = QDir(mountPoint.path()).filePath(QStringLiteral("Crvn.cvd"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(image), qint64(image.size()));
    }
    QFile filler(QDir(mountPoint.path()).filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray chunk(1024, 'x');
    while (filler.write(chunk) == chunk.size()) {
    }
    filler.close();

    auto file = std::make_unique<DataFile>();
    QCOMPARE(file->open(path).status, DataFile::OpenStatus::Ok);
    auto main = std::make_unique<MDIForm1>(std::move(file));
    main->show();
    ModalWatch watch;
    runEveryWritingAction(*main, QStringLiteral("F"));

    QFile check(path);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QByteArray after = check.readAll();
    check.close();
    // No rollback journal can be made on the full disk, so every save of several records was
    // refused whole; single records inside the file (the personal clock) were written, and the
    // file did not grow.
    QCOMPARE(after.size(), image.size());
    QCOMPARE(after.left(kRecordSize), image.left(kRecordSize));
    for (int n : changedRecords(image, after))
        QVERIFY2(n == rec::kPersonalClock, qPrintable(QString::number(n)));
    QVERIFY(after.mid((rec::kPersonalClock - 1) * kRecordSize, kRecordSize).contains("F"));
    // Each refused save said so, with the system's reason.
    QVERIFY(watch.count() >= 1);
    for (const QString& text : watch.texts())
        QVERIFY2(text.contains(qt_error_string(ENOSPC)), qPrintable(text));
    const int told = watch.count();

    // With room again, the next save of the converter lands whole.
    QVERIFY(filler.remove());
    runEveryWritingAction(*main, QStringLiteral("G"));
    QVERIFY(main->close());
    QVERIFY(check.open(QIODevice::ReadOnly));
    after = check.readAll();
    check.close();
    QVERIFY(after.size() >= 150 * kRecordSize);
    QVERIFY(after.mid((rec::kConverterTitle(2) - 1) * kRecordSize, kRecordSize).contains("G"));
    QCOMPARE(after.left(kRecordSize), image.left(kRecordSize));
    QCOMPARE(watch.count(), told);
}

QTEST_MAIN(StoreFaultsTest)
#include "tst_storefaults.moc"
