#pragma once
// The interface languages: a language is named by the name the global
// options offer ("English", "简体中文"); its translation file is
// "<folder>/<prefix><name>.qm".

#include <QString>
#include <QStringList>

// "EN" for "English" and for every name without a code of its own, "CN" for
// "简体中文".
QString languageCode(const QString& language);

// The name of the language the window speaks when none is chosen.
QString englishLanguage();

QString translationFile(const QString& folder, const QString& prefix, const QString& language);

// The names of the translation files in the folder, prefix and suffix
// removed, in name order.
QStringList availableLanguages(const QString& folder, const QString& prefix);

// Qt's own catalogue of the language (its buttons, file dialogs and wizard),
// from the translations that come with Qt; empty for English, which Qt
// speaks itself, and for a language Qt has no catalogue of.
QString qtCatalogue(const QString& language);
