/*
 * Turns lost records into one bounded warning: each named record gives its number and field names,
 * and the rest are added as counts.
 */
#include "platform/dao/LostWrites.h"

#include <QDebug>

#include <algorithm>

namespace dao {
namespace {

constexpr qsizetype MaxFields = 12;

} // namespace

void LogLostWrites(const QString &when, const QString &table, std::span<const LostRecord> records,
                   const std::exception &error, size_t total)
{
    QStringList shown;
    for (const LostRecord &lost : records.first(std::min(records.size(), LostRecordsNamed))) {
        QString fields = lost.fields.mid(0, MaxFields).join(QStringLiteral(", "));
        if (lost.fields.size() > MaxFields)
            fields += QStringLiteral(" and %1 more fields").arg(lost.fields.size() - MaxFields);
        shown << QStringLiteral("record %1: %2").arg(lost.record).arg(fields);
    }
    // One arg call fills all three places, so a %1 inside a table or field name stays as it is.
    QString text = QStringLiteral("writes that could not be stored were lost (%1): %2, %3")
                       .arg(when, table, shown.join(QStringLiteral("; ")));
    // Raising total to at least the span's size keeps the unsigned total - named from wrapping: 10
    // records with total 0 give 8 named and 2 more.
    total = std::max(total, records.size());
    const size_t named = std::min(records.size(), LostRecordsNamed);
    if (total > named)
        text += QStringLiteral("; and %1 more records").arg(total - named);
    qWarning().noquote() << text << "--" << error.what();
}

} // namespace dao
