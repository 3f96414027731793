#pragma once
// One line of the variable report: the name padded to 39 characters, two
// blanks, the value padded to 39 characters. Longer texts push the rest right.

#include "framework/config/NumberText.h"

#include <string>

namespace Tarnel {

std::string ReportLine(const std::string& name, const std::string& value);

inline std::string ReportValue(int value) { return IntToText(value); }
inline std::string ReportValue(double value) { return RealToShortText(value); }
inline const std::string& ReportValue(const std::string& value) { return value; }

}  // namespace Tarnel
