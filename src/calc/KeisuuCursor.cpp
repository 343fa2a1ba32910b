#include "calc/KeisuuCursor.h"

#include "platform/VbError.h"
#include "platform/dao/Dao.h"
#include "platform/dao/DaoBulk.h"
#include "platform/dao/SeekKey.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace modKeisan {

// The records of one table in the order of its index "MainKey".
struct KeisuuCursor::Records
{
    const dao::Database *db = nullptr;
    uint64_t version = 0;
    // False: the table is searched through a table cursor (its keys are
    // not all ascending numbers, or it has no "MainKey").
    bool inMemory = false;

    std::vector<dao::FieldDef> keyFields;
    // How a number given for each key field becomes its key: as it is (a
    // finite Double), the nearest whole number halves to even (a finite
    // Byte, Integer or Long within wholeLow..wholeHigh), or through the
    // conversion a Seek applies (every other case, and its errors).
    enum class KeyForm { Real, Whole, Converted, Text };
    struct NumberKey
    {
        KeyForm form = KeyForm::Converted;
        double wholeLow = 0;
        double wholeHigh = 0;
    };
    std::vector<NumberKey> numberKeys;
    // For each Text key field, the distinct texts it holds, ASCII letters
    // in lower case, in order: a text's key is its place from 1 (Null -inf);
    // a sought text that the field lacks lies half a place beside those
    // around it. Kept only while every text is plain ASCII (no NUL), where
    // the engine's case-blind order of UTF-8 bytes is that of the folded
    // characters, also against a sought text that is not ASCII.
    std::vector<std::vector<std::u16string>> texts;
    // The field names in their order: a table has a handful of fields, and
    // a look along them costs less than a hash of the name.
    std::vector<QString> names;
    size_t fieldCount = 0;
    size_t count = 0;
    // count × keyFields.size(): the keys as the index compares them (Null
    // below every number).
    std::vector<double> keys;
    // How each field's values are kept: a Long, Double, Currency or Single
    // as its number and whether it is Null (its value made from them when
    // asked, as the table gives it), any other as the table's value.
    enum class FieldForm : uint8_t { Value, Long, Real, Single };
    std::vector<FieldForm> forms;
    // count × fieldCount: the fields as the table gives them (Null where the
    // number is kept instead), as numbers, and whether they are Null.
    std::vector<QVariant> values;
    std::vector<double> numbers;
    std::vector<uint8_t> nulls;
    // The record a newly opened table cursor stands on: the first one
    // stored, which the index keeps when it becomes current.
    size_t start = 0;
};

namespace {

const QString MainKey = QStringLiteral("MainKey");

// The latest copy of each table, by name.
QHash<QString, std::shared_ptr<const KeisuuCursor::Records>> &cache()
{
    static QHash<QString, std::shared_ptr<const KeisuuCursor::Records>> tables;
    return tables;
}

bool numericKey(const dao::FieldDef &field)
{
    switch (field.Type) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbCurrency:
    case dao::dbDouble:
        return true;
    default:
        return false;
    }
}

// The key fields of "MainKey" when every one is an ascending number or
// text; empty otherwise.
std::vector<dao::FieldDef> heldKeyFields(const dao::TableDef &def)
{
    std::vector<dao::FieldDef> fields;
    const int at = def.indexIndex(MainKey);
    if (at < 0)
        return {};
    for (const dao::IndexField &key : def.Indexes[size_t(at)].Fields) {
        const int f = def.fieldIndex(key.Name);
        if (key.Descending || f < 0 ||
            !(numericKey(def.Fields[size_t(f)]) || def.Fields[size_t(f)].Type == dao::dbText))
            return {};
        fields.push_back(def.Fields[size_t(f)]);
    }
    return fields;
}

// A key value as the index compares it.
double keyOrder(const QVariant &value)
{
    return value.isValid() ? value.toDouble() : -HUGE_VAL;
}

