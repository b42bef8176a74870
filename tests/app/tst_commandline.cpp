/*
 * Runs the built program and the separate corvane command line as child processes without a
 * display, each against its own copy of the shipped data file in a ProgramFolder. The checks cover
 * exit codes, standard output and error, and that the data file's bytes stay as they were unless
 * an import is meant to change them. run() wraps QProcess with one time limit and a closed
 * standard input, and shellEnvironment removes the display variables and fixes the locale. Some
 * tests use POSIX calls (fork, flock, mkfifo, symlink, /proc) to plant locks, pipes, links and
 * journals for the program to meet. Tests that need a second user skip unless run as root, and
 * initTestCase must find the shipped file first, since every test copies it.
 */
#include "converter/ConverterRecords.h"
#include "core/Navigation.h"
#include "core/Product.h"
#include "store/DataFile.h"
#include "store/Journal.h"
#include "support/OtherUser.h"
#include "support/ProgramProcess.h"
#include "support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace crvn;
using crvn::test::ProgramFolder;

namespace
{

// The defaults, exit code -1 and empty texts, are what run returns for a process that did not
// start, timed out or crashed, so such a run fails any comparison with an expected exit code or
// output.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment of a shell without any display: no X, no Wayland, no platform chosen.
QProcessEnvironment shellEnvironment(const QString& lang = QStringLiteral("en_US.UTF-8"))
{
    // Starts from the test's own environment so that the search path and the rest stay, then
    // removes every display variable: the program cannot open a window and must answer as a shell
    // command does. LANG and LC_ALL are both set to lang, so that they alone choose the locale the
    // program sees.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), lang);
    environment.insert(QStringLiteral("LC_ALL"), lang);
    return environment;
}

// Runs the program as a script would, with the given standard input.
Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
        const QProcessEnvironment& environment = shellEnvironment())
{
    // Whatever input is given is written and the channel closed at once, so a program that reads
    // standard input meets its end instead of waiting; the default input is empty.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // kStartWaitMs is the limit for both the start and the whole run. A run that does not finish
    // is killed and waited for, so that no process outlives the test, and it gives the default
    // Run.
    if (!process.waitForStarted(test::kStartWaitMs))
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(test::kStartWaitMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash is a CrashExit, whose exit code means nothing, so it also gives the default Run.
    if (process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty file read
// alike.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The numbers of the converters that hold a title in the file.
QList<int> convertersWithTitles(const QString& dataPath)
{
    // Opens the data file as the program does; the list stays empty when the open does not give
    // Ok, and a title that is blank after trimming does not count, so the result matches the
    // converters that --list shows.
    DataFile file;
    QList<int> numbers;
    if (file.open(dataPath).status != DataFile::OpenStatus::Ok)
        return numbers;
    for (int n = 1; n <= navigation::kConverterCount; ++n) {
        const auto title = converter::readTitle(file, n);
        if (title && !title->name.trimmed().isEmpty())
            numbers << n;
    }
    return numbers;
}

using test::kOtherUser;
using test::PipeHolder;

} // namespace

// Each test copies the program and the shipped data file into its own ProgramFolder, so a write
// made by one row never reaches another.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void conversions_data();
    void conversions();
    void wrongRequests_data();
    void wrongRequests();
    void factorsThatConvertNothing_data();
    void factorsThatConvertNothing();
    void lists();
    void helpAndVersion();
    void fullOutputs_data();
    void fullOutputs();
    void builtInConvertersTravelThroughTextUnchanged_data();
    void builtInConvertersTravelThroughTextUnchanged();
    void importChangesTheConverterOnlyWhenTheFileIsSound();
    void exportTargets_data();
    void exportTargets();
    void besideARunningCopy();
    void besideAnotherUsersLock();
    void journalBeforeReading_data();
    void journalBeforeReading();
    void missingDataFile();
    void corvaneOnTheSameDataFile();
    void importReadsItsSourceBeforeTakingTheFile();
    void hostilePathsThroughTheProgram_data();
    void hostilePathsThroughTheProgram();

private:
    // The path of the built shipped data file, which every ProgramFolder copies; initTestCase sets
    // it.
    QString m_shipped;
};

void CommandLineTest::initTestCase()
{
    // Every test depends on this file, so a build without it stops the whole run here rather than
    // in each test.
    m_shipped = test::shippedDataFile();
    QVERIFY2(!m_shipped.isEmpty(), "the shipped data file is not built");
}

// Each row gives the arguments, the LANG and LC_ALL of the shell, and the exact answer on standard
// output, without its newline.
void CommandLineTest::conversions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("result");

    const QString en = QStringLiteral("en_US.UTF-8");
    const QString de = QStringLiteral("de_DE.UTF-8");
    QTest::newRow("psi to bar by their symbols")
        << QStringList{"--convert", "30", "psi", "bar"} << en << "2.06842718795051";
    QTest::newRow("km/h to m/s") << QStringList{"--convert", "36", "km/h", "m/s"} << en << "10";
    // The rows show a unit matched regardless of letter case ('kwh'), yet 'mJ' and 'MJ' kept apart
    // by their case.
    QTest::newRow("kwh to MJ, any case")
        << QStringList{"--convert", "1", "kwh", "MJ"} << en << "3.6";
    QTest::newRow("letter case tells mJ from MJ")
        << QStringList{"--convert", "1", "J", "mJ"} << en << "1000";
    QTest::newRow("mmhg to pascal")
        << QStringList{"--convert", "760", "mmhg", "pascal"} << en << "101325.0144354";
    QTest::newRow("a negative value and an exponent")
        << QStringList{"--convert", "-1.5e3", "m", "km"} << en << "-1.5";
    QTest::newRow("whole names") << QStringList{"--convert", "1", "Inch (in)", "Centimetre (cm)"}
                                 << en << "2.54";
    // --converter picks the converter by its title or by its number, and its value may follow
    // after '=' and come before --convert.
    QTest::newRow("the converter named")
        << QStringList{"--convert", "1", "in", "cm", "--converter", "Length"} << en << "2.54";
    QTest::newRow("the converter by number")
        << QStringList{"--converter=6", "--convert", "1", "in", "cm"} << en << "2.54";
    // On a German desktop the command line still reads and writes a decimal point and no group
    // separators, so a script's output does not depend on the desktop's locale.
    QTest::newRow("German desktop: still a point, no grouping")
        << QStringList{"--convert", "1234.5", "km", "m"} << de << "1234500";
    QTest::newRow("German desktop: a fraction")
        << QStringList{"--convert", "1", "in", "m"} << de << "0.0254";
    // Rounded to 15 significant digits the largest double would read 1.79769313486232e+308, beyond
    // the largest double, so it is written with 17 digits and reads back as itself.
    QTest::newRow("the largest double reads back")
        << QStringList{"--convert", "1.7976931348623157e308", "m", "m"} << en
        << "1.7976931348623157e+308";
    QTest::newRow("the largest double, negative, on a German desktop")
        << QStringList{"--convert", "-1.7976931348623157e308", "m", "m"} << de
        << "-1.7976931348623157e+308";
    // Rounded to 15 digits this value reads 1.79769313486231e+308, which stays below the largest
    // double, so 15 digits are written.
    QTest::newRow("15 digits where they stay below the largest double")
        << QStringList{"--convert", "1.797693134862315e308", "m", "m"} << en
        << "1.79769313486231e+308";
    // 1 nm is 1e-12 km, written in exponent form, not as a fraction with eleven zeros.
    QTest::newRow("tiny results in exponent form")
        << QStringList{"--convert", "1", "nm", "km"} << en << "1e-12";
    QTest::newRow("a temperature on a German desktop")
        << QStringList{"--convert", "37.5", "C", "F"} << de << "99.5";
    // 1e-320 km is 1e-317 m: a subnormal result prints as 1e-317.
    QTest::newRow("a denormal result in its own digits")
        << QStringList{"--convert", "1e-320", "km", "m"} << en << "1e-317";
    // 1 km is 1e13 Å, so 1e-320 km is 1e-307 Å, a normal double, from a subnormal value.
    QTest::newRow("a normal result from a denormal value")
        << QStringList{"--convert", "1e-320", "km", "Å"} << en << "1e-307";
    // 1 nm is 10 Å, so 1e306 nm is 1e307 Å, which fits; the answer must come out even though a
    // product on the way would not fit.
    QTest::newRow("a result that fits, though its product on the way would not")
        << QStringList{"--convert", "1e306", "nm", "Å"} << en << "1e+307";
}

