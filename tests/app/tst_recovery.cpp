// The recovery file that keeps unsaved edits when the program is told to end: its content read
// back exactly, and a file of the user's own beside the data file, written through the folder
// without following a link and read only when it is the user's regular file open to nobody else.
#include "core/Recovery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace crvn;
using namespace crvn::recovery;

namespace
{

// Turns a path into the local 8-bit bytes that the recovery functions and the POSIX calls below
// take.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Fills both parts of a Recovery and puts the row's text into every free-text field. The units
// cover a shown unit, a blank hidden one and a half-typed factor "1e", which must come back as
// text rather than a number. Only rows 0 and 23 of the table are set, so any other row that is
// compared must round-trip at its default value.
Recovery sample(const QString& text)
{
    Recovery recovery;
    converter::ConverterText sheet{text, QStringLiteral("Sci 1"), {}};
    sheet.units.push_back({true, text, QStringLiteral("1.5")});
    sheet.units.push_back({false, QString(), QString()});
    sheet.units.push_back({false, QStringLiteral("half typed"), QStringLiteral("1e")});
    recovery.sheet = SheetEdits{42, sheet};
    PercentageTable table;
    table.heading = {text, QStringLiteral("2")};
    table.rows[0] = {text, QStringLiteral("3")};
    table.rows[23] = {QStringLiteral("last"), QStringLiteral("x")};
    recovery.percentage = table;
    return recovery;
}

// Checks presence before content. A part is dereferenced only when a has it, and by then the
// earlier QCOMPARE has shown that b has it too. A failed QCOMPARE returns from this helper only,
// but the failure is still recorded for the test.
void compare(const Recovery& a, const Recovery& b)
{
    QCOMPARE(bool(a.sheet), bool(b.sheet));
    if (a.sheet) {
        QCOMPARE(a.sheet->converter, b.sheet->converter);
        QCOMPARE(a.sheet->text.title, b.sheet->text.title);
        QCOMPARE(a.sheet->text.decimalChoice, b.sheet->text.decimalChoice);
        // The sizes are compared first, so the loop's indexing of b stays in range.
        QCOMPARE(a.sheet->text.units.size(), b.sheet->text.units.size());
        for (size_t i = 0; i < a.sheet->text.units.size(); ++i) {
            QCOMPARE(a.sheet->text.units[i].shown, b.sheet->text.units[i].shown);
            QCOMPARE(a.sheet->text.units[i].name, b.sheet->text.units[i].name);
            QCOMPARE(a.sheet->text.units[i].factor, b.sheet->text.units[i].factor);
        }
    }
    QCOMPARE(bool(a.percentage), bool(b.percentage));
    if (a.percentage) {
        QCOMPARE(a.percentage->heading.title, b.percentage->heading.title);
        QCOMPARE(a.percentage->heading.decimalChoice, b.percentage->heading.decimalChoice);
        // Walks the full fixed row count, so rows that were never set are compared as well.
        for (int i = 0; i < percentage::kRowCount; ++i) {
            QCOMPARE(a.percentage->rows[i].name, b.percentage->rows[i].name);
            QCOMPARE(a.percentage->rows[i].weight, b.percentage->rows[i].weight);
        }
    }
}

// Uses lstat so that a link reports itself, not its target. When nothing is at the path it gives
// 0, so S_ISREG on the result is false.
mode_t modeOf(const QString& path)
{
    struct stat status {
    };
    return ::lstat(native(path).constData(), &status) == 0 ? status.st_mode : 0;
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    // The rows cover shell and quote characters, control characters and a backslash, text outside
    // Latin-1 (including a character beyond the BMP), and an empty title. Each must survive any
    // escaping that toBytes does.
    void readBackExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Length");
        QTest::newRow("quotes and code") << QStringLiteral("Zq\"; id>~/x # '$(id)' `id`");
        QTest::newRow("tab, newline, backslash") << QStringLiteral("a\tb\nc\\d");
        QTest::newRow("beyond Latin-1") << QStringLiteral("µm → °C ∑ \U0001F600");
        QTest::newRow("empty") << QString();
    }
    // Round-trips twice: once in memory through toBytes and fromBytes, then through the file that
    // write places beside the data path.
    void readBackExactly()
    {
        QFETCH(QString, text);
        const Recovery recovery = sample(text);
        const auto back = fromBytes(toBytes(recovery));
        QVERIFY(back);
        compare(*back, recovery);

        QTemporaryDir folder;
        // The data file itself is never created; write and read work only from the recovery name
        // derived from this path.
        const QByteArray data = native(folder.filePath(QStringLiteral("Crvn.cvd")));
        QVERIFY(write(data, recovery).ok);
        const ReadResult read = recovery::read(data);
        QVERIFY(read.outcome.ok);
        QVERIFY(read.recovery);
        compare(*read.recovery, recovery);
    }

