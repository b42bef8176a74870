// Editions of the built-in converters: every earlier edition is still recognised byte for byte,
// and start-up (and the command line) brings the converters a user never changed up to the
// current edition while leaving every changed converter, every other record and a refused file
// exactly as they were.

#include "app/Application.h"
#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"
#include "datagen/Source.h"
#include "format/Format.h"
#include "store/ShippedEditions.h"
#include "support/CommandLineRun.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace crvn;

namespace
{

// The edition this program ships, and SHA-256 of records 51..1700 (converters 1..33) of the data
// file that each earlier edition shipped.
constexpr int kCurrentEdition = 3;
const QMap<int, QByteArray> kEarlierEditionConverters = {
    {1, "58cb475808e050198e7f36c5615f5141787e05e35601c46a1451fa461212d1e7"},
    {2, "d595f2da86ad7b24a65e25b85eca92d0a71d0503523a1007acb1ffbfaedcbf61"},
};

constexpr qint64 kBuiltInFirstByte = qint64(rec::kConverterTitle(1) - 1) * kRecordSize;
constexpr qint64 kBuiltInBytes =
    qint64(kLastBuiltInConverter) * kConverterBlockRecords * kRecordSize;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString readSource(const QString& name)
{
    return QString::fromUtf8(readAll(QStringLiteral(CRVN_SOURCE_DIR "/data/") + name));
}

// The whole data file as an earlier edition shipped it, built from the sources kept in data/.
QByteArray editionImage(int edition)
{
    const QString name = QStringLiteral("converters-edition%1.txt").arg(edition);
    const auto converters = datagen::parseConverters(readSource(name), name);
    const auto fixed = datagen::parseFixedRecords(readSource(QStringLiteral("fixed-records.txt")),
                                                  QStringLiteral("fixed records"));
    if (!converters.value || !fixed.value)
        return {};
    return datagen::buildImage(*fixed.value, converters.value->converters);
}

QByteArray block(const QByteArray& image, int converter)
{
    return image.mid(qint64(rec::kConverterTitle(converter) - 1) * kRecordSize,
                     kConverterBlockRecords * kRecordSize);
}

// Records 1..50 and 1701..8000: everything outside the built-in converters.
QByteArray outsideBuiltIns(const QByteArray& image)
{
    return image.left(kBuiltInFirstByte) + image.mid(kBuiltInFirstByte + kBuiltInBytes);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Dates the file back so that any write at all would show in its modification time.
const QDateTime kLongAgo = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
void dateBack(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
}
QDateTime modified(const QString& path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toUTC();
}

using Change = std::function<void(test::TestDataFile&)>;

void addEditionRows()
{
    QTest::addColumn<int>("edition");
    for (int edition = 1; edition < kCurrentEdition; ++edition)
        QTest::newRow(qPrintable(QStringLiteral("edition %1").arg(edition))) << edition;
}

} // namespace

class TestEditions : public QObject
{
    Q_OBJECT

private:
    QMap<int, QByteArray> m_earlier; // the whole file of every earlier edition
    QByteArray m_current;            // the shipped file of this edition

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        for (int edition = 1; edition < kCurrentEdition; ++edition) {
            m_earlier[edition] = editionImage(edition);
            QCOMPARE(m_earlier[edition].size(), qsizetype(kFullFileSize));
        }
        const QString shipped = test::shippedDataFile();
        QVERIFY2(!shipped.isEmpty(), "the build did not generate Crvn.cvd.shipped");
        m_current = readAll(shipped);
        QCOMPARE(m_current.size(), qsizetype(kFullFileSize));
    }

    // The kept sources still build exactly what the users of each earlier edition have on disk.
    void earlierEditionSourceIsUnchanged_data() { addEditionRows(); }
    void earlierEditionSourceIsUnchanged()
    {
        QFETCH(int, edition);
        const QByteArray converters = m_earlier[edition].mid(kBuiltInFirstByte, kBuiltInBytes);
        QCOMPARE(QCryptographicHash::hash(converters, QCryptographicHash::Sha256).toHex(),
                 kEarlierEditionConverters.value(edition));
    }