void CommandLineTest::conversions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(QString, result);
    // The folder's bytes are taken before the run and compared after it: a conversion never writes
    // the data file.
    ProgramFolder folder(m_shipped);
    const QByteArray before = folder.bytes();
    const Run done = run(folder.program(), arguments, {}, shellEnvironment(lang));
    QCOMPARE(done.err, QString());
    // The answer is exactly the number and one newline, so a script can read it as it stands.
    QCOMPARE(done.out, result + QLatin1Char('\n'));
    QCOMPARE(done.exitCode, 0);
    QCOMPARE(folder.bytes(), before);
}

void CommandLineTest::wrongRequests_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("told"); // texts the error output holds
    QTest::addColumn<bool>("oneLine");

    // The rows show exit code 2 for a request that cannot be read or matched, and 1 for one the
    // data refuses ('result too large').
    QTest::newRow("value no number") << QStringList{"--convert", "abc", "m", "km"} << 2
                                     << QStringList{"'abc' is not a number"} << true;
    // The shell here is en_US, and the command line takes a decimal point only, so '1,5' is no
    // number.
    QTest::newRow("value with a decimal comma") << QStringList{"--convert", "1,5", "m", "km"} << 2
                                                << QStringList{"'1,5' is not a number"} << true;
    QTest::newRow("value too large") << QStringList{"--convert", "1e400", "km", "m"} << 2
                                     << QStringList{"'1e400' is too large"} << true;
    // '--' ends the options, so '-2e308' is read as the value and not as an option.
    QTest::newRow("value too large, negative")
        << QStringList{"--convert", "--", "-2e308", "km", "m"} << 2
        << QStringList{"'-2e308' is too large"} << true;
    QTest::newRow("a temperature too large") << QStringList{"--convert", "1e999", "C", "F"} << 2
                                             << QStringList{"'1e999' is too large"} << true;
    QTest::newRow("result too large") << QStringList{"--convert", "1e306", "km", "m"} << 1
                                      << QStringList{"1e306 Kilometre (km) is too large in "
                                                     "Metre (m)"}
                                      << true;
    QTest::newRow("unknown unit") << QStringList{"--convert", "1", "zorkmid", "m"} << 2
                                  << QStringList{"no converter has a unit 'zorkmid'"} << true;
    // Not one line: the message names both units in full beside its first line.
    QTest::newRow("units of different converters")
        << QStringList{"--convert", "1", "psi", "km"} << 2
        << QStringList{"no converter has both 'psi' and 'km'", "Pound-force per square inch (psi)",
                       "Kilometre (km)"}
        << false;
    // 'ton' fits both Ton (short) and Ton (long) in Mass, so the answer writes out a full request
    // for each.
    QTest::newRow("ambiguous unit")
        << QStringList{"--convert", "1", "ton", "kg", "--converter", "Mass"} << 2
        << QStringList{"'ton' fits several units of Mass", "write 'Ton (short)' --converter 7",
                       "write 'Ton (long)' --converter 7"}
        << false;
    QTest::newRow("unit not in the named converter")
        << QStringList{"--convert", "1", "psi", "m", "--converter", "Length"} << 2
        << QStringList{"Length has no unit 'psi'"} << true;
    QTest::newRow("unknown converter")
        << QStringList{"--list", "Zorkmids"} << 2 << QStringList{"no converter is called"} << true;
    QTest::newRow("converter number out of range")
        << QStringList{"--export", "160", "x.txt"} << 2 << QStringList{"there is no converter 160"}
        << true;
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << 2 << QStringList{"unknown option '--frobnicate'"} << true;
    QTest::newRow("a stray word") << QStringList{"psi"} << 2
                                  << QStringList{"unexpected argument 'psi'"} << true;
    QTest::newRow("too few operands") << QStringList{"--convert", "1", "m"} << 2
                                      << QStringList{"--convert needs VALUE FROM TO"} << true;
    QTest::newRow("two commands") << QStringList{"--list", "--version"} << 2
                                  << QStringList{"one command at a time"} << true;
    QTest::newRow("--converter without --convert")
        << QStringList{"--list", "--converter", "Length"} << 2
        << QStringList{"--converter goes with --convert only"} << true;
}

