#pragma once

#include <QString>
#include <memory>
#include <optional>

// Where the broker's passwords are kept: the desktop's secret store, never the settings
// file. Asked on the publication's own thread, as the store may take its time (it may
// even ask the user to unlock it).
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The password of `user` at the broker `server` ("host:port"); nullopt when none is
    // kept or the store cannot be reached.
    virtual std::optional<QString> password(const QString& server, const QString& user) = 0;
};

// The desktop's secret store through libsecret. An entry is found by the attributes
// "application" = "kronalt", "broker" = "host:port" and "user", as
// `secret-tool store --label="Kronalt MQTT" application kronalt broker host:1883 user NAME`
// puts it there.
std::unique_ptr<SecretStore> CreateDesktopSecretStore();
