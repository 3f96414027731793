#include "map/core/LanguageType.h"

namespace core {

// Index i holds the code of the enumerator with value i. Hebrew is "iw":
// the tile services still use the old code.
LanguageType::LanguageType()
    : codes_{"ar", "bg", "bn", "ca", "cs", "da", "de", "el", "en", "en-AU", "en-GB", "es", "eu", "fi",
              "fil", "fr", "gl", "gu", "hi", "hr", "hu", "id", "it", "iw", "ja", "kn", "ko", "lt",
              "lv", "ml", "mr", "nl", "nn", "no", "or", "pl", "pt", "pt-BR", "pt-PT", "rm", "ro", "ru",
              "sk", "sl", "sr", "sv", "ta", "te", "th", "tr", "uk", "vi", "zh-CN", "zh-TW"}
{
}

LanguageType::~LanguageType() = default;

QString LanguageType::Code(Types language) const
{
    return codes_.value(static_cast<int>(language));
}

}  // namespace core
