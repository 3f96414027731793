#pragma once

#include <QObject>
#include <QStringList>

namespace core {

// The languages in which tile services are asked for labels.
class LanguageType : public QObject {
    Q_OBJECT
public:
    enum Types {
        Arabic,
        Bulgarian,
        Bengali,
        Catalan,
        Czech,
        Danish,
        German,
        Greek,
        English,
        EnglishAustralian,
        EnglishGreatBritain,
        Spanish,
        Basque,
        Finnish,
        Filipino,
        French,
        Galician,
        Gujarati,
        Hindi,
        Croatian,
        Hungarian,
        Indonesian,
        Italian,
        Hebrew,
        Japanese,
        Kannada,
        Korean,
        Lithuanian,
        Latvian,
        Malayalam,
        Marathi,
        Dutch,
        NorwegianNynorsk,
        Norwegian,
        Oriya,
        Polish,
        Portuguese,
        PortugueseBrazil,
        PortuguesePortugal,
        Romansch,
        Romanian,
        Russian,
        Slovak,
        Slovenian,
        Serbian,
        Swedish,
        Tamil,
        Telugu,
        Thai,
        Turkish,
        Ukrainian,
        Vietnamese,
        ChineseSimplified,
        ChineseTraditional,
    };
    Q_ENUM(Types)

    LanguageType();
    ~LanguageType() override;

    // The code the tile services expect; empty for a value that names no
    // language.
    QString Code(Types language) const;

private:
    QStringList codes_;
};

}  // namespace core
