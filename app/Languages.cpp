/*
 * Maps the interface language's display name to its short code, its translation file and Qt's own
 * catalogue, by string comparison and folder lookups that keep no state.
 */
#include "app/Languages.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

QString languageCode(const QString& language)
{
    if (language == QString::fromUtf8("简体中文"))
        return "CN";
    return "EN";
}

QString englishLanguage()
{
    return QStringLiteral("English");
}

QString translationFile(const QString& folder, const QString& prefix, const QString& language)
{
    return folder + "/" + prefix + language + ".qm";
}

QStringList availableLanguages(const QString& folder, const QString& prefix)
{
    QStringList names;
    // With prefix "orvane_", "orvane_English.qm" has 17 characters; dropping 7 in front and the 3
    // of ".qm" leaves the 7 of "English".
    for (const QString& file : QDir(folder).entryList({prefix + "*.qm"}, QDir::Files, QDir::Name))
        names << file.mid(prefix.size(), file.size() - prefix.size() - 3);
    return names;
}

QString qtCatalogue(const QString& language)
{
    if (languageCode(language) != "CN")
        return QString();
    const QString file = QLibraryInfo::location(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm";
    return QFileInfo(file).isReadable() ? file : QString();
}
