/*
 * Runs the installed command-line program in a temporary prefix and checks where it takes its data
 * file from and what it may create. User picks the account the program runs as: the test's own, or
 * nobody through setpriv when the test runs as root. Install builds prefix/bin, the shipped folder
 * and a home and xdg folder owned by that account, then runs the program with a chosen HOME and
 * XDG_DATA_HOME. The tests vary the file beside the program, its folder's permissions, the shipped
 * file and XDG_DATA_HOME, and read the path that --help prints through dataLine. They then check
 * the files and modes an import leaves, which folders are refused, and that read-only commands
 * leave home and xdg empty.
 */
#include "core/Product.h"
#include "support/ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace crvn;

namespace
{

// An empty array when the build's shipped file cannot be opened; initTestCase fails on that, so no
// later comparison against shippedBytes() runs on nothing.
QByteArray shippedBytes()
{
    QFile file(QStringLiteral(CRVN_BINARY_DIR "/Crvn.cvd.shipped"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing or unreadable file gives an empty array rather than an error, so checks such as
// contents(own) != shippedBytes() still compare two arrays.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user the program runs as: a second one (nobody) when the test runs as root, so that what
// root owns is truly out of its reach; else the test's own user, kept out by permissions.
struct User {
    // These defaults stay when the test is not root or either account is missing, and second stays
    // false; tests that need a second user skip in that case.
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    bool second = false;

    User()
    {
        if (::geteuid() != 0)
            return;
        // Both lookups must succeed. The ids found are the ones giveToUser chowns to, and they
        // match the --reuid and --regid names that run passes to setpriv.
        const passwd* nobody = ::getpwnam("nobody");
        const group* nogroup = ::getgrnam("nogroup");
        if (!nobody || !nogroup)
            return;
        uid = nobody->pw_uid;
        gid = nogroup->gr_gid;
        second = true;
    }
};

// An installed program: prefix/bin/Crvnw, the shipped data file in
// prefix/share/corvane2002/shipped, and
// a home folder and a data folder of the user's own beside them.
class Install
{
public:
    // The root is opened to 0755 so that a second user can reach the folders below it. The prefix
    // stays the test's own, while home and xdg become the user's, each 0700.
    explicit Install(const User& user) : m_user(user)
    {
        ::chmod(QFile::encodeName(m_root.path()).constData(), 0755);
        for (const char* folder : {"prefix/bin", "prefix/share/corvane2002/shipped"})
            QDir(m_root.path()).mkpath(QString::fromLatin1(folder));
        QFile::copy(test::builtProgram(), program());
        for (const char* folder : {"home", "xdg"}) {
            QDir(m_root.path()).mkpath(QString::fromLatin1(folder));
            giveToUser(path(folder), 0700);
        }
    }

    // Every path is taken relative to the temporary root, which is removed along with the Install.
    QString path(const char* relative) const
    {
        return QDir(m_root.path()).filePath(QString::fromLatin1(relative));
    }
    QString program() const { return path("prefix/bin/Crvnw"); }
    // The data file directly beside the program, as opposed to the shipped one under share.
    QString beside() const { return path("prefix/bin/Crvn.cvd"); }
    QString shipped() const { return path("prefix/share/corvane2002/shipped/Crvn.cvd"); }

    void ship() { writeFile(shipped(), shippedBytes()); }
    // QVERIFY and QCOMPARE inside this void helper return only from it. A failed write marks the
    // test failed, but the caller goes on.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // The user owns the file or folder, with these permissions.
    void giveToUser(const QString& target, mode_t mode)
    {
        const QByteArray native = QFile::encodeName(target);
        // Without root the ids are the test's own, so chown to oneself succeeds and only the chmod
        // changes anything.
        QCOMPARE(::chown(native.constData(), m_user.uid, m_user.gid), 0);
        QCOMPARE(::chmod(native.constData(), mode), 0);
    }

    // Runs the program as the user with the given environment; the standard output and the
    // exit code.
    std::pair<QString, int> run(const QStringList& arguments, const QByteArray& xdgDataHome) const
    {
        // XDG_DATA_HOME is removed first so a value from the harness never leaks in. A null array
        // leaves it unset; any non-null array is set, even the relative "xdg".
        QProcessEnvironment environment = test::programEnvironment();
        environment.insert(QStringLiteral("HOME"), path("home"));
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        if (!xdgDataHome.isNull())
            environment.insert(QStringLiteral("XDG_DATA_HOME"),
                               QString::fromLocal8Bit(xdgDataHome));
        QProcess process;
        process.setProcessEnvironment(environment);
        // Relative file names such as six.txt and length.txt are made in home, which is why
        // secondUserSavesAndReadsBack reads home/length.txt.
        process.setWorkingDirectory(path("home"));
        QStringList command{program()};
        command << arguments;
        // Under root the command is wrapped in setpriv so the program runs as nobody/nogroup with
        // no supplementary groups, and root-owned files are out of its reach.
        if (m_user.second)
            command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"),
                                  QStringLiteral("--regid=nogroup"),
                                  QStringLiteral("--clear-groups"), QStringLiteral("--")} +
                      command;
        // takeFirst yields either the program itself or setpriv, and the rest become its
        // arguments.
        process.start(command.takeFirst(), command);
        // A process that does not finish in time gives a marker text and -1, so every caller's
        // exit-code check fails.
        if (!process.waitForFinished(test::kStartWaitMs))
            return {QStringLiteral("(did not end)"), -1};
        // Standard error is appended to standard output, so refusal messages are found whichever
        // stream carries them.
        return {QString::fromLocal8Bit(process.readAllStandardOutput() +
                                       process.readAllStandardError()),
                process.exitCode()};
    }

private:
    User m_user;
    QTemporaryDir m_root;
};

// Returns the text after the first "Data file: " line (11 is that prefix's length), or an empty
// string when no such line exists, so a comparison fails.
QString dataLine(const QString& help)
{
    for (const QString& line : help.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Data file: ")))
            return line.mid(11);
    return {};
}

} // namespace

class TestDataLocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!shippedBytes().isEmpty()); }

