/*
 * Queries the accessibility bus the way a screen reader does, for tests. Every query goes through
 * call, which repeats late answers until a scaled half-minute deadline, treats an unknown object
 * or method as gone, and keeps any other error as the client's failure, so every later call
 * returns nullopt at once. children, name, role and showing decode the answers of GetChildren, the
 * Properties Get of Name, GetRoleName and GetState. walk gathers showing objects depth first, and
 * walkApplications starts it from each application the registry lists.
 */
#include "AtSpiClient.h"

#include "support/Harness.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>

namespace crvn::test
{

namespace
{

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
// GetState packs the state bits into 32-bit words, so this bit is read from word 25 / 32 = 0, at
// bit 25 % 32 = 25.
constexpr int kStateShowing = 25; // ATSPI_STATE_SHOWING

} // namespace

AtSpiNode atSpiRegistry()
{
    return {QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("/org/a11y/atspi/accessible/root")};
}

AtSpiClient::AtSpiClient(const QDBusConnection& bus, int callTimeoutMs)
    : m_bus(bus), m_callTimeoutMs(callTimeoutMs)
{
}

std::optional<QDBusMessage> AtSpiClient::call(const AtSpiNode& node, const char* interface,
                                              const QString& method, const QVariantList& arguments)
{
    if (failed())
        return std::nullopt;
    QDBusMessage message =
        QDBusMessage::createMethodCall(node.service, node.path, QLatin1String(interface), method);
    message.setArguments(arguments);
    // The deadline covers all attempts of this one call together, while each single attempt may
    // wait up to m_callTimeoutMs.
    const QDeadlineTimer deadline(scaledMs(30000));
    for (;;) {
        const QDBusMessage reply = m_bus.call(message, QDBus::Block, m_callTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return reply;
        const QDBusError::ErrorType error = QDBusError(reply).type();
        if (error == QDBusError::UnknownObject || error == QDBusError::UnknownMethod)
            return std::nullopt; // gone
        const bool late = error == QDBusError::NoReply || error == QDBusError::Timeout ||
                          error == QDBusError::TimedOut;
        // Any error that is not a late answer, or a late answer once the deadline has passed,
        // becomes the failure that later calls stop on; the attempts follow each other with no
        // pause.
        if (!late || deadline.hasExpired()) {
            m_failure = QStringLiteral("%1.%2 on %3 %4: %5: %6")
                            .arg(QLatin1String(interface), method, node.service, node.path,
                                 reply.errorName(), reply.errorMessage());
            return std::nullopt;
        }
    }
}

std::optional<QList<AtSpiNode>> AtSpiClient::children(const AtSpiNode& node)
{
    const auto reply = call(node, kAccessible, QStringLiteral("GetChildren"));
    if (!reply)
        return std::nullopt;
    QList<AtSpiNode> nodes;
    // A reply with no arguments gives an empty list, not nullopt, so the node counts as present
    // but childless.
    if (reply->arguments().isEmpty())
        return nodes;
    // GetChildren answers with an array of (bus name, object path) structures, and each one is
    // read into a node.
    const auto argument = reply->arguments().first().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        AtSpiNode child;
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

std::optional<QString> AtSpiClient::name(const AtSpiNode& node)
{
    const auto reply = call(node, "org.freedesktop.DBus.Properties", QStringLiteral("Get"),
                            {QString::fromLatin1(kAccessible), QStringLiteral("Name")});
    if (!reply)
        return std::nullopt;
    // Properties Get wraps the value in a variant, which is unwrapped here; a reply with no
    // argument gives an empty string.
    return reply->arguments().value(0).value<QDBusVariant>().variant().toString();
}

std::optional<QString> AtSpiClient::role(const AtSpiNode& node)
{
    const auto reply = call(node, kAccessible, QStringLiteral("GetRoleName"));
    if (!reply)
        return std::nullopt;
    return reply->arguments().value(0).toString();
}

std::optional<bool> AtSpiClient::showing(const AtSpiNode& node)
{
    const auto reply = call(node, kAccessible, QStringLiteral("GetState"));
    if (!reply)
        return std::nullopt;
    if (reply->arguments().isEmpty())
        return false;
    QList<uint> words;
    reply->arguments().first().value<QDBusArgument>() >> words;
    // A reply with too few words counts as not showing, rather than reading past the end of the
    // list.
    return words.size() > kStateShowing / 32 &&
           (words[kStateShowing / 32] >> (kStateShowing % 32) & 1u);
}

bool AtSpiClient::doAction(const AtSpiNode& node, int action)
{
    return call(node, "org.a11y.atspi.Action", QStringLiteral("DoAction"), {action}).has_value();
}

QList<AtSpiSeen> AtSpiClient::walk(const AtSpiNode& root)
{
    return walk(root, 0);
}

QList<AtSpiSeen> AtSpiClient::walk(const AtSpiNode& root, int depth)
{
    QList<AtSpiSeen> seen;
    // Past 40 levels the walk returns nothing, which bounds the recursion on a very deep or cyclic
    // tree.
    if (depth > 40)
        return seen;
    // A node that is gone, or a client that has failed, yields no children, so the loop does
    // nothing.
    for (const AtSpiNode& child : children(root).value_or(QList<AtSpiNode>())) {
        if (!showing(child).value_or(false))
            continue;
        const auto childRole = role(child);
        const auto childName = name(child);
        // An object that vanished between these calls is dropped together with everything below
        // it.
        if (!childRole || !childName)
            continue;
        seen << AtSpiSeen{*childRole, *childName, child};
        if (*childRole != QLatin1String("list"))
            seen << walk(child, depth + 1);
    }
    return seen;
}

QList<AtSpiSeen> AtSpiClient::walkApplications()
{
    QList<AtSpiSeen> seen;
    for (const AtSpiNode& app : children(atSpiRegistry()).value_or(QList<AtSpiNode>()))
        seen << walk(app);
    return seen;
}

// Returns the first match as a pointer into seen, valid only while that list lives unchanged;
// nullptr when no entry matches.
const AtSpiSeen* findSeen(const QList<AtSpiSeen>& seen, const QString& role, const QString& name)
{
    for (const AtSpiSeen& s : seen) {
        if (s.role == role && s.name == name)
            return &s;
    }
    return nullptr;
}

QStringList listSeen(const QList<AtSpiSeen>& seen)
{
    QStringList lines;
    for (const AtSpiSeen& s : seen)
        lines << s.role + QStringLiteral(": ") + s.name;
    return lines;
}

} // namespace crvn::test
