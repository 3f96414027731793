#pragma once

#include <optional>
#include <string_view>

// An XMP number: a decimal real, or a fraction "a/b" of two of them (Parrot
// writes accuracies as fractions). Leading white space, a sign and an
// exponent are allowed; characters after the number are ignored; the
// process locale plays no part. Empty when a part does not begin with a
// number. A zero denominator gives the division's infinite or undefined result.
std::optional<double> parseXmpNumber(std::string_view text);
