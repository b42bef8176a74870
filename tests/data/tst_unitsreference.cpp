// Every factor of every built-in converter against GNU units, the independent reference: the
// readable source keeps beside each unit an expression for GNU units, and the factor stored in
// the shipped data file must agree with it to 1 part in 10^12.

#include "datagen/Source.h"
#include "store/DataFile.h"
#include "support/Harness.h"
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
    std::unique_ptr<test::TestDataFile> m_copy; // before m_file, which is closed first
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
        if (!units.waitForFinished(test::scaledMs(30000))) {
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

        // A copy of its own: the other tests that open the shipped file run beside this long one.
        m_copy = test::shippedCopy();
        QVERIFY2(m_copy, "the build did not generate Crvn.cvd.shipped");
        QCOMPARE(m_file.open(m_copy->path()).status, DataFile::OpenStatus::Ok);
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

    // The units of the third edition against their definitions, worked out apart from the
    // generator with exact fractions: the stored factor is the exact one rounded once to the
    // nearest double. GNU units agrees only to its tolerance; this also catches a factor that
    // is one unit in the last place off.
    void thirdEditionFactorsAreTheirDefinitionsRounded_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("exact"); // units per base unit, exact or to 40 digits
        QTest::newRow("kilotonne, 10^6 kg") << 7 << "Kilotonne (kt)" << QByteArray("1e-6");
        QTest::newRow("sievert, 1 J/kg")
            << 13 << "Sievert (equivalent dose, Sv)" << QByteArray("1");
        QTest::newRow("rem, 0.01 Sv")
            << 13 << "Rem (equivalent dose, 0.01 Sv)" << QByteArray("100");
        QTest::newRow("petajoule") << 3 << "Petajoule (PJ)" << QByteArray("1e-15");
        QTest::newRow("exajoule") << 3 << "Exajoule (EJ)" << QByteArray("1e-18");
        QTest::newRow("tonne of TNT, 4.184e9 J")
            << 3 << "Tonne of TNT" << QByteArray("2.390057361376673040152963671128107074570e-10");
        QTest::newRow("kilotonne of TNT, 4.184e12 J")
            << 3 << "Kilotonne of TNT"
            << QByteArray("2.390057361376673040152963671128107074570e-13");
        QTest::newRow("g/mL, 1000 kg/m3")
            << 2 << "Gram per millilitre (g/mL)" << QByteArray("0.001");
        QTest::newRow("t/m3, 1000 kg/m3")
            << 2 << "Tonne per cubic metre (t/m³)" << QByteArray("0.001");
        QTest::newRow("mg/dL, 0.01 kg/m3")
            << 2 << "Milligram per decilitre (mg/dL)" << QByteArray("100");
        QTest::newRow("ug/m3, 1e-9 kg/m3")
            << 2 << "Microgram per cubic metre (µg/m³)" << QByteArray("1e9");
        QTest::newRow("abcoulomb, 10 C") << 21 << "Abcoulomb (CGS-EMU)" << QByteArray("0.1");
        QTest::newRow("statcoulomb, 1/(10 c) C")
            << 21 << "Statcoulomb (CGS-ESU)" << QByteArray("2997924580");
        QTest::newRow("light second, c x 1 s")
            << 6 << "Light second" << QByteArray("3.335640951981520495755767144749185117926e-9");
        QTest::newRow("millennium, 1000 Julian years")
            << 11 << "Millennium (1000 Julian years)"
            << QByteArray("3.168808781402895023702689684893654777296e-11");
        QTest::newRow("UK cup, half an imperial pint")
            << 12 << "Cup (UK, 1/2 imperial pint)"
            << QByteArray("3519.507972785404600436858927121988346029");
        QTest::newRow("UK tablespoon, 5/8 imperial fl oz")
            << 12 << "Tablespoon (UK, 5/8 imperial fl oz)"
            << QByteArray("56312.12756456647360698974283395181353647");
        QTest::newRow("cubic decimetre") << 12 << "Cubic decimetre (dm³)" << QByteArray("1000");
        QTest::newRow("technical atmosphere, 1 kgf/cm2")
            << 9 << "Technical atmosphere (at)"
            << QByteArray("0.00001019716212977928242570092743189570342574");
    }
    void thirdEditionFactorsAreTheirDefinitionsRounded()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QByteArray, exact);
        double expected = 0;
        // from_chars rounds a decimal of any length correctly.
        std::from_chars(exact.constData(), exact.constData() + exact.size(), expected);
        for (int i = 0; i < 49; ++i) {
            const UnitRecord record = *m_file.readUnit(rec::kConverterUnit(number, i));
            if (record.name.trimmed() != name)
                continue;
            const auto factor = readNumber(record.value);
            QVERIFY2(factor, qPrintable(record.value));
            // Exactly: QCOMPARE would forgive the last digits.
            QVERIFY2(*factor == expected, qPrintable(QStringLiteral("stored %1, exact %2")
                                                         .arg(*factor, 0, 'g', 17)
                                                         .arg(expected, 0, 'g', 17)));
            return;
        }
        QFAIL("no such unit in the shipped data file");
    }
};

QTEST_GUILESS_MAIN(TestUnitsReference)
#include "tst_unitsreference.moc"
