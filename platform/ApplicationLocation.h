#pragma once

#include <QString>

// Where the executable lives. The backup protocol, the help file and the
// settings key are all derived from its path. Also where the user keeps documents.
//
// The files the program only reads (the manual, the starting document of the Word
// export) are named after the executable as well. In a build tree, or a copy run
// from a folder of its own, they lie beside the executable; an installation keeps
// them in <prefix>/share/<name>/ while the executable is <prefix>/bin/<name>, so an
// installation under any prefix (/usr, /usr/local, /opt/…) finds its own.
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

    // <prefix>/share/<name>/, with its trailing separator.
    QString installedDataFolder() const;
    // Whether the program runs from an installation (its data folder exists). An
    // installed program writes nothing beside its executable.
    bool isInstalled() const;
    // The read-only file pathWithExtension(extension) where it exists: beside the
    // executable, else in the installed data folder; the path beside the executable
    // when neither has it, so that a message names the expected place.
    QString dataFile(const QString& extension) const;
};

// The read-only file that a program at its path would find for the given path
// beside it, by the rule of ApplicationLocation::dataFile.
QString findDataFile(const QString& pathBesideExecutable);

class SystemApplicationLocation final : public ApplicationLocation {
public:
    QString executablePath() const override;
    QString documentsFolder() const override;
};
