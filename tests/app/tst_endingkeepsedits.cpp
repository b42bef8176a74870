// Told to end (SIGTERM, SIGHUP), the program ends without a question, and what a question would
// have offered to save (the converter sheet's configure-mode edits, the percentage table's rows)
// is kept in a recovery file of the user's own beside the data file: the next start offers it
// back; Restore puts it into the windows as unsaved edits, Discard gives it up, Later keeps it
// for the start after.
#include "app/Application.h"
#include "app/TerminationSignals.h"
#include "calculators/Percentage1.h"
#include "converter/ConverterTestSupport.h"
#include "core/Recovery.h"
#include "store/Records.h"
#include "support/Harness.h"

#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::converter;

namespace
{

constexpr int kConverter = 10; // slot 10 of group 1

// Every record a save of the sheet or the percentage table would write.
QList<QByteArray> editedRecords(const TestDataFile& file)
{
    QList<QByteArray> records;
    for (int r = rec::kConverterTitle(kConverter); r <= rec::kConverterUnit(kConverter, 48); ++r)
        records << file.record(r);
    for (int r = 2; r <= 26; ++r)
        records << file.record(r);
    return records;
}

QString recoveryPath(const TestDataFile& file)
{
    return QDir(file.dir())
        .filePath(QFile::decodeName(recovery::recoveryFileName(QFile::encodeName(file.path()))));
}

// Clicks, with the mouse, the button of this caption in the next message box that shows, and
// keeps its text.
void clickInNextBox(const QString& caption, QString* text)
{
    QTimer::singleShot(10, [caption, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            clickInNextBox(caption, text);
            return;
        }
        *text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == caption) {
                realClick(button);
                return;
            }
        }
        box->close();
    });
}

} // namespace

