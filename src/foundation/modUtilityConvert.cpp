#include "foundation/modUtilityConvert.h"

#include "platform/Vb.h"

namespace modUtilityConvert {

double ToDouble(const QString &text)
{
    try {
        return vb::Val(text);
    } catch (const VbError &) {
        return 0;
    }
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