    // Each row must give no recovery. The cases are no bytes, non-JSON, a foreign format, version
    // 2 with an otherwise usable part, a valid header keeping neither part, an unknown converter
    // number (160), and a table with no rows.
    void whatIsNoRecoveryReadsAsNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("sheet 5\n");
        QTest::newRow("another format") << QByteArray(R"({"format":"x","version":1})");
        QTest::newRow("a later version")
            << QByteArray(R"({"format":"Corvane recovery","version":2,"percentage":{}})");
        QTest::newRow("nothing kept") << QByteArray(R"({"format":"Corvane recovery","version":1})");
        QTest::newRow("no such converter")
            << QByteArray(R"({"format":"Corvane recovery","version":1,"sheet":{"converter":160}})");
        QTest::newRow("a table of too few rows")
            << QByteArray(R"({"format":"Corvane recovery","version":1,"percentage":{"rows":[]}})");
    }
    void whatIsNoRecoveryReadsAsNone()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!fromBytes(bytes));
    }

    void writtenAsTheUsersOwnWithoutFollowingALink_data()
    {
        QTest::addColumn<QString>("atTheName");
        QTest::newRow("nothing") << QString();
        QTest::newRow("a link to another file") << QStringLiteral("link");
        QTest::newRow("a file open to others") << QStringLiteral("open file");
    }
    // In every case the name ends up as a regular 0600 file and the target elsewhere still reads
    // "untouched". So write replaced whatever stood at the name, and neither followed the link nor
    // reused the open file.
    void writtenAsTheUsersOwnWithoutFollowingALink()
    {
        QFETCH(QString, atTheName);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QString data = folder.filePath(QStringLiteral("Crvn.cvd"));
        const QString kept = folder.filePath(QStringLiteral("Crvn.cvd.recovery"));
        // The recovery name is the data file's name with ".recovery" appended, as the literal
        // comparison shows.
        QCOMPARE(QString::fromLatin1(recoveryFileName(native(data))),
                 QStringLiteral("Crvn.cvd.recovery"));
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("untouched");
        }
        if (atTheName == QLatin1String("link"))
            QVERIFY(QFile::link(target, kept));
        if (atTheName == QLatin1String("open file")) {
            QVERIFY(QFile::copy(target, kept));
            // chmod is called explicitly so the copy is open to everyone whatever the umask or
            // copied permissions were.
            QVERIFY(::chmod(native(kept).constData(), 0666) == 0);
        }

        QVERIFY(write(native(data), sample(QStringLiteral("x"))).ok);
        QVERIFY(S_ISREG(modeOf(kept)));
        // The mask 07777 keeps the setuid, setgid and sticky bits, so the mode must be exactly
        // 0600 and nothing more.
        QCOMPARE(modeOf(kept) & 07777, mode_t(0600));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("untouched"));
        // Nothing is left under another name.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("Crvn.cvd.recovery")});
    }

    // Gives the folder mode 0777 with no sticky bit. Write must refuse with that exact message and
    // leave nothing behind, not even a temporary file.
    void aFolderOthersMayWriteIsRefused()
    {
        QTemporaryDir folder;
        QVERIFY(::chmod(native(folder.path()).constData(), 0777) == 0);
        const QByteArray data = native(folder.filePath(QStringLiteral("Crvn.cvd")));
        const FileOutcome written = write(data, sample(QStringLiteral("x")));
        QVERIFY(!written.ok);
        QCOMPARE(written.error, QStringLiteral("others may write the folder"));
        QVERIFY(
            QDir(folder.path())
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        // Reading from such a folder also fails, rather than reporting that no recovery exists.
        QVERIFY(!recovery::read(data).outcome.ok);
    }

    void onlyTheUsersOwnRegularFileIsRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        // Removing is left to a regular file of the user's own; a link or anything else stays.
        QTest::addColumn<bool>("removable");
        // An empty error string makes the test skip the message check, so a link is only required
        // to fail.
        QTest::newRow("a link to a recovery") << "link"
                                              << "" << false;
        QTest::newRow("open to others") << "mode 0644"
                                        << "others may open it" << true;
        QTest::newRow("a pipe") << "fifo"
                                << "it is no regular file" << false;
        QTest::newRow("a folder") << "folder"
                                  << "it is no regular file" << false;
        QTest::newRow("too large") << "large"
                                   << "it is too large" << true;
    }
    // Puts one kind of object at the recovery name, then requires read to fail without a recovery.
    // Remove must delete only the regular files of the user's own.
    void onlyTheUsersOwnRegularFileIsRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QFETCH(bool, removable);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QByteArray data = native(folder.filePath(QStringLiteral("Crvn.cvd")));
        const QString kept = folder.filePath(QStringLiteral("Crvn.cvd.recovery"));
        if (kind == QLatin1String("link")) {
            // This is a genuine recovery written in another folder. The refusal can therefore come
            // only from the link, not from its content.
            const QByteArray other = native(elsewhere.filePath(QStringLiteral("Crvn.cvd")));
            QVERIFY(write(other, sample(QStringLiteral("x"))).ok);
            QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("Crvn.cvd.recovery")), kept));
        } else if (kind == QLatin1String("mode 0644")) {
            QVERIFY(write(data, sample(QStringLiteral("x"))).ok);
            QVERIFY(::chmod(native(kept).constData(), 0644) == 0);
        } else if (kind == QLatin1String("fifo")) {
            // Nobody writes it: a read that waited on it would hang here.
            QVERIFY(::mkfifo(native(kept).constData(), 0600) == 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Crvn.cvd.recovery")));
        } else {
            QFile file(kept);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 2 << 20 is 2097152 bytes, so the read limit lies at or below that size. Resizing
            // extends the file without writing data.
            QVERIFY(file.resize(2 << 20));
            // The mode is set to 0600 so that size is the only reason left for the refusal.
            QVERIFY(::chmod(native(kept).constData(), 0600) == 0);
        }
        const ReadResult read = recovery::read(data);
        QVERIFY(!read.recovery);
        QCOMPARE(read.outcome.ok, false);
        if (!error.isEmpty())
            QCOMPARE(read.outcome.error, error);
        QCOMPARE(remove(data).ok, removable);
        // isSymLink is checked as well, because exists follows links. A link left in place must
        // count as still there.
        QCOMPARE(QFileInfo(kept).exists() || QFileInfo(kept).isSymLink(), !removable);
    }

    // An absent recovery file is a normal start: read succeeds with nothing to restore, and
    // removing what is not there also succeeds.
    void noFileIsNoRecoveryAndNoFault()
    {
        QTemporaryDir folder;
        const QByteArray data = native(folder.filePath(QStringLiteral("Crvn.cvd")));
        const ReadResult read = recovery::read(data);
        QVERIFY(read.outcome.ok);
        QVERIFY(!read.recovery);
        QVERIFY(remove(data).ok);
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
