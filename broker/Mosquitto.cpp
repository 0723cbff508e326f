/*
 * Sets up handles of the Mosquitto library and translates its errors into the few states an
 * operator can act on. NewMosquitto prepares a handle but doesn't connect it; the caller sets
 * callbacks and connects. Later errors go through FailureOfError or FailureOfRefusal, and
 * BrokerStatusText turns the resulting state into the status line.
 */
#include "broker/Mosquitto.h"

#include "platform/SystemErrorText.h"

#include <mosquitto.h>
#include <mutex>

void MosquittoDeleter::operator()(mosquitto* handle) const {
    mosquitto_destroy(handle);
}

MosquittoHandle NewMosquitto(const BrokerAddress& address, const QString& caFile,
                             const std::optional<QString>& password, void* owner,
                             BrokerFailure& failure, const QString& keptSessionId) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mosquitto_lib_init(); });
    const QByteArray id = keptSessionId.toUtf8();
    // Without an id the library makes one up and the session is clean. With an id the session is
    // not clean, so the broker keeps it between connections.
    MosquittoHandle handle(
        mosquitto_new(id.isEmpty() ? nullptr : id.constData(), id.isEmpty(), owner));
    if (!handle) {
        failure = {BrokerState::Misconfigured, QStringLiteral("kein Speicher")};
        return nullptr;
    }
    // FailureOfRefusal reads the return codes of MQTT 3.1.1, so the two belong together.
    mosquitto_int_option(handle.get(), MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // Without a password the user name is sent alone, and the broker decides whether that is
    // enough.
    if (!address.user.isEmpty())
        mosquitto_username_pw_set(handle.get(), address.user.toUtf8().constData(),
                                  password ? password->toUtf8().constData() : nullptr);
    if (address.tls) {
        const QByteArray file = caFile.toLocal8Bit();
        // Without a CA file the system's certificate authorities vouch for the broker.
        const int result = caFile.isEmpty()
                               ? mosquitto_int_option(handle.get(), MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                               : mosquitto_tls_set(handle.get(), file.constData(), nullptr, nullptr,
                                                   nullptr, nullptr);
        if (result != MOSQ_ERR_SUCCESS) {
            failure = {BrokerState::TlsFailed,
                       QStringLiteral("CA-Datei „%1“ nicht lesbar").arg(caFile)};
            return nullptr;
        }
    }
    return handle;
}

// A TLS failure is inferred: the connection used TLS, was never accepted, and neither the network
// nor the name lookup explains the error. With TLS, ECONNREFUSED before acceptance gives Away, a
// handshake error gives TlsFailed, and the same error after acceptance gives Away.
BrokerFailure FailureOfError(int error, int systemError, bool tls, bool acknowledged) {
    // systemError means something only with MOSQ_ERR_ERRNO; other codes have the library's own
    // text.
    const QString reason = error == MOSQ_ERR_ERRNO ? SystemErrorText::german(systemError)
                                                   : QString::fromUtf8(mosquitto_strerror(error));
    const bool refused =
        error == MOSQ_ERR_ERRNO && (systemError == ECONNREFUSED || systemError == EHOSTUNREACH ||
                                    systemError == ENETUNREACH || systemError == ETIMEDOUT);
    if (tls && !acknowledged && !refused && error != MOSQ_ERR_EAI)
        return {BrokerState::TlsFailed, reason};
    return {BrokerState::Away, reason};
}

// Only codes 4 and 5 blame the login. Code 3, say, gives Away with the library's text.
BrokerFailure FailureOfRefusal(int connackCode) {
    switch (connackCode) {
    case 4: // bad user name or password
    case 5: // not authorised: Mosquitto's answer to a wrong password, too
        return {BrokerState::LoginRefused,
                QStringLiteral("Benutzername oder Passwort falsch, oder nicht berechtigt")};
    default:
        return {BrokerState::Away, QString::fromUtf8(mosquitto_connack_string(connackCode))};
    }
}

// Away with detail "x" and 2 waiting ends in "nicht erreichbar (x) – 2 Meldungen warten auf der
// Festplatte". Reached leaves the count out, since waiting messages are then on their way.
QString BrokerStatusText(BrokerState state, const QString& server, const QString& detail,
                         qsizetype waiting) {
    const QString why = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    const QString queued =
        waiting == 0   ? QString()
        : waiting == 1 ? QStringLiteral(" – 1 Meldung wartet auf der Festplatte")
                       : QStringLiteral(" – %1 Meldungen warten auf der Festplatte").arg(waiting);
    switch (state) {
    case BrokerState::Connecting:
        return QStringLiteral("MQTT: Verbindung zu %1 wird aufgebaut").arg(server) + queued;
    case BrokerState::Reached:
        return QStringLiteral("MQTT: Broker %1 erreicht").arg(server);
    case BrokerState::Away:
        return QStringLiteral("MQTT: Broker %1 nicht erreichbar").arg(server) + why + queued;
    case BrokerState::LoginRefused:
        return QStringLiteral("MQTT: Broker %1 lehnt die Anmeldung ab").arg(server) + why +
               QStringLiteral(", Passwort im Schlüsselbund prüfen") + queued;
    case BrokerState::TlsFailed:
        return QStringLiteral("MQTT: keine TLS-Verbindung zu %1").arg(server) + why +
               QStringLiteral(", Adresse und CA-Datei prüfen") + queued;
    case BrokerState::Misconfigured:
        return detail + queued;
    }
    return {};
}
