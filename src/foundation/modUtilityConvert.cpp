#include "foundation/modUtilityConvert.h"

#include "platform/Vb.h"

namespace modUtilityConvert {

std::optional<double> LeadingNumber(const QString &text)
{
    try {
        return vb::Val(text);
    } catch (const VbError &) {
        return std::nullopt;
    }
}

double ToDouble(const QString &text)
{
    return LeadingNumber(text).value_or(0);
}

double ToDouble2(const QString &text)
{
    return ToDouble(text);
}

QString FormatNumberText(const QString &text, const QString &format, std::optional<double> minimum,
                         std::optional<double> maximum)
{
    if (vb::Trim(text).isEmpty())
        return {};
    double value = ToDouble(text);
    if (minimum && value < *minimum)
        value = *minimum;
    if (maximum && value > *maximum)
        value = *maximum;
    return vb::Format(value, format);
}

} // namespace modUtilityConvert
