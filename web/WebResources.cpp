#include "web/WebResources.h"

#include <QFile>
#include <QHash>

// Resources of a static library are registered by hand, before the first lookup.
static void registerPageResources() {
    Q_INIT_RESOURCE(web);
}

namespace {

struct Entry {
    const char* path;
    const char* resource;
    const char* contentType;
};

constexpr Entry table[] = {
    {"/", ":/web/index.html", "text/html; charset=utf-8"},
    {"/index.html", ":/web/index.html", "text/html; charset=utf-8"},
    {"/live.js", ":/web/live.js", "text/javascript; charset=utf-8"},
    {"/live.css", ":/web/live.css", "text/css; charset=utf-8"},
    {"/icon.svg", ":/web/icon.svg", "image/svg+xml"},
};

QHash<QString, WebResource> loadTable() {
    registerPageResources();
    QHash<QString, WebResource> loaded;
    for (const Entry& entry : table) {
        QFile file(QString::fromLatin1(entry.resource));
        if (file.open(QIODevice::ReadOnly))
            loaded.insert(QString::fromLatin1(entry.path),
                          WebResource{.contentType = entry.contentType, .body = file.readAll()});
    }
    return loaded;
}

} // namespace

std::optional<WebResource> FindWebResource(const QString& path) {
    // Read once, on first use, and never written again: safe to share between threads.
    static const QHash<QString, WebResource> resources = loadTable();
    const auto found = resources.constFind(path);
    if (found == resources.constEnd())
        return std::nullopt;
    return *found;
}
