// The input check list: every detail row of the chosen systems with what was
// entered for it (type, duct material, air volumes and sizes from the type's
// input items, the other input items as one text) and what was computed. All
// systems share one sheet; each begins on a page block of its own, and, as on
// the calculation sheet, a first walk over a system counts its pages.
#pragma once

#include "calc/RowResults.h"
#include "output/PrintItemBase.h"

#include <QString>

#include <cstdint>
#include <map>

class clsPrintItem入力チェック : public PrintItemBase
{
public:
    // The name of the system being written.
    QString KeitouMeisyou;

    void SetData() override;
    // The sheet's set-up, then one step per system.
    std::vector<Step> Steps() override;
    // Writes system K from a page block of its own (nothing for a system
    // without rows).
    void SetData_Keitou(int32_t K);
    void SetData_Header(clsPelmoExBookSheet &sheet, int32_t K, int32_t Page, int32_t Pages, bool Output);
    // The section label and subtotal on the row's line, where the row shows them.
    void SetData_Kukan(clsPelmoExBookSheet *sheet, int32_t K, const SectionRow &row, int32_t Line, bool Output);
    void SetData_Meisai(clsPelmoExBookSheet *sheet, int32_t K, int32_t &Line, int32_t FirstRow, int32_t LastRow,
                        int32_t &Page, int32_t &Pages, bool Output);

    // The text of the input-items column from the collected items: spacer
    // marks (a line feed, a number of blanks and a vertical tab) become that
    // many blanks, and the whole stands in "( " and " )".
    static QString InputColumnText(const QString &items);

private:
    // Writes the air-volume or size column of an input item; gives the size
    // (1 D, 2 W, 4 H) shifted by 4 × its group (1..3) when it wrote a number
    // there, else 0.
    int32_t inputColumns(clsPelmoExBookSheet &sheet, int32_t K, int32_t M, int32_t j, int32_t i,
                         const QString &label, int32_t Line);
    QString inputText(int32_t K, int32_t M, int32_t No, int32_t j, int32_t i, const QString &label);
    // `Lines`: the lines the row's remark takes.
    void computedColumns(clsPelmoExBookSheet &sheet, int32_t K, int32_t M, int32_t Line, int32_t Lines,
                         const RowResults::Shown &shown);
    // A material's absolute roughness, read once per material for the run.
    double zettaiSodo(int32_t material);

    std::map<int32_t, double> m_sodo;
    // Where the steps are: the sheet, its detail lines and the system
    // written last.
    clsPelmoExBookSheet *m_list = nullptr;
    int32_t m_firstRow = 0, m_lastRow = 0;
    int32_t m_prevK = 0;
};
