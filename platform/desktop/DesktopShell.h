#pragma once

#include "platform/Shell.h"

// Opens links and documents through the desktop's default applications.
class DesktopShell final : public Shell {
public:
    bool openUrl(const QUrl& url) override;
};