void CommandLineTest::wrongRequests()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, told);
    QFETCH(bool, oneLine);
    ProgramFolder folder(m_shipped);
    const QByteArray before = folder.bytes();
    const Run done = run(folder.program(), arguments);
    QCOMPARE(done.exitCode, exitCode);
    QCOMPARE(done.out, QString());
    for (const QString& text : told)
        QVERIFY2(done.err.contains(text), qPrintable(done.err));
    // Every error begins with the program's name and a colon, as command-line programs write it.
    QVERIFY(done.err.startsWith(QLatin1String("Crvnw: ")));
    if (oneLine)
        QCOMPARE(done.err.count(QLatin1Char('\n')), 1);
    // A refused request writes nothing either.
    QCOMPARE(folder.bytes(), before);
}

void CommandLineTest::factorsThatConvertNothing_data()
{
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("told");
    // Zero, negative zero and negative factors are told as 'not a number above 0'; a word, an
    // infinity, a NaN and a value beyond the largest double as 'not a number:'.
    for (const char* zero : {"0", "-0", "-1", "-0.5e-3"})
        QTest::addRow("%s", zero) << zero << "is not a number above 0";
    for (const char* word : {"abc", "inf", "nan", "1e400"})
        QTest::addRow("%s", word) << word << "is not a number:";
}

// A factor that another program wrote and that no conversion can use is refused by name, from
// and to, and nothing is converted with it.
void CommandLineTest::factorsThatConvertNothing()
{
    QFETCH(QString, factor);
    QFETCH(QString, told);
    ProgramFolder folder(m_shipped);
    // A unit of Length (converter 6) is written as Kilometre (km) with the row's factor. The two
    // requests use km once as their source and once as their target, so each direction must refuse
    // the factor.
    folder.data().setUnit(6, 1, QStringLiteral("1"), QStringLiteral("Kilometre (km)"), factor);
    const QByteArray before = folder.bytes();
    for (const QStringList& arguments :
         {QStringList{"--convert", "5", "m", "km"}, QStringList{"--convert", "2", "km", "cm"}}) {
        const Run done = run(folder.program(), arguments);
        QCOMPARE(done.exitCode, 1);
        QCOMPARE(done.out, QString());
        QVERIFY2(done.err.contains(u"the factor of Kilometre (km) in Length "_qs + told),
                 qPrintable(done.err));
    }
    QCOMPARE(folder.bytes(), before);
}

void CommandLineTest::lists()
{
    ProgramFolder folder(m_shipped);
    // A hidden unit is listed and marked.
    folder.data().setUnit(6, 2, QStringLiteral("0"), QStringLiteral("Decimetre (dm)"),
                          QStringLiteral("10"));
    // A name that another program wrote with control characters is listed escaped.
    folder.data().setUnit(6, 48, QStringLiteral("1"), QStringLiteral("Red\x1b[31m\x7f"),
                          QStringLiteral("7\x1b[2J"));

    // Each line is a number, a tab and a title, and there are as many lines as converters with a
    // title, so converters without one are left out.
    const Run converters = run(folder.program(), {"--list"});
    QCOMPARE(converters.exitCode, 0);
    QCOMPARE(converters.err, QString());
    const QStringList lines = converters.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), convertersWithTitles(folder.dataPath()).size());
    QCOMPARE(lines.first(), QStringLiteral("1\tArea"));
    QVERIFY(lines.contains(QStringLiteral("6\tLength")));

    // Length by its title, by its number, and by its title in lower case: all three give the same
    // list.
    for (const QString& name :
         {QStringLiteral("Length"), QStringLiteral("6"), QStringLiteral("length")}) {
        const Run units = run(folder.program(), {"--list", name});
        QCOMPARE(units.exitCode, 0);
        const QStringList rows = units.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.value(0), QStringLiteral("Metre (m)\t1"));
        // The unit hidden above stands third in the list, with a third column 'hidden'.
        QCOMPARE(rows.value(2), QStringLiteral("Decimetre (dm)\t10\thidden"));
        QVERIFY(rows.contains(QStringLiteral("Inch (in)\t39.37007874015748")));
        // Escape and DEL appear as \x followed by two capital hex digits, so no control character
        // of the name reaches the terminal.
        QCOMPARE(rows.constLast(), QStringLiteral("Red\\x1B[31m\\x7F\t7\\x1B[2J"));
    }
}

void CommandLineTest::helpAndVersion()
{
    ProgramFolder folder(m_shipped);
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const Run help = run(folder.program(), {option});
        QCOMPARE(help.exitCode, 0);
        QCOMPARE(help.err, QString());
        QVERIFY(help.out.startsWith(QLatin1String("Usage: Crvnw")));
        for (const char* command : {"--convert", "--converter", "--list", "--export", "--import"})
            QVERIFY2(help.out.contains(QLatin1String(command)), command);
        // The help names the data file's path in the platform's own separators.
        QVERIFY(help.out.contains(QDir::toNativeSeparators(folder.dataPath())));
        QVERIFY(help.out.trimmed().endsWith(
            QStringLiteral("Report faults to %1 (%2).").arg(kMailAddress, kWebAddress)));
    }
    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const Run version = run(folder.program(), {option});
        QCOMPARE(version.exitCode, 0);
        const QStringList lines = version.out.split(QLatin1Char('\n'));
        // The GNU form: the program, its package, the version number after the last blank.
        QCOMPARE(lines.value(0), QStringLiteral("Crvnw (Corvane 2002) 4.00"));
        QVERIFY(lines.value(1).startsWith(QLatin1String("Copyright (C) ")));
        QVERIFY(version.out.contains(QLatin1String("GNU GPL version 3 or later")));
        QVERIFY(version.out.endsWith(QLatin1String("to the extent permitted by law.\n")));
    }
}

