/*
 * Recognises which start list field a spreadsheet column holds from its heading.
 * RecognisedColumns() asks RecognisedField() for each heading, and that looks it up in a table
 * built once from the known names. The known names and the headings both pass through folded(), so
 * they meet in the same form.
 */
#include "race/import/StartListColumns.h"

#include <QHash>

namespace {

// Only letters and digits, lower case: "Start-Nr." and "start nr" are the same heading.
QString folded(const QString& heading) {
    // "Start-Nr." becomes "startnr", while umlauts stay as letters. A heading of signs alone
    // becomes empty and matches no known name.
    QString key;
    for (const QChar c : heading.toLower())
        if (c.isLetterOrNumber())
            key += c;
    return key;
}

const QHash<QString, StartListField>& knownHeadings() {
    // Filled on the first call and kept from then on, so later lookups build nothing.
    static const QHash<QString, StartListField> headings = [] {
        QHash<QString, StartListField> known;
        const auto add = [&known](StartListField field, std::initializer_list<const char*> names) {
            // insert() replaces an equal key. "Startnr" and "Start-Nr." fold alike but name the
            // same field; a name listed under two fields would go to the later one.
            for (const char* name : names)
                known.insert(folded(QString::fromUtf8(name)), field);
        };
        add(StartListField::StartNumber,
            {"Startnummer", "Startnr", "Start-Nr.", "Nr.", "Nummer", "Start number", "Start no",
             "Bib", "Bib number", "Bib no", "Number", "No."});
        add(StartListField::Surname,
            {"Name", "Nachname", "Familienname", "Surname", "Last name", "Family name"});
        add(StartListField::FirstName, {"Vorname", "First name", "Given name", "Forename"});
        add(StartListField::Club, {"Verein", "Club", "Team", "Skiclub", "Ski club"});
        add(StartListField::Category, {"Klasse", "Kategorie", "Altersklasse", "AK",
                                       "Wertungsklasse", "Category", "Class", "Age group"});
        add(StartListField::YearOfBirth,
            {"Jahrgang", "Jg.", "Geburtsjahr", "Year of birth", "YOB", "Birth year"});
        return known;
    }();
    return headings;
}

} // namespace

QString StartListFieldName(StartListField field) {
    switch (field) {
    case StartListField::StartNumber:
        return QStringLiteral("Startnummer");
    case StartListField::Surname:
        return QStringLiteral("Name");
    case StartListField::FirstName:
        return QStringLiteral("Vorname");
    case StartListField::Club:
        return QStringLiteral("Verein");
    case StartListField::Category:
        return QStringLiteral("Klasse");
    case StartListField::YearOfBirth:
        return QStringLiteral("Jahrgang");
    }
    // Reached only for a value outside the enum.
    return QString();
}

std::optional<StartListField> RecognisedField(const QString& heading) {
    // The whole folded heading must match: "Name 2" becomes "name2" and is not found.
    const auto found = knownHeadings().constFind(folded(heading));
    if (found == knownHeadings().constEnd())
        return std::nullopt;
    return *found;
}

ColumnMapping RecognisedColumns(const QStringList& headings) {
    ColumnMapping mapping;
    // The first match wins: with "Name", "Vorname", "Nachname" the surname keeps column 0, and
    // column 2 is passed over because the field is already set.
    for (int column = 0; column < headings.size(); ++column)
        if (const std::optional<StartListField> field = RecognisedField(headings[column]))
            if (mapping.column(*field) < 0)
                mapping.set(*field, column);
    return mapping;
}
