// The test harness's own rules, where they can fail: a program that answers later than the old
// fixed waits is still waited for under the time scale, and the accessibility client tells a bus
// error by its text, waits out a late answer and takes a vanished object for gone. harness_test.sh
// runs it on a session bus of its own.
#include "support/AtSpiClient.h"
#include "support/ProgramProcess.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>

using namespace crvn::test;

namespace
{

struct FakeChild {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const FakeChild& child)
{
    argument.beginStructure();
    argument << child.service << child.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, FakeChild& child)
{
    argument.beginStructure();
    argument >> child.service >> child.path;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(FakeChild)

namespace
{

const QString kService = QStringLiteral("org.corvane.HarnessTest");

// Accessible objects under /fake on a connection of their own, in a thread of their own so that
// a client blocked in a call on the main thread gets its answer:
//   /fake/refusing   answers every call with an error
//   /fake/late       lets the first call of each test go unanswered, then answers with one child
//   /fake/anything   else, no such object
class FakeAccessibles : public QDBusVirtualObject
{
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.path() == QLatin1String("/fake/refusing")) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                         QStringLiteral("refused by the test's bus")));
            return true;
        }
        if (message.path() == QLatin1String("/fake/late")) {
            if (m_lateCalls++ == 0)
                return true; // never answered
            QDBusMessage reply = message.createReply();
            const QList<FakeChild> children{{kService, QDBusObjectPath("/fake/child")}};
            reply << QVariant::fromValue(children);
            connection.send(reply);
            return true;
        }
        return false;
    }

private:
    int m_lateCalls = 0;
};

} // namespace

class TestHarness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qDBusRegisterMetaType<FakeChild>();
        qDBusRegisterMetaType<QList<FakeChild>>();
        if (!QDBusConnection::sessionBus().isConnected())
            CRVN_SKIP_WITHOUT_TOOL("no session bus: run through harness_test.sh");
        m_thread.start();
        m_fake = new FakeAccessibles;
        m_fake->moveToThread(&m_thread);
        QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                QStringLiteral("fake-service"));
        QVERIFY(service.registerVirtualObject(QStringLiteral("/fake"), m_fake,
                                              QDBusConnection::SubPath));
        QVERIFY(service.registerService(kService));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-service"));
        m_thread.quit();
        m_thread.wait();
        delete m_fake;
    }

    void aProgramLaterThanTheOldFixedWaitsIsWaitedFor()
    {
        // The old harness gave a start ten seconds, and the accessibility test's window twenty.
        QTemporaryDir folder;
        const QByteArray data = QFile::encodeName(folder.filePath(QStringLiteral("Crvn.cvd")));
        QProcess late;
        late.setProgram(QStringLiteral(CRVN_LATE_ANSWER));
        late.setArguments({QFile::decodeName(data), QStringLiteral("21000")});
        QElapsedTimer waited;
        waited.start();
        late.start();
        QVERIFY(late.waitForStarted(kStartWaitMs));
        QVERIFY(waitUntilAnswering(data, kStartWaitMs));
        QVERIFY(waited.elapsed() >= 21000);
        QVERIFY(endBySignal(late, SIGTERM, kStartWaitMs));
    }

    void aBusErrorFailsWithItsText()
    {
        AtSpiClient client(QDBusConnection::sessionBus());
        QVERIFY(!client.children({kService, QStringLiteral("/fake/refusing")}));
        QVERIFY(client.failed());
        QVERIFY2(client.failure().contains(QLatin1String("AccessDenied")) &&
                     client.failure().contains(QLatin1String("refused by the test's bus")),
                 qPrintable(client.failure()));
        // Later calls do not hide it behind "nothing there".
        QVERIFY(client.walkApplications().isEmpty());
        QVERIFY(client.failure().contains(QLatin1String("refused by the test's bus")));
    }

    void aLateAnswerIsAskedForAgain()
    {
        AtSpiClient client(QDBusConnection::sessionBus(), 500);
        const auto children = client.children({kService, QStringLiteral("/fake/late")});
        QVERIFY2(!client.failed(), qPrintable(client.failure()));
        QVERIFY(children);
        QCOMPARE(children->size(), 1);
        QCOMPARE(children->first().path, QStringLiteral("/fake/child"));
    }

    void aVanishedObjectIsGoneNotAFailure()
    {
        AtSpiClient client(QDBusConnection::sessionBus());
        QVERIFY(!client.children({kService, QStringLiteral("/elsewhere")}));
        QVERIFY2(!client.failed(), qPrintable(client.failure()));
    }

private:
    QThread m_thread;
    FakeAccessibles* m_fake = nullptr;
};

QTEST_MAIN(TestHarness)
#include "tst_harness.moc"