// A write to a full device fails the command with the system's reason, whichever stream it
// is, and a refusal keeps its own exit code.
void CommandLineTest::fullOutputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("fullOutput"); // standard output to /dev/full, else standard error
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told"); // in the error output, when it can be read

    // The rows show the three commands failing with 1 and a message that names standard output,
    // while --version's message gives the system's reason alone.
    QTest::newRow("an answer") << QStringList{"--convert", "30", "psi", "bar"} << true << 1
                               << QStringLiteral("standard output cannot be written: No space");
    QTest::newRow("a list") << QStringList{"--list", "Length"} << true << 1
                            << QStringLiteral("standard output cannot be written: No space");
    QTest::newRow("an export") << QStringList{"--export", "6", "-"} << true << 1
                               << QStringLiteral("standard output cannot be written: No space");
    QTest::newRow("the version") << QStringList{"--version"} << true << 1
                                 << QStringLiteral("No space left on device");
    // Converting foot to m writes a note to standard error. With standard error full, that write
    // fails the command with 1, a refusal keeps its 2, and -q writes no note, so the command
    // succeeds.
    QTest::newRow("a note") << QStringList{"--convert", "1", "foot", "m"} << false << 1
                            << QString();
    QTest::newRow("a refusal keeps its code")
        << QStringList{"--convert", "1", "zorkmid", "m"} << false << 2 << QString();
    QTest::newRow("quiet: nothing to write")
        << QStringList{"-q", "--convert", "1", "foot", "m"} << false << 0 << QString();
}

void CommandLineTest::fullOutputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, fullOutput);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    // /dev/full is a Linux device; without it no write can be made to fail this way.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    ProgramFolder folder(m_shipped);
    QProcess process;
    process.setProcessEnvironment(shellEnvironment());
    if (fullOutput)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    else
        process.setStandardErrorFile(QStringLiteral("/dev/full"));
    process.start(folder.program(), arguments);
    QVERIFY(process.waitForStarted(test::kStartWaitMs));
    QVERIFY(process.waitForFinished(test::kStartWaitMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // The error output is only read in the rows that fill standard output; the other rows send
    // standard error itself to /dev/full.
    if (!told.isEmpty()) {
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(told), qPrintable(err));
    }
}

// Export and import leave the data file as it was, byte for byte, through a file, through the
// standard output and input, and through a device; the core's tests take every built-in converter
// through its text.
void CommandLineTest::builtInConvertersTravelThroughTextUnchanged_data()
{
    QTest::addColumn<int>("converter");
    QTest::addColumn<QString>("way"); // "file", "-" or a device
    // Converters 1 and 6, and 33 of group 2, go through a file; 20 goes through '-', standard
    // output and input; 11 goes through a device the program must write in place.
    QTest::newRow("Area by a file") << 1 << "file";
    QTest::newRow("Length by a file") << 6 << "file";
    QTest::newRow("group 2 by a file") << 33 << "file";
    QTest::newRow("standard output and input") << 20 << "-";
    QTest::newRow("a device") << 11 << "/dev/stdout";
}

void CommandLineTest::builtInConvertersTravelThroughTextUnchanged()
{
    QFETCH(int, converter);
    QFETCH(QString, way);
    ProgramFolder folder(m_shipped);
    const QByteArray before = folder.bytes();
    const QString number = QString::number(converter);
    const QString text = QDir(folder.dir()).filePath(QStringLiteral("converter.txt"));

    // A file route writes to converter.txt in the folder; the other routes pass '-' or the device
    // path on unchanged.
    const Run exported =
        run(folder.program(), {"--export", number, way == QLatin1String("file") ? text : way});
    QCOMPARE(exported.err, QString());
    QCOMPARE(exported.exitCode, 0);
    // For the file route the text comes from the file; otherwise readAll finds no file and gives
    // an empty array, and the captured standard output takes its place.
    QByteArray shared = readAll(text);
    if (way != QLatin1String("file")) {
        // Written in place, never replaced by a file.
        QVERIFY(!QFileInfo(way).isFile());
        shared = exported.out.toUtf8();
    }
    // Every exported text begins with this header line, which an import reads first.
    QVERIFY(shared.startsWith("Corvane converter 1\n"));

    // The text goes back into the converter it came from, from the same file or as standard input.
    const Run imported = way == QLatin1String("file")
                             ? run(folder.program(), {"--import", number, text})
                             : run(folder.program(), {"--import", number, "-"}, shared);
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.exitCode, 0);
    // Byte for byte the same, and no journal left beside the file: the import ends its save
    // completely.
    QVERIFY(folder.bytes() == before);
    QVERIFY(!QFile::exists(folder.dataPath() + QLatin1String("-journal")));
}