    // The blocks compiled into the program are those of every kept source and of this edition's,
    // and this edition changed Length (6) and Mass (7), on which the upgrade is shown below.
    void programCarriesEveryEdition()
    {
        QCOMPARE(currentEdition(), kCurrentEdition);
        QMap<QPair<int, int>, QByteArray> blocks;
        for (const ShippedBlock& b : shippedConverterBlocks())
            blocks[{b.edition, b.converter}] = QByteArray(b.records.data(), b.records.size());
        QCOMPARE(blocks.size(), kCurrentEdition * kLastBuiltInConverter);
        for (int n = 1; n <= kLastBuiltInConverter; ++n) {
            for (int edition = 1; edition < kCurrentEdition; ++edition)
                QCOMPARE(blocks.value({edition, n}), block(m_earlier[edition], n));
            QCOMPARE(blocks.value({kCurrentEdition, n}), block(m_current, n));
        }
        for (int edition = 1; edition < kCurrentEdition; ++edition) {
            for (int n : {6, 7})
                QVERIFY(block(m_earlier[edition], n) != block(m_current, n));
        }
    }

    // A file of an earlier edition in which the user changed Length (6) in one way or another,
    // and made a converter of their own, renamed a group and set a clock: at start-up Mass (7)
    // and every other untouched built-in converter become this edition's, Length stays byte for
    // byte the user's, and nothing outside converters 1..33 changes.
    void startUpUpgradesOnlyUntouchedConverters_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<Change>("change");
        const QList<QPair<const char*, Change>> changes = {
            {"unit renamed",
             [](test::TestDataFile& f) {
                 f.setUnit(6, 2, QStringLiteral("1"), QStringLiteral("Decimeter"),
                           QStringLiteral("10"));
             }},
            {"unit hidden",
             [](test::TestDataFile& f) {
                 f.setUnit(6, 10, QStringLiteral("0"), QStringLiteral("Foot"),
                           QStringLiteral("3.2808398950131235"));
             }},
            {"decimal choice",
             [](test::TestDataFile& f) {
                 f.setConverterTitle(6, QStringLiteral("Length"), QStringLiteral("4"));
             }},
            {"unit added after the last",
             [](test::TestDataFile& f) {
                 f.setUnit(6, 45, QStringLiteral("1"), QStringLiteral("Cubit"),
                           QStringLiteral("2.1872265966754156"));
             }},
            {"one byte in a blank record",
             [](test::TestDataFile& f) {
                 RawRecord r = blankRecord();
                 r[59] = 'x';
                 f.setRecord(rec::kConverterUnit(6, 48), r);
             }},
        };
        for (int edition = 1; edition < kCurrentEdition; ++edition) {
            for (const auto& [name, change] : changes)
                QTest::addRow("edition %d, %s", edition, name) << edition << change;
        }
    }
    void startUpUpgradesOnlyUntouchedConverters()
    {
        QFETCH(int, edition);
        QFETCH(Change, change);
        test::TestDataFile file;
        writeFile(file.path(), m_earlier[edition]);
        change(file);
        file.setConverterTitle(34, QStringLiteral("Recipe"), QStringLiteral("2"));
        file.setUnit(34, 0, QStringLiteral("1"), QStringLiteral("Cup"), QStringLiteral("1"));
        file.set(rec::kGroupCaption(3), UnitRecord{{}, QStringLiteral("Kitchen"), {}});
        file.set(rec::kPersonalClock,
                 ClockRecord{QStringLiteral("Holiday"), QStringLiteral("24.12.2026"), {}});
        const QByteArray before = file.bytes();
        QVERIFY(block(before, 6) != block(m_earlier[edition], 6));

        StartUp started = startUp(file.path());
        QVERIFY(started.window);
        const QByteArray after = file.bytes();
        QCOMPARE(after.size(), before.size());
        QCOMPARE(block(after, 6), block(before, 6));
        QCOMPARE(block(after, 7), block(m_current, 7));
        for (int n = 1; n <= kLastBuiltInConverter; ++n) {
            if (n != 6)
                QVERIFY2(block(after, n) == block(m_current, n), qPrintable(QString::number(n)));
        }
        QVERIFY(outsideBuiltIns(after) == outsideBuiltIns(before));

        // The window shows the new edition: Mass opens with this edition's names.
        started.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(started.window.get()));
        test::realClick(started.window->slotButton(7));
        GeneralConverter* sheet = started.window->converterSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->UnitName[0]->text().trimmed(), QStringLiteral("Kilogram (kg)"));
        QCOMPARE(sheet->UnitName[4]->text().trimmed(), QStringLiteral("Nanogram (ng)"));
        QCOMPARE(sheet->UnitName[6]->text().trimmed(), QStringLiteral("Kilotonne (kt)"));
    }

    // Upgraded factors convert as the current edition says: the dalton is CODATA 2022 (since the
    // second edition), the kilotonne came with the third.
    void upgradedFactorsAreThisEditions_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("kilograms");
        for (int edition = 1; edition < kCurrentEdition; ++edition) {
            QTest::addRow("edition %d, dalton", edition)
                << edition << 24 << "Dalton (atomic mass unit, Da)" << 1.66053906892e-27;
            QTest::addRow("edition %d, kilotonne", edition)
                << edition << 6 << "Kilotonne (kt)" << 1e6;
        }
    }
    void upgradedFactorsAreThisEditions()
    {
        QFETCH(int, edition);
        QFETCH(int, unit);
        QFETCH(QString, name);
        QFETCH(double, kilograms);
        test::TestDataFile file;
        writeFile(file.path(), m_earlier[edition]);
        QVERIFY(startUp(file.path()).window);
        DataFile data;
        QCOMPARE(data.open(file.path()).status, DataFile::OpenStatus::Ok);
        const UnitRecord record = *data.readUnit(rec::kConverterUnit(7, unit));
        QCOMPARE(record.name.trimmed(), name);
        const auto factor = fmt::toStoredNumber(record.value.trimmed());
        QVERIFY(factor);
        QVERIFY(std::abs(1 / *factor / kilograms - 1) < 1e-15);
    }

    // The command line reads a file of an earlier edition as this edition has it: upgraded in
    // the file when it may write it, read as upgraded, without a write, when it may only read it.
    void commandLineReadsEarlierEditionsUpgraded_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("readOnly");
        for (int edition = 1; edition < kCurrentEdition; ++edition) {
            QTest::addRow("edition %d, upgraded in the file", edition) << edition << false;
            QTest::addRow("edition %d, a file that may only be read", edition) << edition << true;
        }
    }
    void commandLineReadsEarlierEditionsUpgraded()
    {
        QFETCH(int, edition);
        QFETCH(bool, readOnly);
        const QByteArray image = m_earlier[edition];
        std::unique_ptr<test::ReadOnlyDataFile> fixed;
        test::TestDataFile writable;
        QString path = writable.path();
        if (readOnly) {
            fixed = std::make_unique<test::ReadOnlyDataFile>(image);
            if (fixed->path().isEmpty())
                QSKIP("no file can be made read-only here");
            path = fixed->path();
        } else {
            writeFile(path, image);
        }

        const auto answer = test::runCommandLine(path, {"--convert", "2", "kt", "t"});
        QCOMPARE(answer.err, QString());
        QCOMPARE(answer.out, QStringLiteral("2000\n"));
        QCOMPARE(answer.code, 0);
        const QByteArray after = readAll(path);
        QCOMPARE(after == m_current, !readOnly);
        QCOMPARE(after == image, readOnly);
    }

    // Nothing to upgrade, nothing written: not a byte, not the modification time.
    void currentFileIsNotWritten_data()
    {
        QTest::addColumn<bool>("userChangedEverything");
        QTest::newRow("as shipped") << false;
        QTest::newRow("every built-in converter the user's own") << true;
    }
    void currentFileIsNotWritten()
    {
        QFETCH(bool, userChangedEverything);
        test::TestDataFile file;
        writeFile(file.path(), userChangedEverything ? m_earlier[1] : m_current);
        if (userChangedEverything) {
            for (int n = 1; n <= kLastBuiltInConverter; ++n)
                file.setUnit(n, 48, QStringLiteral("0"), QStringLiteral("Mine"),
                             QStringLiteral("1"));
        }
        dateBack(file.path());
        const QByteArray before = file.bytes();
        const QDateTime time = modified(file.path());
        QCOMPARE(time, kLongAgo);

        StartUp started = startUp(file.path());
        QVERIFY(started.window);
        started.window.reset();
        QCOMPARE(file.bytes(), before);
        QCOMPARE(modified(file.path()), time);
    }

    // A file of an earlier edition whose magic the program refuses is left exactly as it was.
    void refusedFileIsUntouched_data() { addEditionRows(); }
    void refusedFileIsUntouched()
    {
        QFETCH(int, edition);
        test::TestDataFile file;
        QByteArray image = m_earlier[edition];
        image.replace(0, 8, "crvn2000");
        writeFile(file.path(), image);
        dateBack(file.path());
        test::closeNextModal();
        StartUp started = startUp(file.path());
        QVERIFY(!started.window);
        QCOMPARE(file.bytes(), image);
        QCOMPARE(modified(file.path()), kLongAgo);
    }

    // A disk that refuses the write leaves every converter whole and says so.
    void failedWriteLeavesTheFileAsItWas_data() { addEditionRows(); }
    void failedWriteLeavesTheFileAsItWas()
    {
        QFETCH(int, edition);
        test::TestDataFile file;
        writeFile(file.path(), m_earlier[edition]);
        DataFile data;
        QCOMPARE(data.open(file.path()).status, DataFile::OpenStatus::Ok);
        const test::FailingWrites failing;
        const EditionUpgrade result = upgradeBuiltInConverters(data);
        QVERIFY(!result.ok);
        QVERIFY(result.replaced.isEmpty());
        data.close();
        QCOMPARE(file.bytes(), m_earlier[edition]);
    }

    // The rule itself on made-up editions: only an exact earlier edition is replaced, whichever
    // earlier edition it is, and a block that is already current is not rewritten.
    void upgradeRule()
    {
        test::TestDataFile file;
        const QByteArray blank(kConverterBlockRecords * kRecordSize, ' ');
        auto blockOf = [&](char c) {
            QByteArray b = blank;
            b[0] = c;
            return b;
        };
        const QByteArray a = blockOf('a'), b = blockOf('b'), c = blockOf('c'), u = blockOf('u');
        const ShippedBlock editions[] = {
            {1, 1, {a.constData(), size_t(a.size())}}, {2, 1, {b.constData(), size_t(b.size())}},
            {3, 1, {c.constData(), size_t(c.size())}}, {1, 2, {a.constData(), size_t(a.size())}},
            {3, 2, {c.constData(), size_t(c.size())}}, {1, 3, {a.constData(), size_t(a.size())}},
            {3, 3, {c.constData(), size_t(c.size())}}, {1, 4, {a.constData(), size_t(a.size())}},
            {3, 4, {c.constData(), size_t(c.size())}}};
        auto put = [&](int n, const QByteArray& bytes) {
            for (int i = 0; i < kConverterBlockRecords; ++i) {
                RawRecord r;
                std::copy_n(bytes.constData() + i * kRecordSize, kRecordSize, r.begin());
                file.setRecord(rec::kConverterTitle(n) + i, r);
            }
        };
        put(1, b); // edition 2
        put(2, a); // edition 1
        put(3, u); // the user's
        put(4, c); // already current
        DataFile data;
        QCOMPARE(data.open(file.path()).status, DataFile::OpenStatus::Ok);
        const EditionUpgrade result = upgradeBuiltInConverters(data, editions, 3);
        data.close();
        QVERIFY(result.ok);
        QCOMPARE(result.replaced, QList<int>({1, 2}));
        const QByteArray after = file.bytes();
        QCOMPARE(block(after, 1), c);
        QCOMPARE(block(after, 2), c);
        QCOMPARE(block(after, 3), u);
        QCOMPARE(block(after, 4), c);
    }
};

QTEST_MAIN(TestEditions)
#include "tst_editions.moc"
