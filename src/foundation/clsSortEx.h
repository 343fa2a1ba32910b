// Sorting texts in natural order: every run of digits (full-width digits
// count as the ordinary ones) is padded with zeros to the longest run of the
// whole set, and the padded keys are compared code unit by code unit.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QTreeWidget;

class clsSortEx
{
public:
    // Sorts the texts in place (a selection sort over the keys, so equal keys
    // are not kept in their order).
    void SortArray(QStringList &Items, bool Descending) const;
    // Sorts the rows of a list view by one column: 1 the item's own text, n
    // the text of column n - 1's sub item; as texts in natural order or by
    // the value of their numeric part.
    void SortListView(QTreeWidget *listView, int32_t Column, bool Descending, bool Numeric) const;

    static int32_t MaxDigitRun(const QString &Text);
    static QString PadDigitRuns(const QString &Text, int32_t Width);
    // The digits and points of the text's leading number; "," skipped.
    static QString NumericPart(const QString &Text);
};

namespace modUtilityMath {
// The number the text begins with (a second point ends it); 0 for none.
double ToDecimal(const QString &Text);
} // namespace modUtilityMath
