// Section subtotals and the system total.
//
// A section is a run of consecutive rows with the same pair of section
// marks; every row of a section shows the section's sum. Resistances that
// are not computable (-1) or zero do not count.
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include "platform/Vb.h"

#include <bitset>

namespace modKeisan {

using namespace detail;

void Keisan_TeikouKei(int32_t K)
{
    constexpr int32_t LastPosition = 300;
    KeisanProject &p = project();
    // Which positions hold a row: nothing below adds or removes one.
    std::bitset<LastPosition + 1> held;
    int32_t first = LastPosition + 1;
    int32_t last = 0;
    for (int32_t i = 1; i <= LastPosition; ++i) {
        if (p.MeisaiUmu(K, i)) {
            held.set(size_t(i));
            if (first > LastPosition)
                first = i;
            last = i;
        }
    }

    QString start = held[1] ? p.KukanStart(K, 1) : QString();
    QString end = held[1] ? p.KukanEnd(K, 1) : QString();
    int32_t sectionStart = 1;
    double sectionSum = 0;
    double systemSum = 0;
    for (int32_t i = first; i <= last + 1; ++i) {
        QString rowStart;
        QString rowEnd;
        bool sectionEnds = i == last + 1;
        if (i <= last) {
            if (!held[size_t(i)])
                continue;
            rowStart = p.KukanStart(K, i);
            rowEnd = p.KukanEnd(K, i);
            if (rowStart != start || rowEnd != end)
                sectionEnds = true;
        }
        if (sectionEnds) {
            const double subtotal = vb::Int(sectionSum * 100 + 0.5) / 100;
            for (int32_t j = sectionStart; j < i; ++j) {
                if (held[size_t(j)])
                    p.setTeikouKei(K, j, subtotal);
            }
            if (i == last + 1)
                break;
            sectionStart = i;
            start = rowStart;
            end = rowEnd;
            sectionSum = 0;
        }
        const double teikou = p.Teikou(K, i);
        if (teikou > 0) {
            sectionSum += teikou;
            systemSum += teikou;
        }
    }
    p.setKeitouTeikouKei(K, vb::Val(vb::Format(systemSum, QStringLiteral("#####0.00"))));
}

} // namespace modKeisan
