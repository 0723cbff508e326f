/*
 * Looks up the broker's password through libsecret. An entry is found by three attributes: the
 * fixed application name, the server and the user.
 */
#include "broker/SecretStore.h"

// GLib names a struct member "signals", which Qt keeps as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace {

// Static because libsecret gets a pointer to it. The entry with the null name ends the attribute
// list.
const SecretSchema* brokerSchema() {
    // Entries stored by secret-tool carry its own schema name: matched by attribute alone.
    static const SecretSchema schema = {"de.kronalt.Kronalt.Mqtt",
                                        SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {
                                            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"broker", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        },
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

class DesktopSecretStore final : public SecretStore {
public:
    // The server must be spelled as the entry was stored, here the "host:port" of
    // BrokerAddress::server(); another spelling finds nothing. The call blocks until the secret
    // service answers, so it belongs on a thread that may wait.
    std::optional<QString> password(const QString& server, const QString& user) override {
        GError* error = nullptr;
        // The attributes go in as name and value pairs, closed by the last nullptr.
        gchar* found = secret_password_lookup_sync(brokerSchema(), nullptr, &error, "application",
                                                   "kronalt", "broker", server.toUtf8().constData(),
                                                   "user", user.toUtf8().constData(), nullptr);
        // A failed lookup ends like a missing entry: the caller gets no password and no reason.
        if (error != nullptr)
            g_error_free(error);
        if (found == nullptr)
            return std::nullopt;
        QString password = QString::fromUtf8(found);
        // The buffer belongs to libsecret's allocator and is freed by its own function, after the
        // copy above.
        secret_password_free(found);
        return password;
    }
};

} // namespace

std::unique_ptr<SecretStore> CreateDesktopSecretStore() {
    return std::make_unique<DesktopSecretStore>();
}