void CommandLineTest::importChangesTheConverterOnlyWhenTheFileIsSound()
{
    ProgramFolder folder(m_shipped);
    const QString text = QDir(folder.dir()).filePath(QStringLiteral("length.txt"));
    QCOMPARE(run(folder.program(), {"--export", "Length", text}).exitCode, 0);
    const QByteArray length = readAll(text);

    // Into an empty converter of another group: its block then holds Length's units.
    QCOMPARE(run(folder.program(), {"--import", "100", text}).exitCode, 0);
    const Run units = run(folder.program(), {"--list", "100"});
    QCOMPARE(units.out, run(folder.program(), {"--list", "6"}).out);
    const Run converted =
        run(folder.program(), {"--convert", "1", "in", "cm", "--converter", "100"});
    QCOMPARE(converted.out, QStringLiteral("2.54\n"));
    // Two copies of one converter give one answer; once they differ, the user chooses.
    QCOMPARE(run(folder.program(), {"--convert", "1", "in", "cm"}).out, QStringLiteral("2.54\n"));
    folder.data().setUnit(100, 10, QStringLiteral("1"), QStringLiteral("Inch (in)"),
                          QStringLiteral("40"));
    const Run ambiguous = run(folder.program(), {"--convert", "1", "in", "cm"});
    QCOMPARE(ambiguous.exitCode, 2);
    QVERIFY2(ambiguous.err.contains(QLatin1String("Length  (converter 6)")) &&
                 ambiguous.err.contains(QLatin1String("Length  (converter 100)")),
             qPrintable(ambiguous.err));

    // A file with a fault changes nothing and names the line.
    const QByteArray before = folder.bytes();
    // A factor replaced by a word: the import must refuse the whole file and change nothing.
    QByteArray faulty = length;
    faulty.replace("39.37007874015748", "many");
    QVERIFY(writeAll(text, faulty));
    const Run refused = run(folder.program(), {"--import", "100", text});
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains(QLatin1String("is not imported")), qPrintable(refused.err));
    QVERIFY2(refused.err.contains(QLatin1String("many")), qPrintable(refused.err));
    // The count of newlines before the factor's first place, plus one, is its line, counted from
    // 1; a factor on the third line has two newlines before it.
    const int line = length.left(length.indexOf("39.37007874015748")).count('\n') + 1;
    QVERIFY2(refused.err.contains(QString::number(line)), qPrintable(refused.err));
    QCOMPARE(folder.bytes(), before);

    // Nor is a file whose names would act on the terminal; the report shows them escaped.
    QByteArray escaping = length;
    // A unit name with a terminal control sequence in it. The message must show each control
    // character escaped and name its code point, and no raw escape byte may reach the error
    // output.
    escaping.replace("Inch (in)", "Inch\x1b]0;owned\x07");
    QVERIFY(writeAll(text, escaping));
    const Run controls = run(folder.program(), {"--import", "100", text});
    QCOMPARE(controls.exitCode, 2);
    QVERIFY2(controls.err.contains(QLatin1String("\"Inch\\x1B]0;owned\\x07\" holds control "
                                                 "characters, which are no text: U+001B, U+0007")),
             qPrintable(controls.err));
    QVERIFY(!controls.err.contains(QLatin1Char('\x1b')));
    QCOMPARE(folder.bytes(), before);

    // A source that cannot be read is an error with 1, not a refusal with 2.
    const Run missing = run(folder.program(), {"--import", "100", text + QLatin1String(".none")});
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(folder.bytes(), before);
}

// Export never writes over the data file or its journal, by whatever name it reaches them; any
// other name is written as the very bytes given.
void CommandLineTest::exportTargets_data()
{
    QTest::addColumn<QByteArray>("target"); // in the program's folder
    QTest::addColumn<QByteArray>("link");   // made a link to this, in the same folder, first
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told");

    // These two texts are what a refused export tells, for the data file and for its journal.
    const QString dataFile = QStringLiteral("it is the program's data file");
    const QString journal = QStringLiteral("it is the journal of the program's data file");
    // Crvn.cvd is the data file's name in the folder; 'prefix' is made below, so that
    // 'prefix/../Crvn.cvd' names the data file.
    QTest::newRow("the data file") << QByteArray("Crvn.cvd") << QByteArray() << 1 << dataFile;
    QTest::newRow("a link to the data file")
        << QByteArray("length.txt") << QByteArray("Crvn.cvd") << 1 << dataFile;
    QTest::newRow("the data file by a longer way")
        << QByteArray("prefix/../Crvn.cvd") << QByteArray() << 1 << dataFile;
    QTest::newRow("the journal's path")
        << QByteArray("Crvn.cvd-journal") << QByteArray() << 1 << journal;
    QTest::newRow("a link to the journal's path")
        << QByteArray("length.txt") << QByteArray("Crvn.cvd-journal") << 1 << journal;
    // A byte 0xFF makes the name invalid as UTF-8; the export must still write under exactly these
    // bytes.
    QTest::newRow("a name that is not UTF-8")
        << QByteArray("out\xff.txt") << QByteArray() << 0 << QString();
}

void CommandLineTest::exportTargets()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, link);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    ProgramFolder folder(m_shipped);
    // Paths in local 8-bit form, for the POSIX calls below.
    const QByteArray dir = QFile::encodeName(folder.dir());
    QVERIFY(QDir(folder.dir()).mkdir(QStringLiteral("prefix")));
    // The target name becomes a relative link to the row's file in the same folder, made before
    // the program runs.
    if (!link.isEmpty())
        QCOMPARE(::symlink(link.constData(), (dir + '/' + target).constData()), 0);
    // A data file for its owner's eyes only: what the export makes is no more open.
    QVERIFY(QFile::setPermissions(folder.dataPath(), QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = folder.bytes();

    // The name goes to the program as bytes, through the shell: printf makes them from octal.
    QByteArray escaped;
    // Each byte becomes a backslash and three octal digits: 'C', 0x43, becomes \103. The command
    // line then carries only ASCII, whatever bytes the name holds.
    for (const char c : target)
        escaped += QByteArray("\\") + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
    QProcess process;
    process.setProcessEnvironment(shellEnvironment());
    // Set so that the program's working directory is not the folder itself.
    process.setWorkingDirectory(folder.dir() + QLatin1String("/prefix"));
    // $0 is the program, $1 the folder and $2 the octal text. printf turns the text back into the
    // name's bytes, and exec makes the exit code the program's own.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec \"$0\" --export 6 \"$1/$(printf \"$2\")\""),
                   folder.program(), folder.dir(), QString::fromLatin1(escaped)});
    QVERIFY(process.waitForFinished(test::kStartWaitMs));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    if (told.isEmpty())
        QCOMPARE(err, QString());
    else
        QVERIFY2(err.contains(told), qPrintable(err));
    QCOMPARE(folder.bytes(), before);
    QVERIFY(!QFile::exists(folder.dataPath() + QLatin1String("-journal")));
    // Only the row with a name that is not UTF-8 succeeds: the file must exist, have content and
    // be closed to group and others, as the data file is.
    if (exitCode == 0) {
        struct stat written {
        };
        // stat gets the raw bytes, so it finds the file only under exactly the name given.
        QCOMPARE(::stat((dir + '/' + target).constData(), &written), 0);
        QVERIFY(written.st_size > 0);
        QCOMPARE(written.st_mode & 077, mode_t(0));
        // Not under the name that the bytes would read as text.
        QVERIFY(!QFile::exists(QDir(folder.dir()).filePath(QFile::decodeName(target))));
        // Qt itself cannot name the file to remove it with the folder.
        QCOMPARE(::unlink((dir + '/' + target).constData()), 0);
    }
}