KeisuuCursor::Records::NumberKey numberKeyOf(const dao::FieldDef &field)
{
    using Form = KeisuuCursor::Records::KeyForm;
    switch (field.Type) {
    case dao::dbDouble:
        return {Form::Real, 0, 0};
    case dao::dbByte:
        return {Form::Whole, 0, 255};
    case dao::dbInteger:
        return {Form::Whole, -32768, 32767};
    case dao::dbLong:
        return {Form::Whole, double(std::numeric_limits<int32_t>::min()),
                double(std::numeric_limits<int32_t>::max())};
    case dao::dbText:
        return {Form::Text, 0, 0};
    default:
        return {};
    }
}

// The text with the ASCII letters in lower case, as the engine's case-blind
// order compares it.
std::u16string folded(QStringView text)
{
    std::u16string out(size_t(text.size()), u'\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[size_t(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    return out;
}

bool plainAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() == 0 || c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Reads table `name` with one statement, in the stored order, and orders
// the records as the index "MainKey" does: by the keys, Null first, records
// with equal keys in the stored order. The first record stored is the one a
// table cursor stands on when opened.
std::shared_ptr<KeisuuCursor::Records> readRecords(dao::Database &db, const QString &name,
                                                   std::vector<dao::FieldDef> keyFields)
{
    dao::TableReader reader(db, name);
    const std::vector<dao::FieldDef> &fields = reader.Fields();
    const size_t fieldCount = fields.size();
    const size_t width = keyFields.size();
    std::vector<int> keyOrdinals;
    for (const dao::FieldDef &key : keyFields)
        keyOrdinals.push_back(reader.Ordinal(key.Name));
    using Form = KeisuuCursor::Records::FieldForm;
    std::vector<Form> forms(fieldCount, Form::Value);
    for (size_t f = 0; f < fieldCount; ++f) {
        switch (fields[f].Type) {
        case dao::dbLong:
            forms[f] = Form::Long;
            break;
        case dao::dbDouble:
        case dao::dbCurrency:
            forms[f] = Form::Real;
            break;
        case dao::dbSingle:
            forms[f] = Form::Single;
            break;
        default:
            break;
        }
    }
    std::vector<QVariant> values;
    std::vector<double> numbers;
    std::vector<uint8_t> nulls;
    std::vector<double> keys;
    size_t count = 0;
    while (reader.Next()) {
        const size_t first = numbers.size();
        for (size_t f = 0; f < fieldCount; ++f) {
            const int column = int(f);
            if (forms[f] == Form::Value) {
                QVariant value = reader.Value(column);
                numbers.push_back(value.toDouble());
                nulls.push_back(!value.isValid());
                values.push_back(std::move(value));
                continue;
            }
            const bool null = reader.IsNull(column);
            numbers.push_back(null ? 0.0 : forms[f] == Form::Long ? double(reader.Whole(column)) : reader.Real(column));
            nulls.push_back(null);
            values.emplace_back();
        }
        for (const int ordinal : keyOrdinals) {
            const size_t at = first + size_t(ordinal);
            keys.push_back(nulls[at] ? -HUGE_VAL : numbers[at]);
        }
        ++count;
    }
    // Text keys become their places among the texts of their field.
    std::vector<std::vector<std::u16string>> texts(width);
    for (size_t k = 0; k < width; ++k) {
        if (keyFields[k].Type != dao::dbText)
            continue;
        const size_t ordinal = size_t(keyOrdinals[k]);
        std::vector<std::u16string> &known = texts[k];
        for (size_t r = 0; r < count; ++r) {
            const size_t at = r * fieldCount + ordinal;
            if (nulls[at])
                continue;
            const QString text = values[at].toString();
            if (!plainAscii(text)) {
                // Searched through a table cursor instead.
                auto records = std::make_shared<KeisuuCursor::Records>();
                return records;
            }
            known.push_back(folded(text));
        }
        std::sort(known.begin(), known.end());
        known.erase(std::unique(known.begin(), known.end()), known.end());
        for (size_t r = 0; r < count; ++r) {
            const size_t at = r * fieldCount + ordinal;
            if (nulls[at])
                continue;
            const std::u16string text = folded(values[at].toString());
            keys[r * width + k] = double(std::lower_bound(known.begin(), known.end(), text) - known.begin() + 1);
        }
    }

    // Record a's keys before record b's.
    const auto before = [&](size_t a, size_t b) {
        return std::lexicographical_compare(keys.begin() + std::ptrdiff_t(a * width),
                                            keys.begin() + std::ptrdiff_t((a + 1) * width),
                                            keys.begin() + std::ptrdiff_t(b * width),
                                            keys.begin() + std::ptrdiff_t((b + 1) * width));
    };
    // Tables are mostly stored in the order of their keys already.
    bool ordered = true;
    for (size_t r = 1; r < count && ordered; ++r)
        ordered = !before(r, r - 1);

    auto records = std::make_shared<KeisuuCursor::Records>();
    records->inMemory = true;
    records->fieldCount = fieldCount;
    for (size_t f = 0; f < fieldCount; ++f)
        records->names.push_back(fields[f].Name);
    for (const dao::FieldDef &key : keyFields)
        records->numberKeys.push_back(numberKeyOf(key));
    records->keyFields = std::move(keyFields);
    records->texts = std::move(texts);
    records->count = count;
    records->forms = std::move(forms);
    if (ordered) {
        records->values = std::move(values);
        records->numbers = std::move(numbers);
        records->nulls = std::move(nulls);
        records->keys = std::move(keys);
        return records;
    }
    std::vector<size_t> order(count);
    for (size_t r = 0; r < count; ++r)
        order[r] = r;
    std::stable_sort(order.begin(), order.end(), before);
    records->values.reserve(values.size());
    records->numbers.reserve(values.size());
    records->nulls.reserve(values.size());
    records->keys.reserve(keys.size());
    for (size_t r = 0; r < count; ++r) {
        const size_t stored = order[r];
        if (stored == 0)
            records->start = r;
        for (size_t f = 0; f < fieldCount; ++f) {
            const size_t at = stored * fieldCount + f;
            records->values.push_back(std::move(values[at]));
            records->numbers.push_back(numbers[at]);
            records->nulls.push_back(nulls[at]);
        }
        for (size_t k = 0; k < width; ++k)
            records->keys.push_back(keys[stored * width + k]);
    }
    return records;
}

[[noreturn]] void noCurrentRecord()
{
    throw VbError(VbErr::DbNoCurrentRecord);
}

QString comparisonText(KeisuuCursor::Comparison comparison)
{
    switch (comparison) {
    case KeisuuCursor::Comparison::Equal:
        return QStringLiteral("=");
    case KeisuuCursor::Comparison::AtOrAfter:
        return QStringLiteral(">=");
    case KeisuuCursor::Comparison::After:
        return QStringLiteral(">");
    case KeisuuCursor::Comparison::AtOrBefore:
        return QStringLiteral("<=");
    case KeisuuCursor::Comparison::Before:
        return QStringLiteral("<");
    }
    return {};
}

} // namespace

