// What a screen reader on the desktop hears: the built program runs on an X server with its
// AT-SPI bridge on, and its accessibility tree is read over the accessibility bus, as Orca reads
// it. atspi_test.sh gives it the X server and a session bus of its own; without them it skips.

#include "support/AtSpiClient.h"
#include "support/ProgramProcess.h"
#include "support/TestDataFile.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QTest>

using namespace crvn;
using namespace crvn::test;

class TestAtSpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            CRVN_SKIP_WITHOUT_TOOL("no X server: run through atspi_test.sh");
        QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
        const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
        if (!address.isValid())
            CRVN_SKIP_WITHOUT_TOOL("no accessibility bus: run through atspi_test.sh");
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address.value(), QStringLiteral("a11y")));
        QVERIFY(m_bus->isConnected());
    }

    void aScreenReaderHearsWhatEachControlIs()
    {
        ProgramFolder folder(shippedDataFile());
        QProcessEnvironment environment = programEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        std::unique_ptr<QProcess> program = startProgram(folder.program(), environment);
        QVERIFY(program);
        AtSpiClient client(*m_bus);

        // Each thing a screen reader should hear is waited for on its own, on a fresh walk of the
        // tree; a bus error ends the wait and fails the test with its text.
        QList<AtSpiSeen> tree;
        const auto appears = [&](const QString& role, const QString& name, int waitMs) {
            (void)QTest::qWaitFor(
                [&] {
                    tree = client.walkApplications();
                    return client.failed() || findSeen(tree, role, name) != nullptr;
                },
                waitMs);
            return !client.failed() && findSeen(tree, role, name) != nullptr;
        };
        const auto shows = [&](const QString& role, const QString& name) {
            return appears(role, name, kStartWaitMs);
        };
#define CRVN_VERIFY_SHOWS(role, name)                                                              \
    QVERIFY2(shows(QStringLiteral(role), QString(name)),                                           \
             qPrintable(client.failed() ? client.failure() : listSeen(tree).join('\n')))

        // The program's application object joins the registry's list once its window shows.
        CRVN_VERIFY_SHOWS("frame", QStringLiteral("Corvane 2002"));

        // Toolbar buttons by their tooltips, never by their keys.
        for (const char* name : {"My Fun Clock", "World Clock", "Mass, Weight", "About Corvane"})
            CRVN_VERIFY_SHOWS("push button", QLatin1String(name));
        for (const char* key : {"MyClock", "WorldClock"})
            QVERIFY2(!findSeen(tree, QStringLiteral("push button"), QLatin1String(key)), key);

        // A tool window is a dialog named by its title.
        CRVN_VERIFY_SHOWS("push button", QStringLiteral("Temperature"));
        QVERIFY2(
            client.doAction(
                findSeen(tree, QStringLiteral("push button"), QStringLiteral("Temperature"))->node,
                0),
            qPrintable(client.failure()));
        CRVN_VERIFY_SHOWS("dialog", QStringLiteral("Temperature"));

        // The sheet, named by its converter, with its controls named for what they do.
        CRVN_VERIFY_SHOWS("push button", QStringLiteral("Length"));
        QVERIFY2(
            client.doAction(
                findSeen(tree, QStringLiteral("push button"), QStringLiteral("Length"))->node, 0),
            qPrintable(client.failure()));
        CRVN_VERIFY_SHOWS("push button", QStringLiteral("Close converter"));
        CRVN_VERIFY_SHOWS("frame", QStringLiteral("Length"));
        CRVN_VERIFY_SHOWS("scroll bar", QStringLiteral("Scroll the units"));
        CRVN_VERIFY_SHOWS("combo box", QStringLiteral("Decimal"));
#undef CRVN_VERIFY_SHOWS
        for (const AtSpiSeen& s : tree) {
            QVERIFY2(s.name != QLatin1String("Command7") && s.name != QLatin1String("X"),
                     qPrintable(s.role + ": " + s.name));
            const bool control =
                s.role == QLatin1String("push button") || s.role == QLatin1String("scroll bar") ||
                s.role == QLatin1String("combo box") || s.role == QLatin1String("check box");
            QVERIFY2(!control || !s.name.trimmed().isEmpty(),
                     qPrintable(s.role + ": " + s.node.path));
        }
        program->kill();
        program->waitForFinished();
    }

private:
    std::unique_ptr<QDBusConnection> m_bus;
};

QTEST_MAIN(TestAtSpi)
#include "tst_atspi.moc"