    void whereTheDataFileIs_data()
    {
        QTest::addColumn<QString>("besideFile"); // "none", "read-only" or "writable"
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<QString>("xdg");      // "unset", "absolute" or "relative"
        QTest::addColumn<QString>("expected"); // "beside", "home" or "xdg"

        QTest::newRow("build tree") << "writable" << true << true << "unset"
                                    << "beside";
        // A writable file beside the program is used even when the folder holding it is read-only.
        QTest::newRow("the user's file in a folder of another's")
            << "writable" << false << true << "unset"
            << "beside";
        // A read-only file beside the program is still used when its folder is writable, even with
        // XDG_DATA_HOME set.
        QTest::newRow("read-only file in the user's folder")
            << "read-only" << true << true << "absolute"
            << "beside";
        // Nothing beside the program and a read-only folder: the user's own file goes under
        // home/.local/share.
        QTest::newRow("system-wide install") << "none" << false << true << "unset"
                                             << "home";
        QTest::newRow("system-wide install, XDG_DATA_HOME set")
            << "none" << false << true << "absolute"
            << "xdg";
        // A relative XDG_DATA_HOME is passed over and the home default is used.
        QTest::newRow("system-wide install, XDG_DATA_HOME relative")
            << "none" << false << true << "relative"
            << "home";
        // A read-only file in a read-only folder gives way to the user's own copy.
        QTest::newRow("read-only file beside, a shipped one too")
            << "read-only" << false << true << "unset"
            << "home";
        // With no file beside the program, a writable folder alone still leads to the XDG
        // location.
        QTest::newRow("per-user install") << "none" << true << true << "absolute"
                                          << "xdg";
        // With nothing shipped, the beside path is reported even though no file is there.
        QTest::newRow("nothing shipped") << "none" << false << false << "absolute"
                                         << "beside";
    }