std::unique_ptr<KeisuuCursor> KeisuuCursor::Open(dao::Database &db, const QString &name)
{
    std::unique_ptr<KeisuuCursor> cursor(new KeisuuCursor);
    std::shared_ptr<const Records> records;
    auto &tables = cache();
    const auto cached = tables.constFind(name);
    if (cached != tables.constEnd() && (*cached)->db == &db && (*cached)->version == db.TableVersion(name)) {
        records = *cached;
    } else {
        // A missing table raises what opening it raises.
        if (!db.TableExists(name))
            db.OpenTable(name);
        std::vector<dao::FieldDef> keyFields = heldKeyFields(db.GetTableDef(name));
        std::shared_ptr<Records> read;
        if (!keyFields.empty())
            read = readRecords(db, name, std::move(keyFields));
        if (!read || !read->inMemory) {
            read = std::make_shared<Records>();
            cursor->m_rs = db.OpenTable(name);
            cursor->m_rs->setIndex(MainKey);
        }
        read->db = &db;
        // Read after the records: reading stores writes still held back.
        read->version = db.TableVersion(name);
        tables.insert(name, read);
        if (!read->inMemory)
            return cursor;
        records = std::move(read);
    }
    if (!records->inMemory) {
        cursor->m_rs = db.OpenTable(name);
        cursor->m_rs->setIndex(MainKey);
        return cursor;
    }
    cursor->m_records = std::move(records);
    cursor->standAtStart();
    return cursor;
}

