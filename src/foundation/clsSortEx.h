// Sorting texts in natural order: every run of digits (full-width digits
// count as the ordinary ones) is padded with zeros to the longest run of the
// whole set, and the padded keys are compared code unit by code unit.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class clsSortEx
{
public:
    // Sorts the texts in place (a selection sort over the keys, so equal keys
    // are not kept in their order).
    void SortArray(QStringList &Items, bool Descending) const;
    // Sorts the rows of a list view by one column: 1 the item's own text, n
    // the text of column n - 1's sub item; as texts in natural order or by
    // the value of their numeric part.
    // (A template over the list view's type, so that this library needs no
    // widgets.)
    template <typename ListView>
    void SortListView(ListView *listView, int32_t Column, bool Descending, bool Numeric) const;
    // The new order of the texts: position n of the result is the index of
    // the text that goes to place n.
    std::vector<int> SortOrder(const QStringList &texts, bool Descending, bool Numeric) const;

    static int32_t MaxDigitRun(const QString &Text);
    static QString PadDigitRuns(const QString &Text, int32_t Width);
    // The digits and points of the text's leading number; "," skipped.
    static QString NumericPart(const QString &Text);
};

template <typename ListView>
void clsSortEx::SortListView(ListView *listView, int32_t Column, bool Descending, bool Numeric) const
{
    const int count = listView->topLevelItemCount();
    if (count == 0)
        return;
    const int column = Column <= 1 ? 0 : Column - 1;
    QStringList texts;
    for (int r = 0; r < count; ++r)
        texts.append(listView->topLevelItem(r)->text(column));
    const std::vector<int> order = SortOrder(texts, Descending, Numeric);

    // Rows are taken out and put back in the new order once, with painting
    // off meanwhile.
    listView->setUpdatesEnabled(false);
    QList<decltype(listView->topLevelItem(0))> items;
    for (int r = 0; r < count; ++r)
        items.append(listView->topLevelItem(r));
    while (listView->topLevelItemCount() > 0)
        listView->takeTopLevelItem(0);
    for (int r = 0; r < count; ++r)
        listView->addTopLevelItem(items[order[size_t(r)]]);
    listView->setUpdatesEnabled(true);
}

namespace modUtilityMath {
// The number the text begins with (a second point ends it); 0 for none.
double ToDecimal(const QString &Text);
} // namespace modUtilityMath
