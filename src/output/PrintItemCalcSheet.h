// The resistance calculation sheet (form 様式30): the template sheet is
// copied once for every five systems; each system gets its own page blocks,
// a header on every page, one line per detail row with a blank line between
// sections, and its totals on its last page. Each system is walked twice:
// the first walk counts its pages, so that every header can say
// "[page/pages]".
#pragma once

#include "output/PrintItemBase.h"

#include <QString>

#include <cstdint>

class clsPrintItem抵抗計算書 : public PrintItemBase
{
public:
    // The name of the system being written.
    QString KeitouMeisyou;
    // The sum of the system's section subtotals in Pa.
    double KukanTeikouGoukei = 0;

    void SetData() override;
    // The template sheet's set-up, one step per system, the template taken
    // away.
    std::vector<Step> Steps() override;
    // Writes system K (nothing for a system without rows), on the sheet of
    // the four systems before it or, after five, on a new copy.
    void SetData_Keitou(int32_t K);
    void SetData_Header(clsPelmoExBookSheet &sheet, int32_t K, int32_t Page, int32_t Pages, bool Output);
    void SetData_Meisai(clsPelmoExBookSheet *sheet, int32_t K, int32_t &Line, int32_t FirstRow, int32_t LastRow,
                        int32_t &Page, int32_t &Pages, bool Output);
    void SetData_Goukei(clsPelmoExBookSheet &sheet, int32_t K);

    static inline const QString TemplateName = QStringLiteral("抵抗計算書 (様式30)");

private:
    // Where the steps are: the template sheet and its detail lines, the
    // sheet being written with the systems on it, and the systems written.
    clsPelmoExBookSheet *m_model = nullptr;
    int32_t m_firstRow = 0, m_lastRow = 0;
    clsPelmoExBookSheet *m_current = nullptr;
    int32_t m_onSheet = 0, m_done = 0;

    // `Lines`: the lines the row's remark takes.
    void writeRow(clsPelmoExBookSheet &sheet, int32_t K, int32_t M, int32_t Line, int32_t Lines);
    void writeSize(clsPelmoExBookSheet &sheet, int32_t K, int32_t M, int32_t Line, bool entered);
};
