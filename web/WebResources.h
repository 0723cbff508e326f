#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A file of the page, compiled into the program.
struct WebResource {
    QByteArray contentType;
    QByteArray body;
};

// The page's files by the exact path a request names. The table is fixed: a path that is
// not in it is not found, whatever it holds ("..", "%2e%2e", a second slash), and no
// path from a request ever reaches the file system.
std::optional<WebResource> FindWebResource(const QString& path);
