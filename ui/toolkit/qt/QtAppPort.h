#pragma once
// The freedesktop application interface (org.freedesktop.Application) on
// the session bus: Activate, Open with file URIs, and ActivateAction for
// "quit", "hide" and "show". Calls become queued application messages
// (AppPort.h); the bus is served by Qt's event processing inside the one
// wait.
#include <QDBusVirtualObject>
#include <QString>

namespace vorlix::toolkit::qt {

class QtAppPort final : public QDBusVirtualObject {
public:
    // Owns `appId` on the session bus and serves the interface at the path
    // made from it; null when there is no bus or the name is taken.
    static QtAppPort* Open(const QString& appId);
    ~QtAppPort() override;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QtAppPort(QString appId, QString path) : appId_(std::move(appId)), path_(std::move(path)) {}

    QString appId_;
    QString path_;
};

}  // namespace vorlix::toolkit::qt
