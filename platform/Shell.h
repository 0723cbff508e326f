#pragma once

#include <QUrl>

// The desktop shell: open a link or a document with its default application.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};