// While the program runs on the data file, the command line reads it, and refuses to write it.
void CommandLineTest::besideARunningCopy()
{
    ProgramFolder folder(m_shipped);
    const QString text = QDir(folder.dir()).filePath(QStringLiteral("area.txt"));
    // A DataFile held open on the data file stands for a running copy of the program for as long
    // as this test runs.
    DataFile holder;
    QCOMPARE(holder.open(folder.dataPath()).status, DataFile::OpenStatus::Ok);
    const QByteArray before = folder.bytes();

    // With the file held, a conversion and an export still work; only the import is refused.
    QCOMPARE(run(folder.program(), {"--convert", "1", "in", "cm"}).out, QStringLiteral("2.54\n"));
    QCOMPARE(run(folder.program(), {"--export", "1", text}).exitCode, 0);
    const Run refused = run(folder.program(), {"--import", "1", text});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QLatin1String("the program is running on the data file")),
             qPrintable(refused.err));
    QCOMPARE(folder.bytes(), before);
}

// Another user who may read the data file (0644) holds a shared flock on it: an import names
// that user and what to do, never a running copy of the program, and writes nothing; reading
// goes on.
void CommandLineTest::besideAnotherUsersLock()
{
    // Making a process of another user needs root.
    if (::geteuid() != 0)
        QSKIP("needs a second user (uid 65534, nobody) to hold the lock: run as root");
    ProgramFolder folder(m_shipped);
    QCOMPARE(::chmod(QFile::encodeName(folder.dataPath()).constData(), 0644), 0);
    const QString text = QDir(folder.dir()).filePath(QStringLiteral("area.txt"));
    QCOMPARE(run(folder.program(), {"--export", "1", text}).exitCode, 0);
    const QByteArray path = QFile::encodeName(folder.dataPath());
    // The pipe tells the parent whether the child took its lock, before the parent runs the
    // import.
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t holder = ::fork();
    // The child opens the file while still root, then drops its groups, its group and its user to
    // 65534, in that order, since setgid and setgroups fail once the user is no longer root. It
    // then takes a shared flock without blocking, reports 'y' or 'n', and pauses until it is
    // killed, so the lock stays held.
    if (holder == 0) {
        ::close(ready[0]);
        const int fd = ::open(path.constData(), O_RDONLY);
        char answer = fd >= 0 && ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 &&
                              ::setuid(65534) == 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0
                          ? 'y'
                          : 'n';
        (void)!::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    // The guard kills and reaps the child on every way out of the test, a failed comparison
    // included, so no process keeps the lock.
    const auto end = qScopeGuard([holder] {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
    });
    ::close(ready[1]);
    char answer = 'n';
    // Blocks until the child has answered, so the lock is certain before the import runs.
    QCOMPARE(::read(ready[0], &answer, 1), ssize_t(1));
    ::close(ready[0]);
    QCOMPARE(answer, 'y');
    const QByteArray before = folder.bytes();

    const Run refused = run(folder.program(), {"--import", "1", text});
    QCOMPARE(refused.exitCode, 1);
    // The message names the lock's user and suggests chmod 600, and never blames a running copy of
    // the program.
    QVERIFY2(refused.err.contains(QLatin1String("is held by user nobody")) &&
                 refused.err.contains(QLatin1String("chmod 600")) &&
                 !refused.err.contains(QLatin1String("the program is running")),
             qPrintable(refused.err));
    // Reading still works beside the other user's lock.
    QCOMPARE(run(folder.program(), {"--convert", "1", "in", "cm"}).out, QStringLiteral("2.54\n"));
    QCOMPARE(folder.bytes(), before);
}

void CommandLineTest::journalBeforeReading_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("told"); // as a warning on the error output; empty for nothing
    // Each row plants one thing at the journal's path; the cut save alone is put back in silence.
    QTest::newRow("cut-off save of this file") << "cut save"
                                               << "";
    QTest::newRow("journal of another file") << "other file"
                                             << "was set aside as";
    QTest::newRow("named pipe") << "pipe"
                                << "A named pipe stands where";
    QTest::newRow("folder") << "folder"
                            << "A folder stands where";
    QTest::newRow("another user's file") << "other user"
                                         << "A file of another user stands where";
}