std::unique_ptr<KeisuuCursor> KeisuuCursor::Open(std::shared_ptr<const Records> records,
                                                 std::unique_ptr<KeisuuCursor> reused)
{
    std::unique_ptr<KeisuuCursor> cursor = reused && !reused->m_rs ? std::move(reused)
                                                                   : std::unique_ptr<KeisuuCursor>(new KeisuuCursor);
    cursor->m_records = std::move(records);
    cursor->standAtStart();
    return cursor;
}

void KeisuuCursor::standAtStart()
{
    m_open = true;
    m_noMatch = false;
    m_pos = 0;
    if (m_records->count == 0) {
        m_hasRow = false;
        m_bof = m_eof = true;
    } else {
        m_hasRow = true;
        m_bof = m_eof = false;
        m_pos = m_records->start;
    }
}

KeisuuCursor::~KeisuuCursor() = default;

void KeisuuCursor::Close()
{
    if (m_rs)
        m_rs->Close();
    m_open = false;
}

void KeisuuCursor::requireOpen() const
{
    if (!m_open)
        throw VbError(VbErr::DbInvalidOperation);
}

void KeisuuCursor::requireRecord() const
{
    if (!m_hasRow)
        noCurrentRecord();
}

double KeisuuCursor::keyOf(size_t i, const QVariant &converted) const
{
    if (m_records->numberKeys[i].form != Records::KeyForm::Text || !converted.isValid())
        return keyOrder(converted);
    const std::vector<std::u16string> &known = m_records->texts[i];
    const std::u16string text = folded(converted.toString());
    const auto at = std::lower_bound(known.begin(), known.end(), text);
    const double place = double(at - known.begin());
    return at != known.end() && *at == text ? place + 1 : place + 0.5;
}

void KeisuuCursor::Seek(const QString &comparison, std::span<const QVariant> keys)
{
    if (m_rs) {
        m_rs->Seek(comparison, keys);
        return;
    }
    requireOpen();
    const size_t count = keys.size();
    if (count == 0 || count > m_records->keyFields.size())
        throw VbError(VbErr::InvalidProcedureCall);
    Comparison op;
    if (comparison == QLatin1String("="))
        op = Comparison::Equal;
    else if (comparison == QLatin1String(">="))
        op = Comparison::AtOrAfter;
    else if (comparison == QLatin1String(">"))
        op = Comparison::After;
    else if (comparison == QLatin1String("<="))
        op = Comparison::AtOrBefore;
    else if (comparison == QLatin1String("<"))
        op = Comparison::Before;
    else
        throw VbError(VbErr::InvalidProcedureCall);
    double converted[4];
    std::vector<double> more;
    double *order = converted;
    if (count > 4) {
        more.resize(count);
        order = more.data();
    }
    for (size_t i = 0; i < count; ++i)
        order[i] = keyOf(i, dao::SeekKeyValue(m_records->keyFields[i], keys[i]));
    seekRecords(op, order, count);
}

void KeisuuCursor::Seek(const QString &comparison, std::initializer_list<QVariant> keys)
{
    Seek(comparison, std::span<const QVariant>(keys.begin(), keys.size()));
}

