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
    // The user's data folder, ${XDG_DATA_HOME:-~/.local/share}, without a trailing
    // separator.
    virtual QString userDataHome() const = 0;
    // Whether the program may create files in the folder.
    virtual bool isWritableFolder(const QString& folder) const = 0;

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

    // Where the program keeps its own files (the backup protocol), with the trailing
    // separator: the executable's folder when it is writable and not the folder of an
    // installed program (below /usr, /opt, ...), else the user's data folder for the
    // program, userDataHome()/<baseName>/ (created when it is first written to).
    QString dataFolder() const;
};

// The read-only file that a program at its path would find for the given path
// beside it, by the rule of ApplicationLocation::dataFile.
QString findDataFile(const QString& pathBesideExecutable);

class SystemApplicationLocation final : public ApplicationLocation {
public:
    QString executablePath() const override;
    QString documentsFolder() const override;
    QString userDataHome() const override;
    bool isWritableFolder(const QString& folder) const override;
};
