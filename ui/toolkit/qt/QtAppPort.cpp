/*
 * Serves the freedesktop application interface on the session bus for one application id and turns
 * its calls into application messages. Open registers a virtual object at the path derived from
 * the id, then claims the id as a bus name, and undoes the object if the name is refused; the
 * destructor releases both. handleMessage answers each call at once on the bus side, using
 * Requests to translate it. It then hands the resulting messages to the main thread through a
 * queued call, where PostAppMessage takes them in order.
 */
#include "ui/toolkit/qt/QtAppPort.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMetaObject>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/toolkit/AppPort.h"
#include "ui/toolkit/qt/QtText.h"

namespace vorlix::toolkit::qt {

namespace {

constexpr auto kInterface = "org.freedesktop.Application";

// "org.example.App" is served at "/org/example/App".
QString ObjectPath(const QString& appId) {
    // Dots become slashes and dashes become underscores, since object path elements allow neither:
    // "org.example.my-app" gives "/org/example/my_app".
    QString path = QLatin1Char('/') + appId;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

std::optional<AppRequest> ActionRequest(const QString& action) {
    // Only these three action names are known; any other yields null, which turns the call into an
    // error reply.
    if (action == QLatin1String("quit")) return AppRequest::Quit;
    if (action == QLatin1String("hide")) return AppRequest::Hide;
    if (action == QLatin1String("show")) return AppRequest::Show;
    return std::nullopt;
}

// The requests a call stands for; null when the call is not understood.
std::optional<std::vector<AppMessage>> Requests(const QDBusMessage& message) {
    const QString member = message.member();
    const QString signature = message.signature();
    const QList<QVariant> args = message.arguments();
    // The signature is checked before any argument is read, so args.at(0) below exists and has the
    // expected type.
    if (member == QLatin1String("Activate") && signature == QLatin1String("a{sv}"))
        return std::vector<AppMessage>{{AppRequest::ToFront, {}}};
    if (member == QLatin1String("Open") && signature == QLatin1String("asa{sv}")) {
        std::vector<AppMessage> files;
        // Only files on this machine can be uploaded; other addresses are
        // left alone.
        for (const QString& uri : args.at(0).toStringList())
            if (const QUrl url(uri); url.isLocalFile())
                files.push_back({AppRequest::OpenFile, FromQt(url.toLocalFile())});
        // An Open that names no local file gives an empty list, not null: the call succeeds and
        // posts nothing.
        return files;
    }
    if (member == QLatin1String("ActivateAction") && signature == QLatin1String("sava{sv}")) {
        if (const std::optional<AppRequest> request = ActionRequest(args.at(0).toString()))
            return std::vector<AppMessage>{{*request, {}}};
    }
    return std::nullopt;
}

}  // namespace

QtAppPort* QtAppPort::Open(const QString& appId) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    std::unique_ptr<QtAppPort> port(new QtAppPort(appId, ObjectPath(appId)));
    // The unique_ptr keeps ownership until both registrations succeed, so every early return
    // deletes the port.
    if (!bus.registerVirtualObject(port->path_, port.get())) return nullptr;
    // The first instance keeps the name; a later one is refused at once.
    if (!bus.registerService(appId)) {
        bus.unregisterObject(port->path_);
        return nullptr;
    }
    return port.release();
}

QtAppPort::~QtAppPort() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(appId_);
    bus.unregisterObject(path_);
}

QString QtAppPort::introspect(const QString&) const {
    return QStringLiteral(
        "<interface name=\"org.freedesktop.Application\">"
        "<method name=\"Activate\"><arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/></method>"
        "<method name=\"Open\"><arg type=\"as\" name=\"uris\" direction=\"in\"/>"
        "<arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/></method>"
        "<method name=\"ActivateAction\"><arg type=\"s\" name=\"action_name\" direction=\"in\"/>"
        "<arg type=\"av\" name=\"parameter\" direction=\"in\"/>"
        "<arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/></method>"
        "</interface>");
}

bool QtAppPort::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Messages that are not method calls on this interface are reported as not handled.
    if (message.type() != QDBusMessage::MethodCallMessage || message.interface() != QLatin1String(kInterface))
        return false;
    std::optional<std::vector<AppMessage>> requests = Requests(message);
    // Null means an unknown member, signature or action; the caller gets an InvalidArgs error that
    // names the member.
    if (!requests) {
        connection.send(message.createErrorReply(QDBusError::InvalidArgs,
                                                 QStringLiteral("Unknown call or action: ") + message.member()));
        return true;
    }
    // The reply goes out before the messages are handled, so the caller does not wait for them.
    connection.send(message.createReply());
    // The bus may deliver on a thread of its own; the queue belongs to the
    // program's thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [queued = std::move(*requests)]() mutable {
            for (AppMessage& m : queued) PostAppMessage(std::move(m));
        },
        Qt::QueuedConnection);
    return true;
}

}  // namespace vorlix::toolkit::qt