void KeisuuCursor::Seek(Comparison comparison, const double *keys, size_t count)
{
    if (m_rs) {
        std::vector<QVariant> values(keys, keys + count);
        m_rs->Seek(comparisonText(comparison), std::span<const QVariant>(values));
        return;
    }
    requireOpen();
    if (count == 0 || count > m_records->keyFields.size())
        throw VbError(VbErr::InvalidProcedureCall);
    double converted[4];
    std::vector<double> more;
    double *order = converted;
    if (count > 4) {
        more.resize(count);
        order = more.data();
    }
    for (size_t i = 0; i < count; ++i) {
        const Records::NumberKey &key = m_records->numberKeys[i];
        const double k = keys[i];
        if (key.form == Records::KeyForm::Real && std::isfinite(k)) {
            order[i] = k;
            continue;
        }
        if (key.form == Records::KeyForm::Whole && std::isfinite(k)) {
            // The conversion's own rounding; out of range it raises its error below.
            const double whole = std::nearbyint(k);
            if (whole >= key.wholeLow && whole <= key.wholeHigh) {
                order[i] = whole + 0.0;
                continue;
            }
        }
        order[i] = keyOf(i, dao::SeekKeyValue(m_records->keyFields[i], QVariant(k)));
    }
    seekRecords(comparison, order, count);
}

