/*
 * Splits a registry path at its backslashes and refuses the whole path if one of its names could
 * not serve as a single file name.
 */
#include "platform/Registry.h"

namespace {

bool isPlainKeyName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar character : name) {
        if (character == u'/' || character.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

std::optional<QStringList> Registry::splitKeyPath(const QString& path) {
    // Only one leading backslash is dropped; a second one, or one at the end, leaves an empty name
    // and is refused.
    const QStringView relative =
        QStringView(path).startsWith(u'\\') ? QStringView(path).mid(1) : QStringView(path);
    QStringList names;
    for (const QStringView name : relative.split(u'\\')) {
        if (!isPlainKeyName(name.toString()))
            return std::nullopt;
        names.append(name.toString());
    }
    return names;
}