class TestEndingKeepsEdits : public QObject
{
    Q_OBJECT

private slots:
    void endsWithoutAQuestionAndOffersTheEditsBack_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("table");
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("answer");
        for (const auto& [name, number] : {std::pair{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}}) {
            QTest::addRow("%s, the sheet's edits", name) << true << false << number << "Restore";
            QTest::addRow("%s, the table's rows", name) << false << true << number << "Restore";
            QTest::addRow("%s, both", name) << true << true << number << "Restore";
            QTest::addRow("%s, nothing unsaved", name) << false << false << number << "";
        }
        QTest::newRow("both, discarded") << true << true << int(SIGTERM) << "Discard";
        QTest::newRow("both, later") << true << true << int(SIGTERM) << "Later";
    }
    void endsWithoutAQuestionAndOffersTheEditsBack()
    {
        QFETCH(bool, sheet);
        QFETCH(bool, table);
        QFETCH(int, signalNumber);
        QFETCH(QString, answer);
        TestDataFile file;
        file.setConverterTitle(kConverter, QStringLiteral("Short"), QStringLiteral("Default"));
        setUnits(file, kConverter, {{"1", "alpha", "1"}, {"0", "beta", "2"}, {"1", "gamma", "3"}});
        const QList<QByteArray> stored = editedRecords(file);
        const QString kept = recoveryPath(file);
        {
            auto main = shownMainWindow(file);
            QVERIFY(main);
            // The sheet in configure mode either way; edits typed only where asked for.
            clickSlot(*main, kConverter);
            GeneralConverter* converter = main->converterSheet();
            click(converter->Command1);
            auto* percentage = qobject_cast<Percentage1*>(main->openTool(Tool::Percentage));
            QVERIFY(percentage);
            if (sheet) {
                QVERIFY(typeInto(converter->UnitName[0], QStringLiteral("typed name")));
                QVERIFY(typeInto(converter->UnitTitle, QStringLiteral("Typed title")));
            }
            if (table) {
                QVERIFY(typeInto(percentage->Text1[0], QStringLiteral("water")));
                QVERIFY(typeInto(percentage->w1[0], QStringLiteral("3")));
            }
            // Any message box would be answered, and counted.
            MessageBoxAnswer boxes(QMessageBox::Cancel);
            TerminationSignals termination;
            QVERIFY(termination.isInstalled());
            connect(&termination, &TerminationSignals::received, main.get(),
                    &MDIForm1::endWithoutQuestions);
            QVERIFY(::kill(::getpid(), signalNumber) == 0);
            QTRY_VERIFY_WITH_TIMEOUT(!main->dataFile().isOpen(), test::scaledMs(30000));
            QCOMPARE(boxes.texts(), QStringList());
        }
        QCOMPARE(editedRecords(file), stored);
        if (!sheet && !table) {
            QVERIFY(!QFile::exists(kept));
            return;
        }
        struct stat status {
        };
        QVERIFY(::lstat(QFile::encodeName(kept).constData(), &status) == 0);
        QVERIFY(S_ISREG(status.st_mode));
        QCOMPARE(status.st_uid, ::geteuid());
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
        // Nothing else was left beside the data file: no temporary name.
        QCOMPARE(QDir(file.dir()).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // The next start asks.
        auto main = shownMainWindow(file);
        QVERIFY(main);
        QString question;
        clickInNextBox(answer, &question);
        offerToRestore(*main);
        QVERIFY2(question.endsWith(QStringLiteral("Restore them?")), qPrintable(question));
        QCOMPARE(question.contains(QStringLiteral("\"Typed title\"")), sheet);
        QCOMPARE(question.contains(QStringLiteral("percentage table")), table);
        QCOMPARE(QFile::exists(kept), answer == QLatin1String("Later"));
        GeneralConverter* converter = main->converterSheet();
        auto* percentage = qobject_cast<Percentage1*>(main->toolWindow(Tool::Percentage));
        if (answer != QLatin1String("Restore")) {
            QVERIFY(!converter || !converter->unsavedEdits());
            QVERIFY(!percentage);
        } else {
            if (sheet) {
                QVERIFY(converter);
                QVERIFY(converter->isConfigureMode());
                QCOMPARE(converter->UnitTitle->text(), QStringLiteral("Typed title"));
                QCOMPARE(rowNames(*converter).mid(0, 3),
                         QStringList({"typed name", "beta", "gamma"}));
                QVERIFY(converter->unsavedEdits());
                QCOMPARE(main->slotButton(kConverter)->text(), QStringLiteral("Typed title"));
            }
            if (table) {
                QVERIFY(percentage);
                QCOMPARE(percentage->Text1[0]->text(), QStringLiteral("water"));
                QCOMPARE(percentage->w1[0]->text(), QStringLiteral("3"));
                QVERIFY(percentage->unsavedTable());
            }
        }
        // Restored edits are unsaved ones: the records still hold what they held.
        QCOMPARE(editedRecords(file), stored);
        MessageBoxAnswer discard(QMessageBox::Discard);
        QVERIFY(endProgram(*main, Ending::CloseBox));
    }

    void aQuestionAlreadyUpGivesWay_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void aQuestionAlreadyUpGivesWay()
    {
        // The user closes the program with unsaved edits, and the signal comes while "Save
        // changes" waits for an answer.
        QFETCH(int, signalNumber);
        TestDataFile file;
        file.setConverterTitle(kConverter, QStringLiteral("Short"), QStringLiteral("Default"));
        setUnits(file, kConverter, {{"1", "alpha", "1"}, {"0", "beta", "2"}, {"1", "gamma", "3"}});
        const QList<QByteArray> stored = editedRecords(file);
        auto main = shownMainWindow(file);
        QVERIFY(main);
        clickSlot(*main, kConverter);
        GeneralConverter* converter = main->converterSheet();
        click(converter->Command1);
        QVERIFY(typeInto(converter->UnitName[0], QStringLiteral("typed name")));
        TerminationSignals termination;
        QVERIFY(termination.isInstalled());
        connect(&termination, &TerminationSignals::received, main.get(),
                &MDIForm1::endWithoutQuestions);
        QString question;
        QTimer signalInsteadOfAnAnswer;
        connect(&signalInsteadOfAnAnswer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && question.isEmpty()) {
                question = box->text();
                ::kill(::getpid(), signalNumber);
            }
        });
        signalInsteadOfAnAnswer.start(5);

        main->close();
        QTRY_VERIFY_WITH_TIMEOUT(!main->dataFile().isOpen(), test::scaledMs(30000));
        QCOMPARE(question, QStringLiteral("Save changes to the converter \"Short\"?"));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(editedRecords(file), stored);
        const auto kept = recovery::read(QFile::encodeName(file.path()));
        QVERIFY(kept.recovery && kept.recovery->sheet);
        QCOMPARE(kept.recovery->sheet->text.units.at(0).name, QStringLiteral("typed name"));
    }
};

QTEST_MAIN(TestEndingKeepsEdits)
#include "tst_endingkeepsedits.moc"
