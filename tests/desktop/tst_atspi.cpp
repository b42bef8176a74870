// What a screen reader on the desktop hears: the built program runs on an X server with its
// AT-SPI bridge on, and its accessibility tree is read over the accessibility bus, as Orca reads
// it. atspi_test.sh gives it the X server and a session bus of its own; without them it skips.

#include "support/ProgramProcess.h"
#include "support/TestDataFile.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTest>

using namespace crvn;

namespace
{

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr int kStateShowing = 25; // ATSPI_STATE_SHOWING

// One object of the accessibility tree: the application's bus name and the object's path.
struct Node {
    QString service;
    QString path;
};

struct Seen {
    QString role;
    QString name;
    Node node;
};

QDBusMessage call(const QDBusConnection& bus, const Node& node, const char* interface,
                  const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(node.service, node.path, QLatin1String(interface), method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 5000);
}

QList<Node> childrenOf(const QDBusConnection& bus, const Node& node)
{
    const QDBusMessage reply = call(bus, node, kAccessible, QStringLiteral("GetChildren"));
    QList<Node> nodes;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return nodes;
    const auto argument = reply.arguments().first().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        Node child;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> child.service >> path;
        argument.endStructure();
        child.path = path.path();
        nodes << child;
    }
    argument.endArray();
    return nodes;
}

QString nameOf(const QDBusConnection& bus, const Node& node)
{
    const QDBusMessage reply =
        call(bus, node, "org.freedesktop.DBus.Properties", QStringLiteral("Get"),
             {QString::fromLatin1(kAccessible), QStringLiteral("Name")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant().toString();
}

bool isShowing(const QDBusConnection& bus, const Node& node)
{
    const QDBusMessage reply = call(bus, node, kAccessible, QStringLiteral("GetState"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    QList<uint> words;
    reply.arguments().first().value<QDBusArgument>() >> words;
    return words.size() > kStateShowing / 32 &&
           (words[kStateShowing / 32] >> (kStateShowing % 32) & 1u);
}

// The objects that a screen reader presents: those showing on the screen, under `root`.
QList<Seen> walk(const QDBusConnection& bus, const Node& root, int depth = 0)
{
    QList<Seen> seen;
    if (depth > 40)
        return seen;
    for (const Node& child : childrenOf(bus, root)) {
        if (!isShowing(bus, child))
            continue;
        const QDBusMessage role = call(bus, child, kAccessible, QStringLiteral("GetRoleName"));
        seen << Seen{role.arguments().value(0).toString(), nameOf(bus, child), child};
        // The rows of a list speak for themselves; they are not walked.
        if (seen.last().role != QLatin1String("list"))
            seen << walk(bus, child, depth + 1);
    }
    return seen;
}

const Seen* find(const QList<Seen>& seen, const QString& role, const QString& name)
{
    for (const Seen& s : seen) {
        if (s.role == role && s.name == name)
            return &s;
    }
    return nullptr;
}

QStringList listed(const QList<Seen>& seen)
{
    QStringList lines;
    for (const Seen& s : seen)
        lines << s.role + QStringLiteral(": ") + s.name;
    return lines;
}

} // namespace

class TestAtSpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no X server: run through atspi_test.sh");
        QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
        const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
        if (!address.isValid())
            QSKIP("no accessibility bus: run through atspi_test.sh");
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address.value(), QStringLiteral("a11y")));
        QVERIFY(m_bus->isConnected());
    }

    void aScreenReaderHearsWhatEachControlIs()
    {
        test::ProgramFolder folder(test::shippedDataFile());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        std::unique_ptr<QProcess> program = test::startProgram(folder.program(), environment);
        QVERIFY(program);

        // The program's application object joins the registry's list once its window shows.
        const Node registry{QStringLiteral("org.a11y.atspi.Registry"),
                            QStringLiteral("/org/a11y/atspi/accessible/root")};
        QList<Seen> tree;
        const auto frameShows = [&] {
            for (const Node& app : childrenOf(*m_bus, registry)) {
                tree = walk(*m_bus, app);
                if (find(tree, QStringLiteral("frame"), QStringLiteral("Corvane 2002")))
                    return true;
            }
            return false;
        };
        QVERIFY2(QTest::qWaitFor(frameShows, 20000), qPrintable(listed(tree).join('\n')));

        // Toolbar buttons by their tooltips, never by their keys.
        for (const char* name : {"My Fun Clock", "World Clock", "Mass, Weight", "About Corvane"})
            QVERIFY2(find(tree, QStringLiteral("push button"), QLatin1String(name)), name);
        for (const char* key : {"MyClock", "WorldClock"})
            QVERIFY2(!find(tree, QStringLiteral("push button"), QLatin1String(key)), key);

        // A tool window is a dialog named by its title.
        const Seen* temperature =
            find(tree, QStringLiteral("push button"), QStringLiteral("Temperature"));
        QVERIFY(temperature);
        call(*m_bus, temperature->node, "org.a11y.atspi.Action", QStringLiteral("DoAction"), {0});
        const auto appears = [&](const QString& role, const QString& name) {
            return QTest::qWaitFor(
                [&] {
                    tree.clear();
                    for (const Node& app : childrenOf(*m_bus, registry))
                        tree << walk(*m_bus, app);
                    return find(tree, role, name) != nullptr;
                },
                10000);
        };
        QVERIFY2(appears(QStringLiteral("dialog"), QStringLiteral("Temperature")),
                 qPrintable(listed(tree).join('\n')));

        // The sheet, named by its converter, with its controls named for what they do.
        const Seen* length = find(tree, QStringLiteral("push button"), QStringLiteral("Length"));
        QVERIFY(length);
        call(*m_bus, length->node, "org.a11y.atspi.Action", QStringLiteral("DoAction"), {0});
        QVERIFY2(appears(QStringLiteral("push button"), QStringLiteral("Close converter")),
                 qPrintable(listed(tree).join('\n')));
        QVERIFY2(find(tree, QStringLiteral("frame"), QStringLiteral("Length")),
                 qPrintable(listed(tree).join('\n')));
        QVERIFY(find(tree, QStringLiteral("scroll bar"), QStringLiteral("Scroll the units")));
        QVERIFY2(find(tree, QStringLiteral("combo box"), QStringLiteral("Decimal")),
                 qPrintable(listed(tree).filter(QStringLiteral("combo")).join('\n')));
        for (const Seen& s : tree) {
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
