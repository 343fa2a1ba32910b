// Small conversions between texts and numbers for entry boxes.
#pragma once

#include <QString>

#include <optional>

namespace modUtilityConvert {

// The leading number of the text (vb::Val); none when it lies beyond the
// range of a double, where vb::Val raises an overflow.
std::optional<double> LeadingNumber(const QString &text);
// The leading number of the text; 0 when reading it fails (an overflow).
double ToDouble(const QString &text);
// The same as ToDouble.
double ToDouble2(const QString &text);
// "" for an empty or blank text; otherwise the text's leading number, raised
// to minimum / lowered to maximum where given, written with the format.
QString FormatNumberText(const QString &text, const QString &format,
                         std::optional<double> minimum = std::nullopt,
                         std::optional<double> maximum = std::nullopt);

} // namespace modUtilityConvert
