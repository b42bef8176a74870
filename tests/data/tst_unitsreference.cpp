// Every factor of every built-in converter against GNU units, the independent reference: the
// readable source keeps beside each unit an expression for GNU units, and the factor stored in
// the shipped data file must agree with it to 1 part in 10^12.

#include "datagen/Source.h"
#include "store/DataFile.h"
#include "support/TestDataFile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <charconv>
#include <cmath>

using namespace crvn;

namespace
{

constexpr double kTolerance = 1e-12;

std::optional<double> readNumber(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    double v = 0;
    const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), v);
    if (ec != std::errc() || end != bytes.constData() + bytes.size())
        return std::nullopt;
    return v;
}

} // namespace

class TestUnitsReference : public QObject
{
    Q_OBJECT

private:
    QString m_units;
    DataFile m_file;
    std::vector<datagen::ConverterSource> m_source;

    // How many base units one unit is, as GNU units works it out; its own message on failure.
    std::optional<double> reference(const QString& unit, const QString& base, QString* message)
    {
        QProcess units;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        units.setProcessEnvironment(env);
        units.start(m_units, {"-t", "-o", "%.17g", unit, base});
        if (!units.waitForFinished(30000)) {
            *message = QStringLiteral("GNU units did not finish");
            return std::nullopt;
        }
        const QString out = QString::fromLocal8Bit(units.readAllStandardOutput()).trimmed();
        const auto v = readNumber(out);
        if (!v)
            *message = out + QString::fromLocal8Bit(units.readAllStandardError()).trimmed();
        return v;
    }

    const datagen::ConverterSource* sourceOf(int n) const
    {
        for (const auto& c : m_source) {
            if (c.number == n)
                return &c;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        m_units = QStandardPaths::findExecutable(QStringLiteral("units"));
        QVERIFY2(!m_units.isEmpty(), "GNU units (Debian package 'units') is not installed");

        QFile source(QStringLiteral(CRVN_SOURCE_DIR "/data/converters.txt"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        auto parsed =
            datagen::parseConverters(QString::fromUtf8(source.readAll()), source.fileName());
        QVERIFY2(parsed.value, qPrintable(parsed.errors.join('\n')));
        m_source = std::move(parsed.value->converters);

        const QString path = test::shippedDataFile();
        QVERIFY2(!path.isEmpty(), "the build did not generate Crvn.cvd.shipped");
        QCOMPARE(m_file.open(path).status, DataFile::OpenStatus::Ok);
    }

    void referenceAgreesWithEveryFactor_data()
    {
        QTest::addColumn<int>("number");
        for (int n = 1; n <= 159; ++n) {
            const auto title = m_file.readUnit(rec::kConverterTitle(n));
            if (title && !title->name.trimmed().isEmpty())
                QTest::newRow(qPrintable(title->name.trimmed())) << n;
        }
    }
    void referenceAgreesWithEveryFactor()
    {
        QFETCH(int, number);
        const datagen::ConverterSource* source = sourceOf(number);
        QVERIFY2(source, "a converter in the data file that the source does not describe");
        QStringList failures;
        int checked = 0;
        for (int i = 0; i < 49; ++i) {
            const UnitRecord record = *m_file.readUnit(rec::kConverterUnit(number, i));
            const QString name = record.name.trimmed();
            if (name.isEmpty() && record.value.trimmed().isEmpty())
                continue;
            if (i >= int(source->units.size()) || source->units[std::size_t(i)].name != name) {
                failures << name + ": no reference in the source";
                continue;
            }
            const datagen::UnitSource& unit = source->units[std::size_t(i)];
            if (unit.reference.isEmpty() || (unit.referenceIsDefinition && unit.note.isEmpty())) {
                failures << name + ": no reference, or a definition without its reason";
                continue;
            }
            const auto factor = readNumber(record.value);
            QString message;
            const auto size = reference(unit.reference, source->baseReference, &message);
            if (!factor || !size) {
                failures << name + ": " + (factor ? message : QStringLiteral("bad factor"));
                continue;
            }
            // factor units make one base unit; GNU units says one unit is `size` base units.
            const double deviation = std::abs(*factor * *size - 1);
            if (deviation > kTolerance)
                failures << QStringLiteral("%1: factor %2, GNU units %3 (off by %4)")
                                .arg(name, record.value.trimmed())
                                .arg(1 / *size, 0, 'g', 17)
                                .arg(deviation, 0, 'g', 3);
            ++checked;
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QVERIFY(checked >= 2);
    }
};

QTEST_GUILESS_MAIN(TestUnitsReference)
#include "tst_unitsreference.moc"