// Before a command reads, the journal of a save cut off in this file is put back. Anything else
// at the journal's path is told as a warning, never waited on, and nothing of it reaches the
// file: a command that only reads answers all the same, an import (a save of many records,
// which needs the journal's place) changes nothing and ends with exit status 1.
void CommandLineTest::journalBeforeReading()
{
    QFETCH(QString, planted);
    QFETCH(QString, told);
    if (planted == QLatin1String("other user") && ::geteuid() != 0)
        QSKIP("needs a second user (uid 65534) to own the file: run as root");
    ProgramFolder folder(m_shipped);
    // The journal stands at the data file's path with DataFile's suffix added.
    const QString journal = folder.dataPath() + QLatin1String(DataFile::kJournalSuffix);
    const QByteArray before = folder.bytes();
    // The record that holds converter 6's title, to be overwritten with a unit record named 'Cut'.
    const int title = rec::kConverterTitle(6);
    const RawRecord cut = encode(UnitRecord{QStringLiteral("1"), QStringLiteral("Cut"), {}});
    if (planted == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    } else if (planted == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(journal));
    } else {
        // A cut save, or the other user's file, gets a journal made for this data file; 'other
        // file' gets a default Journal, one that does not belong to it.
        Journal written =
            planted == QLatin1String("cut save") || planted == QLatin1String("other user")
                ? test::journalFor(folder.dataPath())
                : Journal{};
        RawRecord old{};
        // Records are numbered from 1, so record 3 starts at 2 * kRecordSize; the title's current
        // bytes are kept as the entry's old content.
        std::copy_n(before.constData() + (title - 1) * kRecordSize, kRecordSize, old.begin());
        // Each entry holds the record's number, its old bytes and its new bytes. The file is then
        // given the new ones, as a save cut off after writing would leave it.
        written.entries.push_back({title, old, cut});
        QFile f(journal);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(encodeJournal(written)) > 0);
        f.close();
        folder.data().setRecord(title, cut);
        // The journal is handed to user 65534 only after the test has written it.
        if (planted == QLatin1String("other user"))
            QCOMPARE(::chown(QFile::encodeName(journal).constData(), 65534, 65534), 0);
    }
    // The file as planted, with 'Cut' in place of the title, for the rows whose journal is not put
    // back.
    const QByteArray planted_ = folder.bytes();
    const Run done = run(folder.program(), {"--list", "6"});
    QCOMPARE(done.exitCode, 0);
    // Put back without a word: the file equals its state before the plant, and the journal is
    // gone.
    if (told.isEmpty()) {
        QCOMPARE(done.err, QString());
        QCOMPARE(folder.bytes(), before);
        QVERIFY(!QFile::exists(journal));
        return;
    }
    // A warning that names the row's reason and the journal's path, and the list is still printed.
    QVERIFY2(done.err.contains(QLatin1String(": warning: ")) && done.err.contains(told) &&
                 done.err.contains(journal),
             qPrintable(done.err));
    QVERIFY(done.out.contains(QLatin1String("\n")));
    // A journal of another file is moved aside and not applied, so the file keeps its 'Cut'
    // record.
    if (planted == QLatin1String("other file")) {
        // Set aside: nothing stands in the way any more.
        QVERIFY(!QFile::exists(journal));
        QCOMPARE(folder.bytes(), planted_);
        return;
    }
    // In the other rows the journal's path stays blocked: every reading command repeats the
    // warning and answers, and the file stays untouched.
    const Run converted = run(folder.program(), {"--convert", "1", "mile", "km"});
    QCOMPARE(converted.exitCode, 0);
    QCOMPARE(converted.out, QStringLiteral("1.609344\n"));
    QVERIFY2(converted.err.contains(told), qPrintable(converted.err));
    QCOMPARE(folder.bytes(), planted_);

    const QString text = QDir(folder.dir()).filePath(QStringLiteral("six.txt"));
    QCOMPARE(run(folder.program(), {"--export", "6", text}).exitCode, 0);
    // An import needs the journal's place, so it fails with 1 and tells the reason as its error,
    // not as a warning.
    const Run imported = run(folder.program(), {"--import", "7", text});
    QCOMPARE(imported.exitCode, 1);
    QVERIFY2(imported.err.contains(told) && !imported.err.contains(QLatin1String("warning")),
             qPrintable(imported.err));
    QCOMPARE(folder.bytes(), planted_);
}

void CommandLineTest::missingDataFile()
{
    ProgramFolder folder(m_shipped);
    QVERIFY(QFile::remove(folder.dataPath()));
    const Run done = run(folder.program(), {"--list"});
    QCOMPARE(done.exitCode, 1);
    QVERIFY2(done.err.contains(QLatin1String("is missing")), qPrintable(done.err));
    // The program does not make a new data file where it found none.
    QVERIFY(!QFile::exists(folder.dataPath()));
}

// corvane, the command line as a program of its own, answers as Crvnw does from the data file
// beside it, without a display, and ends with the same exit codes.
void CommandLineTest::corvaneOnTheSameDataFile()
{
    ProgramFolder folder(m_shipped);
    // CRVN_CORVANE is the path of the built corvane program; the copy sits beside the copied data
    // file and uses it.
    const QString corvane = QDir(folder.dir()).filePath(QStringLiteral("corvane"));
    QVERIFY(QFile::copy(QStringLiteral(CRVN_CORVANE), corvane));
    const QByteArray before = folder.bytes();
    for (const QStringList& arguments :
         {QStringList{"--convert", "30", "psi", "bar"}, QStringList{"--convert", "1", "ton", "kg"},
          QStringList{"--list", "Length"}, QStringList{"--convert", "1", "zorkmid", "m"}}) {
        const Run mine = run(corvane, arguments);
        const Run crvnw = run(folder.program(), arguments);
        QCOMPARE(mine.exitCode, crvnw.exitCode);
        QCOMPARE(mine.out, crvnw.out);
        // corvane's messages begin with its own name; with that name replaced by 'Crvnw' they
        // equal the other program's messages.
        QVERIFY(mine.err.startsWith(QLatin1String("corvane: ")) || mine.err.isEmpty());
        QCOMPARE(QString(mine.err).replace(QLatin1String("corvane"), QLatin1String("Crvnw")),
                 crvnw.err);
    }
    // Both programs could agree and still be wrong, so one answer is also checked against its
    // known value.
    QCOMPARE(run(corvane, {"--convert", "30", "psi", "bar"}).out,
             QStringLiteral("2.06842718795051\n"));
    QCOMPARE(folder.bytes(), before);
}

