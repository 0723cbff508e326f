#pragma once

#include "broker/BrokerAddress.h"

#include <QString>
#include <memory>
#include <optional>

struct mosquitto;

struct MosquittoDeleter {
    void operator()(mosquitto* handle) const;
};
// One client connection's state in the library; a new one for each connection, so
// that nothing of a lost connection is sent again behind our back.
using MosquittoHandle = std::unique_ptr<mosquitto, MosquittoDeleter>;

// Why a connection attempt or a connection failed, in the terms the status line uses.
enum class BrokerState { Connecting, Reached, Away, LoginRefused, TlsFailed, Misconfigured };

struct BrokerFailure {
    BrokerState state = BrokerState::Away;
    QString detail;
};

// A handle set up for `address`: login, TLS with the CA file; a clean session unless
// a client id is given, whose session the broker keeps. The library is initialised
// once on first use. Null and the failure when the TLS settings are refused (a CA
// file that cannot be read).
MosquittoHandle NewMosquitto(const BrokerAddress& address, const QString& caFile,
                             const std::optional<QString>& password, void* owner,
                             BrokerFailure& failure, const QString& keptSessionId = {});

// What a connection error of the library means for the operator. `acknowledged` tells
// whether the broker had accepted the connection, which tells a TLS failure (the
// handshake comes first) from a connection lost later.
BrokerFailure FailureOfError(int error, int systemError, bool tls, bool acknowledged);
// The broker refused the login (CONNACK return code).
BrokerFailure FailureOfRefusal(int connackCode);

// The status line's text.
QString BrokerStatusText(BrokerState state, const QString& server, const QString& detail,
                         qsizetype waiting);
