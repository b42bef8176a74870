#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// What a screen reader reads of the accessibility bus (AT-SPI), for the tests.
namespace crvn::test
{

// One object of the accessibility tree: the application's bus name and the object's path.
struct AtSpiNode {
    QString service;
    QString path;
};

// An object a screen reader presents: its role, its name and where it is.
struct AtSpiSeen {
    QString role;
    QString name;
    AtSpiNode node;
};

// The registry, whose children are the applications.
AtSpiNode atSpiRegistry();

// Calls on the accessibility bus as a screen reader makes them. A call that gets no answer in
// time (a loaded machine, a program busy drawing) is made again, for a scaled half minute in
// all; an object that is no longer there (the tree changed under a walk) counts as gone. Any other
// error is kept as the client's failure, with its text, and every later call returns at once, so
// that a test fails with what the bus said, never with "nothing there".
class AtSpiClient
{
public:
    explicit AtSpiClient(const QDBusConnection& bus, int callTimeoutMs = 5000);

    // The children of a node; nullopt when the node is gone or the client has failed.
    std::optional<QList<AtSpiNode>> children(const AtSpiNode& node);
    std::optional<QString> name(const AtSpiNode& node);
    std::optional<QString> role(const AtSpiNode& node);
    std::optional<bool> showing(const AtSpiNode& node);
    bool doAction(const AtSpiNode& node, int action);

    // The objects showing on the screen under the node, depth first; the rows of a list speak for
    // themselves and are not walked.
    QList<AtSpiSeen> walk(const AtSpiNode& root);
    // The showing objects of every application the registry knows.
    QList<AtSpiSeen> walkApplications();

    bool failed() const { return !m_failure.isEmpty(); }
    const QString& failure() const { return m_failure; }

private:
    std::optional<QDBusMessage> call(const AtSpiNode& node, const char* interface,
                                     const QString& method, const QVariantList& arguments = {});
    QList<AtSpiSeen> walk(const AtSpiNode& root, int depth);

    QDBusConnection m_bus;
    int m_callTimeoutMs;
    QString m_failure;
};

const AtSpiSeen* findSeen(const QList<AtSpiSeen>& seen, const QString& role, const QString& name);
QStringList listSeen(const QList<AtSpiSeen>& seen);

} // namespace crvn::test