// An import reads its source whole before it opens the data file: while it still waits for its
// standard input, the data file is not open in it and the window could take the file.
void CommandLineTest::importReadsItsSourceBeforeTakingTheFile()
{
    ProgramFolder folder(m_shipped);
    const QString corvane = QDir(folder.dir()).filePath(QStringLiteral("corvane"));
    QVERIFY(QFile::copy(QStringLiteral(CRVN_CORVANE), corvane));
    // Converter 6's text, exported through standard output, to be fed back through the pipe.
    const QByteArray text = run(corvane, {"--export", "6", "-"}).out.toUtf8();
    QVERIFY(text.startsWith("Corvane converter 1\n"));

    // Its standard input is a named pipe of the test's, so that the test sees it read.
    const QByteArray input = QFile::encodeName(QDir(folder.dir()).filePath(QStringLiteral("in")));
    QCOMPARE(::mkfifo(input.constData(), 0600), 0);
    // Opened for reading and writing, so the open does not wait for a reader and the pipe never
    // has zero writers. O_CLOEXEC keeps the descriptor out of the child: a child holding a writer
    // would never see the end of its input.
    const int writer = ::open(input.constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(writer >= 0);
    // Closes the writer if a check fails first; it is dismissed before the deliberate close below.
    auto closed = qScopeGuard([writer] { ::close(writer); });
    QProcess importing;
    importing.setProcessEnvironment(shellEnvironment());
    importing.setStandardInputFile(QFile::decodeName(input));
    importing.start(corvane, {"--import", "100", "-"});
    QVERIFY(importing.waitForStarted(test::kStartWaitMs));
    // Only half the text goes in first, so the import is caught waiting in its read.
    const QByteArray half = text.left(text.size() / 2);
    QCOMPARE(::write(writer, half.constData(), size_t(half.size())), ssize_t(half.size()));
    // Once it has taken the first half it waits in a read for the rest.
    auto unread = [writer] {
        int count = -1;
        return ::ioctl(writer, FIONREAD, &count) == 0 ? count : -1;
    };
    QTRY_COMPARE_WITH_TIMEOUT(unread(), 0, test::kStartWaitMs);
    QCOMPARE(importing.state(), QProcess::Running);
    // On Linux each open descriptor of a process appears here as a link to the file it holds; none
    // may point to the data file.
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(importing.processId()));
    for (const QFileInfo& fd : descriptors.entryInfoList(QDir::Files | QDir::System))
        QVERIFY2(fd.symLinkTarget() != folder.dataPath(), "the data file is open while reading");
    {
        // While the import waits, another DataFile can open the file, as a window would; it is
        // closed again at the end of this block, before the rest is written.
        DataFile window;
        QCOMPARE(window.open(folder.dataPath()).status, DataFile::OpenStatus::Ok);
    }
    const QByteArray rest = text.mid(half.size());
    QCOMPARE(::write(writer, rest.constData(), size_t(rest.size())), ssize_t(rest.size()));
    closed.dismiss();
    ::close(writer); // the end of its input
    QVERIFY(importing.waitForFinished(test::kStartWaitMs));
    // A failure shows the importer's own error output.
    QVERIFY2(importing.exitCode() == 0, importing.readAllStandardError().constData());
    // The import came through whole: converter 100 lists as converter 6 does.
    QCOMPARE(run(corvane, {"--list", "100"}).out, run(corvane, {"--list", "6"}).out);
}

// What only a process shows of the hostile paths (the store's own test has the whole table): the
// exit code, that nothing waits, that the message says why, and that neither the data file nor
// the file a link points to changes.
void CommandLineTest::hostilePathsThroughTheProgram_data()
{
    QTest::addColumn<QString>("command"); // --export or --import
    QTest::addColumn<QString>("plant");
    QTest::addColumn<QString>("told");
    const QString othersLink = QStringLiteral("is a link that user nobody (65534) put in the "
                                              "shared folder");
    const QString pipe = QStringLiteral("it is a named pipe, not a file");
    // Each kind of path is met by both commands.
    for (const QString& command : {QStringLiteral("--export"), QStringLiteral("--import")}) {
        const QByteArray c = command.toLatin1();
        QTest::addRow("%s through another user's link in a sticky folder", c.constData())
            << command << "others link" << othersLink;
        QTest::addRow("%s with a named pipe another user holds open", c.constData())
            << command << "pipe" << pipe;
        QTest::addRow("%s with a folder", c.constData()) << command << "folder"
                                                         << "it is a folder, not a file";
        QTest::addRow("%s with a device", c.constData()) << command << "device"
                                                         << "it is a device, not a file";
    }
}

void CommandLineTest::hostilePathsThroughTheProgram()
{
    QFETCH(QString, command);
    QFETCH(QString, plant);
    QFETCH(QString, told);
    if (plant == QLatin1String("others link") && ::geteuid() != 0)
        QSKIP("a link of another user (nobody, 65534) can only be made as root");
    ProgramFolder folder(m_shipped);
    const QString corvane = QDir(folder.dir()).filePath(QStringLiteral("corvane"));
    QVERIFY(QFile::copy(QStringLiteral(CRVN_CORVANE), corvane));
    // A converter text of the user's own, which a link of another user points to.
    const QString own = QDir(folder.dir()).filePath(QStringLiteral("length.txt"));
    QCOMPARE(run(corvane, {"--export", "6", own}).exitCode, 0);
    const QByteArray ownBytes = readAll(own);
    const QString shared = QDir(folder.dir()).filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    // The shared folder is world-writable with the sticky bit, as /tmp is; the program's folder is
    // 0755.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder.dir()).constData(), 0755) == 0);

    QString path = shared + QStringLiteral("/converter.txt");
    std::unique_ptr<PipeHolder> holder;
    if (plant == QLatin1String("others link")) {
        // lchown changes the owner of the link itself, not of the user's file it points to.
        QVERIFY(QFile::link(own, path));
        QVERIFY(::lchown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0);
    } else if (plant == QLatin1String("pipe")) {
        // A pipe anyone may open; it belongs to the other user when the test runs as root.
        // PipeHolder keeps it open, so a program that opened it would wait on it.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0666) == 0);
        if (::geteuid() == 0)
            QVERIFY(::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0);
        holder = std::make_unique<PipeHolder>(QFile::encodeName(path));
    } else if (plant == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else {
        // The device case uses /dev/zero and plants nothing in the shared folder.
        path = QStringLiteral("/dev/zero");
    }
    const QByteArray before = folder.bytes();

    // The run's own time limit fails a run that waits.
    const Run done = run(corvane, {command, "6", path});
    QCOMPARE(done.exitCode, 1);
    // The message begins with the path as given and says why it was refused.
    QVERIFY2(done.err.startsWith(QStringLiteral("corvane: %1 cannot be ").arg(path)) &&
                 done.err.contains(told),
             qPrintable(done.err));
    QCOMPARE(done.out, QString());
    QCOMPARE(folder.bytes(), before);
    // The user's own file behind the link keeps its bytes.
    QCOMPARE(readAll(own), ownBytes);
    QVERIFY(!QFile::exists(folder.dataPath() + QLatin1String("-journal")));
    // The shared folder holds just what was planted, and no file the program made or left behind.
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             plant == QLatin1String("device") ? QStringList()
                                              : QStringList{QStringLiteral("converter.txt")});
}

// No QApplication is made: this test drives processes and opens no window.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