    // Where the program takes its data file from, as --help tells it; --help makes nothing, the
    // first import makes the user's own as a copy of the shipped one, open to the user alone, in
    // a folder of theirs, and nothing installed changes.
    void whereTheDataFileIs()
    {
        QFETCH(QString, besideFile);
        QFETCH(bool, folderWritable);
        QFETCH(bool, shipped);
        QFETCH(QString, xdg);
        QFETCH(QString, expected);

        const User user;
        Install install(user);
        if (shipped)
            install.ship();
        if (besideFile != QLatin1String("none")) {
            install.writeFile(install.beside(), shippedBytes());
            install.giveToUser(install.beside(),
                               besideFile == QLatin1String("writable") ? 0644 : 0444);
        }
        // The folder's mode is set only after the beside file is written, so that writing still
        // works when the folder ends up 0555.
        install.giveToUser(install.path("prefix/bin"), folderWritable ? 0755 : 0555);
        // Maps the xdg column to the environment: "unset" to a null array, "relative" to the bare
        // name "xdg", and "absolute" to the full xdg path.
        const QByteArray xdgDataHome = xdg == QLatin1String("unset") ? QByteArray()
                                       : xdg == QLatin1String("relative")
                                           ? QByteArray("xdg")
                                           : QFile::encodeName(install.path("xdg"));

        // --help must succeed and create neither home/.local nor xdg/corvane2002, whatever
        // location it reports.
        const auto [help, exitCode] = install.run({QStringLiteral("--help")}, xdgDataHome);
        QCOMPARE(exitCode, 0);
        QVERIFY(!QFile::exists(install.path("home/.local")));
        QVERIFY(!QFile::exists(install.path("xdg/corvane2002")));
        const QString own = expected == QLatin1String("xdg")
                                ? install.path("xdg/corvane2002/Crvn.cvd")
                                : install.path("home/.local/share/corvane2002/Crvn.cvd");
        if (expected == QLatin1String("beside")) {
            QCOMPARE(dataLine(help), install.beside());
        } else {
            // Exporting converter 6 only reads, so the user's own file must still be absent
            // afterwards.
            QCOMPARE(dataLine(help), own);
            // A built-in converter travels through text unchanged: the import makes the copy and
            // changes none of its bytes.
            QCOMPARE(install
                         .run({QStringLiteral("--export"), QStringLiteral("6"),
                               QStringLiteral("six.txt")},
                              xdgDataHome)
                         .second,
                     0);
            QVERIFY(!QFile::exists(own));
            const auto [imported, importCode] = install.run(
                {QStringLiteral("--import"), QStringLiteral("6"), QStringLiteral("six.txt")},
                xdgDataHome);
            QVERIFY2(importCode == 0, qPrintable(imported));
            // Re-importing unchanged text must give a byte-for-byte copy of the shipped file.
            QCOMPARE(contents(own), shippedBytes());
            struct stat file {
            };
            struct stat folder {
            };
            QCOMPARE(::stat(QFile::encodeName(own).constData(), &file), 0);
            QCOMPARE(::stat(QFile::encodeName(QFileInfo(own).path()).constData(), &folder), 0);
            // The owner is the running user. Masking with 07777 drops the file-type bits and
            // leaves only the permission bits for comparison.
            QCOMPARE(file.st_uid, user.uid);
            QCOMPARE(file.st_mode & 07777, mode_t(0600));
            QCOMPARE(folder.st_mode & 07777, mode_t(0700));
            // No temporary file is left beside it.
            QCOMPARE(QDir(QFileInfo(own).path())
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("Crvn.cvd")});
        }
        // The installed files must be byte-for-byte what they were before.
        if (shipped)
            QCOMPARE(contents(install.shipped()), shippedBytes());
        if (besideFile != QLatin1String("none"))
            QCOMPARE(contents(install.beside()), shippedBytes());
    }

    // A second user of a system-wide install saves into a data file of their own and reads it
    // back at the next start; the installed files stay as they were.
    void secondUserSavesAndReadsBack()
    {
        const User user;
        Install install(user);
        // A system-wide install: a shipped file, no file beside the program, prefix/bin at 0555,
        // and XDG_DATA_HOME unset through the null array.
        install.ship();
        install.giveToUser(install.path("prefix/bin"), 0555);
        const QByteArray xdgDataHome;

        const auto [exported, exportCode] = install.run(
            {QStringLiteral("--export"), QStringLiteral("6"), QStringLiteral("length.txt")},
            xdgDataHome);
        QCOMPARE(exportCode, 0);
        // Importing converter 6's text into converter 100 is the save that forces the user's own
        // data file to be made.
        const auto [imported, importCode] = install.run(
            {QStringLiteral("--import"), QStringLiteral("100"), QStringLiteral("length.txt")},
            xdgDataHome);
        QVERIFY2(importCode == 0, qPrintable(imported));
        // "-" exports to standard output. Because run also appends standard error, the whole
        // output must equal the exported file.
        const auto [readBack, readCode] = install.run(
            {QStringLiteral("--export"), QStringLiteral("100"), QStringLiteral("-")}, xdgDataHome);
        QCOMPARE(readCode, 0);
        QCOMPARE(readBack.toUtf8(), contents(install.path("home/length.txt")));

        const QString own = install.path("home/.local/share/corvane2002/Crvn.cvd");
        QVERIFY(contents(own) != shippedBytes());
        // The own file differs from the shipped one yet has the same size: the import changed
        // records without growing the file.
        QCOMPARE(contents(own).size(), shippedBytes().size());
        QCOMPARE(contents(install.shipped()), shippedBytes());
        QVERIFY(!QFile::exists(install.beside()));
    }

    // A data folder that is not the user's own is not written into: a list reads the shipped
    // file, an import is refused.
    void foreignDataFolderRefused()
    {
        const User user;
        if (!user.second)
            QSKIP("needs a second user: run as root");
        Install install(user);
        install.ship();
        // The folder is made by the test, running as root, and opened to 0777, so it is not the
        // second user's own although that user may write into it.
        QVERIFY(QDir(install.path("xdg")).mkdir(QStringLiteral("corvane2002")));
        const QString foreign = install.path("xdg/corvane2002");
        QCOMPARE(::chmod(QFile::encodeName(foreign).constData(), 0777), 0);
        const QByteArray xdg = QFile::encodeName(install.path("xdg"));

        const auto [list, listCode] = install.run({QStringLiteral("--list")}, xdg);
        QCOMPARE(listCode, 0);
        QVERIFY(list.contains(QLatin1String("Length")));
        QCOMPARE(
            install
                .run({QStringLiteral("--export"), QStringLiteral("6"), QStringLiteral("six.txt")},
                     xdg)
                .second,
            0);
        const auto [output, exitCode] = install.run(
            {QStringLiteral("--import"), QStringLiteral("6"), QStringLiteral("six.txt")}, xdg);
        // The import fails with exit code 1 and the refusal text, and the folder stays empty.
        QCOMPARE(exitCode, 1);
        QVERIFY2(output.contains(QLatin1String("is not a folder of your own")), qPrintable(output));
        QVERIFY(QDir(foreign).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // The folder the data folder is made in: one that others may write lets them swap the
    // user's data folder for theirs, unless its sticky bit keeps them from it.
    void sharedDataHome_data()
    {
        QTest::addColumn<int>("mode");
        // Whether the import is expected to be refused in that folder's mode.
        QTest::addColumn<bool>("refused");
        QTest::newRow("others may write") << 0777 << true;
        QTest::newRow("others may write, sticky") << 01777 << false;
        QTest::newRow("the user's own") << 0700 << false;
    }
    void sharedDataHome()
    {
        QFETCH(int, mode);
        QFETCH(bool, refused);
        const User user;
        if (!user.second)
            QSKIP("needs a second user: run as root");
        Install install(user);
        install.ship();
        const QString xdg = install.path("xdg");
        QCOMPARE(::chmod(QFile::encodeName(xdg).constData(), mode_t(mode)), 0);
        // Only the shared modes hand the folder to root; in the 0700 case it stays owned by the
        // user, as the Install constructor left it.
        if (mode != 0700) // a shared folder belongs to someone else
            QCOMPARE(::chown(QFile::encodeName(xdg).constData(), 0, 0), 0);
        QCOMPARE(
            install
                .run({QStringLiteral("--export"), QStringLiteral("6"), QStringLiteral("six.txt")},
                     QFile::encodeName(xdg))
                .second,
            0);
        const auto [output, exitCode] = install.run(
            {QStringLiteral("--import"), QStringLiteral("6"), QStringLiteral("six.txt")},
            QFile::encodeName(xdg));
        QCOMPARE(exitCode, refused ? 1 : 0);
        QCOMPARE(output.contains(QLatin1String("other users may change")), refused);
        // The data folder exists exactly when the import was allowed.
        QCOMPARE(QFileInfo::exists(xdg + QStringLiteral("/corvane2002")), !refused);
    }

    void readingNeedsNoDataFileOfTheUsers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("answer"); // a line of the standard output
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")}
                                << QStringLiteral("Example: Crvnw --convert 30 psi bar");
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")}
                            << QStringLiteral("Example: Crvnw --convert 30 psi bar");
        // The expected version line is built from kApplicationTitle and the last word of
        // kVersionText.
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")}
                                   << QStringLiteral("Crvnw (%1) %2")
                                          .arg(kApplicationTitle, kVersionText.section(u' ', -1));
        QTest::newRow("conversion") << QStringList{QStringLiteral("--convert"), QStringLiteral("1"),
                                                   QStringLiteral("mile"), QStringLiteral("km")}
                                    << QStringLiteral("1.609344");
        QTest::newRow("list") << QStringList{QStringLiteral("--list")}
                              << QStringLiteral("6\tLength");
        QTest::newRow("units of a converter")
            << QStringList{QStringLiteral("--list"), QStringLiteral("Length")}
            << QStringLiteral("Mile (mi)\t0.0006213711922373339");
        QTest::newRow("export to the standard output")
            << QStringList{QStringLiteral("--export"), QStringLiteral("6"), QStringLiteral("-")}
            << QStringLiteral("Length");
    }

    // A system user or a cron job whose home may not be written: a command that only reads
    // answers from the shipped file and makes nothing, whether or not XDG_DATA_HOME is set.
    void readingNeedsNoDataFileOfTheUsers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, answer);
        const User user;
        Install install(user);
        install.ship();
        // prefix/bin, home and xdg all lose write permission, so any attempt to create a file or
        // folder would fail.
        install.giveToUser(install.path("prefix/bin"), 0555);
        install.giveToUser(install.path("home"), 0500);
        install.giveToUser(install.path("xdg"), 0500);
        // Each command runs twice: once with XDG_DATA_HOME unset and once with it set to the xdg
        // folder.
        for (const QByteArray& xdg : {QByteArray(), QFile::encodeName(install.path("xdg"))}) {
            const auto [output, exitCode] = install.run(arguments, xdg);
            QVERIFY2(exitCode == 0, qPrintable(output));
            // The answer must be a whole output line, or end a line, which covers lines that start
            // with other text.
            QVERIFY2(output.split(QLatin1Char('\n')).contains(answer) ||
                         output.contains(answer + QLatin1Char('\n')),
                     qPrintable(output));
            // No warning that a file or folder cannot be made may appear, even though making one
            // would fail.
            QVERIFY(!output.contains(QLatin1String("cannot be made")));
        }
        QVERIFY(QDir(install.path("home"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(QDir(install.path("xdg"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QCOMPARE(contents(install.shipped()), shippedBytes());
    }
};

// A GUI-less main suffices, since these tests only start processes and inspect files.
QTEST_GUILESS_MAIN(TestDataLocation)
#include "tst_datalocation.moc"
