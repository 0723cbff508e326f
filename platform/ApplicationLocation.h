#pragma once

#include <QString>

// Where the executable lives. The backup protocol, the help file and the
// settings key are all derived from its path. Also where the user keeps documents.
class ApplicationLocation {
public:
    virtual ~ApplicationLocation() = default;
    virtual QString executablePath() const = 0;
    // The user's documents folder, without a trailing separator: where file dialogs
    // start and where a document saved under a bare name goes.
    virtual QString documentsFolder() const = 0;

    // The folder with its trailing separator.
    QString folder() const;
    // The file name without folder and extension ("Kronalt").
    QString baseName() const;
    // The executable's full path with its extension replaced (or added).
    QString pathWithExtension(const QString& extension) const;
};

class SystemApplicationLocation final : public ApplicationLocation {
public:
    QString executablePath() const override;
    QString documentsFolder() const override;
};
