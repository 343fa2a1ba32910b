/*
 * Turns texts into sort keys and orders them with one shared selection sort. For natural order the
 * longest digit run of the whole set is measured first, then the runs of each text are padded to
 * that width; for numeric order the key is the double read from the text's leading number. The
 * sort moves the keys itself and reports each exchange through a callback, which keeps the
 * caller's texts or row indices in step with them.
 */
#include "foundation/clsSortEx.h"

#include "platform/Vb.h"

#include <algorithm>
#include <vector>

namespace {

// Measuring and padding must share this test, or the width found would not fit the runs being
// padded.
bool isDigit(QChar ch)
{
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ch >= QChar(0xFF10) && ch <= QChar(0xFF19));
}

// Selection sort: at each position the first smallest (largest) key of the
// rest is chosen, and swap(i, k) exchanges whatever belongs to the keys.
template <typename Key, typename Swap> void selectionSort(std::vector<Key> &keys, bool descending, Swap swap)
{
    const qsizetype n = qsizetype(keys.size());
    for (qsizetype i = 0; i + 1 < n; ++i) {
        qsizetype candidate = i;
        for (qsizetype k = i + 1; k < n; ++k) {
            if (descending ? keys[candidate] < keys[k] : keys[k] < keys[candidate])
                candidate = k;
        }
        if (candidate != i) {
            // Keys and callback exchange the same two positions; with only one of them moved,
            // later keys would belong to the wrong texts.
            std::swap(keys[i], keys[candidate]);
            swap(i, candidate);
        }
    }
}

} // namespace

int32_t clsSortEx::MaxDigitRun(const QString &Text)
{
    int32_t best = 0;
    int32_t run = 0;
    for (const QChar ch : Text) {
        run = isDigit(ch) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

QString clsSortEx::PadDigitRuns(const QString &Text, int32_t Width)
{
    QString key;
    key.reserve(Text.size());
    qsizetype p = 0;
    while (p < Text.size()) {
        if (!isDigit(Text[p])) {
            key += Text[p++];
            continue;
        }
        QString run;
        while (p < Text.size() && isDigit(Text[p])) {
            const QChar ch = Text[p++];
            run += ch >= QChar(0xFF10) ? QChar(ch.unicode() - 0xFF10 + u'0') : ch;
        }
        // With Width 3, "a7b12" becomes "a007b012"; a run of Width digits or more stays whole.
        if (run.size() < Width)
            key += QString(Width - run.size(), QLatin1Char('0'));
        key += run;
    }
    return key;
}

// "1,234.5kg" gives "1234.5"; a text that starts with a letter gives "".
QString clsSortEx::NumericPart(const QString &Text)
{
    QString result;
    for (const QChar ch : vb::Trim(Text)) {
        if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.'))
            result += ch;
        else if (ch != QLatin1Char(','))
            break;
    }
    return result;
}

void clsSortEx::SortArray(QStringList &Items, bool Descending) const
{
    // The width must be known before the first key is built: "a2" and "a10" compare as "a02" and
    // "a10".
    int32_t width = 0;
    for (const QString &item : Items)
        width = std::max(width, MaxDigitRun(item));
    std::vector<QString> keys;
    keys.reserve(Items.size());
    for (const QString &item : Items)
        keys.push_back(PadDigitRuns(item, width));
    selectionSort(keys, Descending, [&](qsizetype a, qsizetype b) { Items.swapItemsAt(a, b); });
}

std::vector<int> clsSortEx::SortOrder(const QStringList &texts, bool Descending, bool Numeric) const
{
    // The selection sort decides the order; the rows are then moved once.
    const int count = int(texts.size());
    std::vector<int> order(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        order[size_t(r)] = r;
    // Only indices move: for "b", "a" ascending, {0, 1} becomes {1, 0}.
    const auto swapRows = [&](qsizetype a, qsizetype b) { std::swap(order[size_t(a)], order[size_t(b)]); };
    if (Numeric) {
        std::vector<double> keys;
        for (const QString &t : texts)
            keys.push_back(modUtilityMath::ToDecimal(NumericPart(t)));
        selectionSort(keys, Descending, swapRows);
    } else {
        int32_t width = 0;
        for (const QString &t : texts)
            width = std::max(width, MaxDigitRun(t));
        std::vector<QString> keys;
        for (const QString &t : texts)
            keys.push_back(PadDigitRuns(t, width));
        selectionSort(keys, Descending, swapRows);
    }
    return order;
}

namespace modUtilityMath {

// An error raised by Val counts as 0, so one odd text does not stop a sort.
double ToDecimal(const QString &Text)
{
    try {
        return vb::Val(Text);
    } catch (const VbError &) {
        return 0;
    }
}

} // namespace modUtilityMath