namespace {

// The record a seek finds among `n` records ordered by their keys, given
// compare(r): -1, 0 or 1 for record r's keys against the sought ones; n for
// none.
template <typename Compare> size_t foundRecord(KeisuuCursor::Comparison comparison, size_t n, Compare compare)
{
    using Comparison = KeisuuCursor::Comparison;
    // The first record at or after the keys, and the first after them.
    const auto firstWhere = [n](auto &&holds) {
        size_t lo = 0;
        size_t hi = n;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (holds(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const auto atOrAfter = [&] { return firstWhere([&](size_t r) { return compare(r) >= 0; }); };
    const auto after = [&] { return firstWhere([&](size_t r) { return compare(r) > 0; }); };

    switch (comparison) {
    case Comparison::Equal: {
        const size_t r = atOrAfter();
        return r < n && compare(r) == 0 ? r : n;
    }
    case Comparison::AtOrAfter:
        return atOrAfter();
    case Comparison::After:
        return after();
    case Comparison::AtOrBefore: {
        const size_t r = after();
        return r > 0 ? r - 1 : n;
    }
    case Comparison::Before: {
        const size_t r = atOrAfter();
        return r > 0 ? r - 1 : n;
    }
    }
    return n;
}

} // namespace

void KeisuuCursor::seekRecords(Comparison comparison, const double *keys, size_t count)
{
    const Records &t = *m_records;
    const size_t width = t.keyFields.size();
    const double *recordKeys = t.keys.data();
    size_t found;
    if (count == 1) {
        // Most seeks, with the first key alone.
        const double key = keys[0];
        found = foundRecord(comparison, t.count, [&](size_t r) {
            const double k = recordKeys[r * width];
            return k < key ? -1 : k > key ? 1 : 0;
        });
    } else {
        found = foundRecord(comparison, t.count, [&](size_t r) {
            const double *k = recordKeys + r * width;
            for (size_t i = 0; i < count; ++i) {
                if (k[i] < keys[i])
                    return -1;
                if (k[i] > keys[i])
                    return 1;
            }
            return 0;
        });
    }
    m_noMatch = found == t.count;
    if (m_noMatch) {
        m_hasRow = false;
        const bool forward = comparison == Comparison::Equal || comparison == Comparison::AtOrAfter ||
                             comparison == Comparison::After;
        m_eof = forward;
        m_bof = !forward;
    } else {
        m_pos = found;
        m_hasRow = true;
        m_bof = m_eof = false;
    }
}

bool KeisuuCursor::NoMatch() const
{
    return m_rs ? m_rs->NoMatch() : m_noMatch;
}

void KeisuuCursor::MoveFirst()
{
    if (m_rs) {
        m_rs->MoveFirst();
        return;
    }
    requireOpen();
    if (m_records->count == 0) {
        m_hasRow = false;
        m_bof = m_eof = true;
        noCurrentRecord();
    }
    m_pos = 0;
    m_hasRow = true;
    m_bof = m_eof = false;
}

void KeisuuCursor::MoveNext()
{
    if (m_rs) {
        m_rs->MoveNext();
        return;
    }
    requireOpen();
    const size_t count = m_records->count;
    if (!m_hasRow) {
        if (m_eof)
            noCurrentRecord();
        if (count == 0) {
            m_bof = m_eof = true;
        } else {
            m_pos = 0;
            m_hasRow = true;
            m_bof = m_eof = false;
        }
        return;
    }
    if (m_pos + 1 < count) {
        ++m_pos;
    } else {
        m_hasRow = false;
        m_eof = true;
        m_bof = false;
    }
}

void KeisuuCursor::MovePrevious()
{
    if (m_rs) {
        m_rs->MovePrevious();
        return;
    }
    requireOpen();
    const size_t count = m_records->count;
    if (!m_hasRow) {
        if (m_bof)
            noCurrentRecord();
        if (count == 0) {
            m_bof = m_eof = true;
        } else {
            m_pos = count - 1;
            m_hasRow = true;
            m_bof = m_eof = false;
        }
        return;
    }
    if (m_pos > 0) {
        --m_pos;
    } else {
        m_hasRow = false;
        m_bof = true;
        m_eof = false;
    }
}

bool KeisuuCursor::Bof() const
{
    return m_rs ? m_rs->Bof() : m_bof && !m_hasRow;
}

bool KeisuuCursor::Eof() const
{
    return m_rs ? m_rs->Eof() : m_eof && !m_hasRow;
}

QVariant KeisuuCursor::value(int ordinal) const
{
    if (m_rs)
        return m_rs->value(ordinal);
    requireOpen();
    if (ordinal < 0 || size_t(ordinal) >= m_records->fieldCount)
        throw VbError(VbErr::DbItemNotFound);
    requireRecord();
    const Records &t = *m_records;
    const size_t at = m_pos * t.fieldCount + size_t(ordinal);
    if (t.nulls[at])
        return {};
    switch (t.forms[size_t(ordinal)]) {
    case Records::FieldForm::Value:
        break;
    case Records::FieldForm::Long:
        return QVariant::fromValue(int32_t(t.numbers[at]));
    case Records::FieldForm::Real:
        return t.numbers[at];
    case Records::FieldForm::Single:
        return float(t.numbers[at]);
    }
    return t.values[at];
}

int KeisuuCursor::ordinalOf(const QString &name) const
{
    // Field names are a few characters long: compared in place.
    const std::vector<QString> &names = m_records->names;
    const qsizetype size = name.size();
    const QChar *sought = name.constData();
    for (size_t f = 0; f < names.size(); ++f) {
        if (names[f].size() != size)
            continue;
        const QChar *known = names[f].constData();
        qsizetype i = 0;
        while (i < size && known[i] == sought[i])
            ++i;
        if (i == size)
            return int(f);
    }
    return -1;
}

QVariant KeisuuCursor::value(const QString &name) const
{
    if (m_rs)
        return m_rs->value(name);
    const int at = ordinalOf(name);
    if (at < 0) {
        requireOpen();
        throw VbError(VbErr::DbItemNotFound, VbError::standardDescription(VbErr::DbItemNotFound) +
                                                 QStringLiteral(" (") + name + QLatin1Char(')'));
    }
    return value(at);
}

double KeisuuCursor::number(int ordinal) const
{
    if (m_rs)
        return m_rs->value(ordinal).toDouble();
    requireOpen();
    if (ordinal < 0 || size_t(ordinal) >= m_records->fieldCount)
        throw VbError(VbErr::DbItemNotFound);
    requireRecord();
    return m_records->numbers[m_pos * m_records->fieldCount + size_t(ordinal)];
}

double KeisuuCursor::number(const QString &name) const
{
    if (m_rs)
        return m_rs->value(name).toDouble();
    const int at = ordinalOf(name);
    if (at < 0)
        return value(name).toDouble(); // raises the field-not-found error
    return number(at);
}

} // namespace modKeisan
