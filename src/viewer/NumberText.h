// Numbers as the window shows and reads them: the user's locale decimal
// separator and no thousands separators in the edit boxes and the settings
// file.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace viewer {

// "0": plain decimal digits.
QString FormatInteger(long long AValue);
// "0.0##": at least one and at most three decimals, rounded to three; a
// number longer than 12 characters so shows as "1.235e+290" instead.
QString FormatFloat(double AValue);

// An integer typed in a box. A number too large for 64 bits is still a
// number and comes back as the nearest 64-bit value; text that is no
// number gives nullopt.
std::optional<long long> ParseInteger(const QString& AText);

// A decimal number typed in a box, with the locale's separator, optionally
// with an exponent. Text that is no number, and numbers too large for a
// double (infinities, NaN), give nullopt.
std::optional<double> ParseBoxFloat(const QString& AText);
// A decimal number from the settings file: a "." or the locale's separator.
std::optional<double> ParseSettingsFloat(const QString& AText);

// The settings file's form of a double: up to 15 significant digits, the
// locale's decimal separator, no trailing zeros (50 as "50", 2.5 as "2.5"
// or "2,5").
std::string SettingsFloatText(double AValue);

}  // namespace viewer
