// Detail rows: the 明細 record of each row position, the sixteen input
// values with the air-handling-unit rule, the duct-material write that
// recalculates the row, the row operations (delete, insert, copy, ensure) and
// the selector rule that blanks input items in a row's context.
#include "project/clsBukkenData.h"
#include "project/clsBukkenData_p.h"

#include "platform/dao/LostWrites.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

using namespace bukken_detail;

bool clsBukkenData::seekMeisaiAt(int32_t K, int32_t M)
{
    return SeekMeisai(MeisaiRecNum(K, M));
}

const QVariant &clsBukkenData::lookedUpMeisaiValue(int32_t K, int32_t M, int field)
{
    const int32_t rec = MeisaiRecNum(K, M);
    if (rec != 0 && m_holdRows && field >= 0)
        if (HeldRow *row = heldRow(rec); row && field < row->width)
            return row->values[field];
    m_meisaiValue.clear();
    if (rec == 0)
        return m_meisaiValue;
    dao::Recordset &rs = need(rsMeisai);
    // The record the cursor stands on is read from the cursor; a copy is
    // kept of a record that needed a seek, for the next time.
    if (rec == m_curMeisaiRecNum)
        return m_meisaiValue = rs.value(field);
    RecordCache::Row row;
    if (!m_caches->meisai.find(rs, rec, row)) {
        if (!SeekMeisai(rec))
            return m_meisaiValue;
        row = m_caches->meisai.store(rs, rec, true);
    }
    if (field >= 0 && field < row.count)
        return row.values[field];
    SeekMeisai(rec);
    return m_meisaiValue = rs.value(field); // raises the layer's error for the field
}

void clsBukkenData::setMeisaiValue(int32_t K, int32_t M, int field, const QVariant &value)
{
    writeMeisai(K, M, field, value);
}

clsBukkenData::HeldRow &clsBukkenData::newHeldRow(int32_t rec, int width)
{
    Caches::HeldRows &held = m_caches->held;
    if (held.used == held.rows.size())
        held.rows.emplace_back();
    const uint32_t slot = uint32_t(held.used++);
    HeldRow &row = held.rows[slot];
    if (row.width != width) {
        row.values = std::make_unique<QVariant[]>(size_t(width));
        row.width = width;
    }
    row.rec = rec;
    row.written = 0;
    row.place = 0;
    held.add(rec, slot);
    held.lastRec = rec;
    held.lastSlot = slot;
    m_hand = rec != 0 ? RowInHand{rec, width, row.values.get(), &row} : RowInHand{};
    return row;
}

clsBukkenData::HeldRow *clsBukkenData::heldRow(int32_t rec)
{
    Caches::HeldRows &held = m_caches->held;
    if (rec == held.lastRec)
        return &held.rows[held.lastSlot];
    if (const uint32_t slot = held.find(rec); slot != Caches::HeldRows::None) {
        held.lastRec = rec;
        held.lastSlot = slot;
        HeldRow &row = held.rows[slot];
        m_hand = {rec, row.width, row.values.get(), &row};
        return &row;
    }
    dao::Recordset &rs = need(rsMeisai);
    const int width = rs.FieldCount();
    // The written fields are kept as bits of one word.
    if (width > 64)
        return nullptr;
    RecordCache::Row stored;
    if (!m_caches->meisai.find(rs, rec, stored)) {
        if (!SeekMeisai(rec))
            return nullptr;
        stored = m_caches->meisai.store(rs, rec, true);
    }
    if (stored.count != width)
        return nullptr;
    HeldRow &row = newHeldRow(rec, width);
    std::copy(stored.values, stored.values + width, row.values.get());
    return &row;
}

void clsBukkenData::storeHeldRows(std::vector<dao::LostRecord> *unwritten)
{
    m_hand = {};
    Caches::HeldRows &held = m_caches->held;
    if (held.used == 0)
        return;
    // The rows written, in the order of the records. The working copies are
    // given up first, so that a failure writes nothing twice; their storage
    // stays until the next pass takes it.
    std::vector<uint32_t> order;
    order.reserve(held.used);
    for (uint32_t slot = 0; slot < held.used; ++slot)
        if (held.rows[slot].written != 0)
            order.push_back(slot);
    std::sort(order.begin(), order.end(),
              [&held](uint32_t a, uint32_t b) { return held.rows[a].rec < held.rows[b].rec; });
    held.clear();
    size_t next = 0;
    try {
        storeHeldRows(order, next);
    } catch (...) {
        // The row that failed and those after it were not written.
        if (unwritten) {
            for (size_t n = next; n < order.size(); ++n) {
                const HeldRow &row = held.rows[order[n]];
                dao::LostRecord &lost = unwritten->emplace_back(dao::LostRecord{row.rec, {}});
                for (uint64_t bits = row.written; bits != 0; bits &= bits - 1)
                    lost.fields << (rsMeisai ? rsMeisai->Fields()[size_t(std::countr_zero(bits))].Name
                                             : QString::number(std::countr_zero(bits)));
            }
        }
        throw;
    }
}

void clsBukkenData::storeHeldRows(const std::vector<uint32_t> &order, size_t &next)
{
    Caches::HeldRows &held = m_caches->held;
    dao::Recordset &rs = need(rsMeisai);
    std::vector<int> fields;
    // The values written, lent by the row for its statement (swapped in and
    // back, not copied), and given back as stored.
    std::vector<QVariant> values;
    for (; next < order.size(); ++next) {
        HeldRow &row = held.rows[order[next]];
        fields.clear();
        for (uint64_t bits = row.written; bits != 0; bits &= bits - 1)
            fields.push_back(std::countr_zero(bits));
        values.resize(fields.size());
        for (size_t n = 0; n < fields.size(); ++n)
            values[n].swap(row.values[fields[n]]);
        const bool current = m_caches->meisai.current(rs);
        const QVariant key = row.rec;
        if (!rs.UpdateFields({&key, 1}, fields, values, values.data(), row.place))
            throw VbError(VbErr::DbRecordDeleted);
        m_caches->meisai.wrote(rs, row.rec, fields, values, current);
        for (size_t n = 0; n < fields.size(); ++n)
            values[n].swap(row.values[fields[n]]);
    }
}

clsBukkenData::HeldRowWrites::~HeldRowWrites() noexcept(false)
{
    m_b.m_holdRows = false;
    if (std::uncaught_exceptions() == m_uncaught) {
        m_b.storeHeldRows();
        return;
    }
    // An error of the pass is on its way to the user, who is told that the
    // pass stopped; a second error of the same writes cannot go with it, and
    // the log names the rows and fields that were not written. What could
    // not be written is not kept: the rows read as stored.
    std::vector<dao::LostRecord> unwritten;
    try {
        m_b.storeHeldRows(&unwritten);
    } catch (const std::exception &e) {
        dao::LogLostWrites(QStringLiteral("rows kept by a pass that an error stopped"), QStringLiteral("明細"),
                           unwritten, e);
    }
}

void clsBukkenData::ReadRowsOf(int32_t K)
{
    int32_t low = 0;
    int32_t high = 0;
    int32_t count = 0;
    for (int32_t M = 1; M <= MaxMeisai; ++M) {
        const int32_t rec = MeisaiRecNum(K, M);
        if (rec == 0)
            continue;
        low = count == 0 ? rec : std::min(low, rec);
        high = std::max(high, rec);
        ++count;
    }
    // Rows far apart are left to be read one by one when asked for.
    if (count == 0 || high - low >= 2 * count + 64)
        return;
    dao::Recordset &rs = need(rsMeisai);
    dao::TableReader rows(*mDB, rs.Name(), QStringLiteral("RecNum"), low, high);
    const int recNum = f->mRecNum;
    // A pass that holds its writes reads and writes the rows in working
    // copies: they are made here, except where a row has one already.
    const int width = rs.FieldCount();
    const bool working = m_holdRows && width <= 64;
    while (rows.Next()) {
        if (rows.IsNull(recNum))
            continue;
        const int32_t rec = rows.Whole(recNum);
        if (!working) {
            m_caches->meisai.store(rs, rows, rec);
        } else if (m_caches->held.find(rec) == Caches::HeldRows::None) {
            HeldRow &row = newHeldRow(rec, width);
            // Numbers and texts go into the copy's own storage.
            rows.ValuesInto({row.values.get(), size_t(width)});
            row.place = rows.Place();
        }
    }
}

bool clsBukkenData::writeMeisai(int32_t K, int32_t M, int field, const QVariant &value)
{
    dao::Recordset &rs = need(rsMeisai);
    if (const int32_t rec = MeisaiRecNum(K, M); rec != 0 && m_holdRows && field >= 0) {
        if (HeldRow *row = heldRow(rec); row && field < row->width) {
            // A text equal to the kept one, too short to be cut, changes
            // nothing (the commit writes a row's remark back every time).
            if (value.typeId() == QMetaType::QString && row->values[field].typeId() == QMetaType::QString) {
                const QString &text = *static_cast<const QString *>(value.constData());
                if (text.size() * 3 <= MaxTextBytes &&
                    text == *static_cast<const QString *>(row->values[field].constData()))
                    return false;
            }
            // Kept as it would be stored, to be written with the row's others.
            const QVariant cut = value.typeId() == QMetaType::QString ? storable(value) : QVariant();
            const QVariant &v = value.typeId() == QMetaType::QString ? cut : value;
            QVariant &kept = row->values[field];
            if (!differs(kept, v))
                return false;
            // A real number for a Double field and a whole one for a Long
            // field are stored as they are; others are converted as the
            // table converts them.
            const int16_t type = rs.Fields()[size_t(field)].Type;
            if (type == dao::dbDouble && v.typeId() == QMetaType::Double &&
                std::isfinite(*static_cast<const double *>(v.constData())))
                kept = v;
            else if (type == dao::dbLong && v.typeId() == QMetaType::Int)
                kept = v;
            else
                kept = rs.FieldValue(field, v);
            row->written |= uint64_t(1) << field;
            mChanged = true;
            return true;
        }
    }
    if (const int32_t rec = MeisaiRecNum(K, M); rec != 0 && rec != m_curMeisaiRecNum && field >= 0) {
        RecordCache::Row row;
        if (m_caches->meisai.find(rs, rec, row) && field < row.count) {
            // A value equal to the stored one needs not even a seek.
            const QVariant v = storable(value);
            if (!differs(row.values[field], v))
                return false;
            // A single write to a row read before is stored where the row
            // is, without moving the cursor to it and reading it again (the
            // row totals of a system); a second one to the same row takes
            // the cursor there, where its writes are stored together.
            if (rec != m_keyedMeisaiRecNum) {
                const bool current = m_caches->meisai.current(rs);
                const QVariant key = rec;
                QVariant stored;
                if (rs.UpdateFields({&key, 1}, {&field, 1}, {&v, 1}, &stored)) {
                    m_keyedMeisaiRecNum = rec;
                    m_caches->meisai.wrote(rs, rec, {&field, 1}, {&stored, 1}, current);
                    mChanged = true;
                    return true;
                }
            }
        }
    }
    if (!seekMeisaiAt(K, M))
        AddMeisaiRecord(K, M);
    const bool current = m_caches->meisai.current(rs);
    if (!writeValue(rs, field, value))
        return false;
    m_caches->meisai.wrote(rs, m_curMeisaiRecNum, field, current);
    return true;
}

template <typename Number>
bool clsBukkenData::writeMeisaiNumber(int32_t K, int32_t M, int field, Number value)
{
    static_assert(std::is_same_v<Number, double> || std::is_same_v<Number, int32_t>);
    if (m_holdRows && field >= 0) {
        if (const int32_t rec = MeisaiRecNum(K, M); rec != 0) {
            HeldRow *row = rec == m_hand.rec ? m_hand.row : heldRow(rec);
            if (row && field < row->width) {
                QVariant &kept = row->values[size_t(field)];
                const int keptType = kept.typeId();
                // A kept number is compared as writeMeisai compares it; a
                // kept Null or text, and a number of the other kind, take
                // the general way.
                if (keptType == QMetaType::Double || keptType == QMetaType::Int) {
                    const double now = keptType == QMetaType::Double
                                           ? *static_cast<const double *>(kept.constData())
                                           : *static_cast<const int *>(kept.constData());
                    if (now == double(value))
                        return false;
                    const int16_t type = need(rsMeisai).Fields()[size_t(field)].Type;
                    bool own = false;
                    if constexpr (std::is_same_v<Number, double>)
                        own = type == dao::dbDouble && std::isfinite(value);
                    else
                        own = type == dao::dbLong;
                    if (own) {
                        kept = QVariant(value);
                        row->written |= uint64_t(1) << field;
                        mChanged = true;
                        return true;
                    }
                }
            }
        }
    }
    return writeMeisai(K, M, field, QVariant(value));
}

void clsBukkenData::AddMeisaiRecord(int32_t K, int32_t M)
{
    const int32_t N = NewMeisaiRecNum();
    dao::Recordset &rs = need(rsMeisai);
    const Fields &x = *f;
    // The record is stored before the position points at it: a failure then
    // leaves no dangling entry.
    m_curMeisaiRecNum = 0;
    addRecord(rs, [&] {
        rs.setValue(x.mRecNum, N);
        rs.setValue(x.mDakutoZaishituBangou, 0);
        rs.setValue(x.mDakutoZaishituMeisyou, QString());
        rs.setValue(x.mKukanStart, QString());
        rs.setValue(x.mKukanEnd, QString());
        rs.setValue(x.mKyokubuTeikouBangou, 0);
        rs.setValue(x.mKyokubuTeikouMeisyou, QString());
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                rs.setValue(x.mNyuuryokuchi[j][i], 0.0);
        rs.setValue(x.mFuuryou, 0);
        rs.setValue(x.mFuusoku, 0.0);
        rs.setValue(x.mCyokkei, 0);
        rs.setValue(x.mHaba, 0);
        rs.setValue(x.mTakasa, 0);
        rs.setValue(x.mDouatu, 0.0);
        rs.setValue(x.mTeikouKeisuu, 0.0);
        rs.setValue(x.mTaniTeikou, 0.0);
        rs.setValue(x.mKancyou, 0);
        rs.setValue(x.mTeikou, 0.0);
        rs.setValue(x.mTeikouKei, 0.0);
        rs.setValue(x.mBikou, QString());
    });
    // The cursor stands on the new record.
    m_curMeisaiRecNum = N;
    linkNewMeisai(K, M, N);
}

void clsBukkenData::linkNewMeisai(int32_t K, int32_t M, int32_t N)
{
    mChanged = true;
    m_meisaiRecNumMap.mark(N);
    try {
        SetMeisaiRecNum(K, M, N);
    } catch (...) {
        if (SeekMeisai(N))
            need(rsMeisai).Delete();
        m_curMeisaiRecNum = 0;
        m_meisaiRecNumMap.free(N);
        throw;
    }
}

// ---- field accessors ---------------------------------------------------------------

int32_t clsBukkenData::KyokubuTeikouBangou(int32_t K, int32_t M)
{
    return toLong(meisaiValue(K, M, f->mKyokubuTeikouBangou));
}
void clsBukkenData::setKyokubuTeikouBangou(int32_t K, int32_t M, int32_t value)
{
    setMeisaiValue(K, M, f->mKyokubuTeikouBangou, value);
}
QString clsBukkenData::KyokubuTeikouMeisyou(int32_t K, int32_t M)
{
    return toText(meisaiValue(K, M, f->mKyokubuTeikouMeisyou));
}
void clsBukkenData::setKyokubuTeikouMeisyou(int32_t K, int32_t M, const QString &value)
{
    setMeisaiValue(K, M, f->mKyokubuTeikouMeisyou, value);
}
int32_t clsBukkenData::Fuuryou(int32_t K, int32_t M)
{
    return toLong(meisaiValue(K, M, f->mFuuryou));
}
void clsBukkenData::setFuuryou(int32_t K, int32_t M, int32_t value)
{
    writeMeisaiNumber(K, M, f->mFuuryou, value);
}
double clsBukkenData::Fuusoku(int32_t K, int32_t M)
{
    return toDouble(meisaiValue(K, M, f->mFuusoku));
}
void clsBukkenData::setFuusoku(int32_t K, int32_t M, double value)
{
    writeMeisaiNumber(K, M, f->mFuusoku, value);
}
int32_t clsBukkenData::DakutoSunpou_Cyokkei(int32_t K, int32_t M)
{
    return toLong(meisaiValue(K, M, f->mCyokkei));
}
void clsBukkenData::setDakutoSunpou_Cyokkei(int32_t K, int32_t M, int32_t value)
{
    writeMeisaiNumber(K, M, f->mCyokkei, value);
}
int32_t clsBukkenData::DakutoSunpou_Haba(int32_t K, int32_t M)
{
    return toLong(meisaiValue(K, M, f->mHaba));
}
void clsBukkenData::setDakutoSunpou_Haba(int32_t K, int32_t M, int32_t value)
{
    writeMeisaiNumber(K, M, f->mHaba, value);
}
int32_t clsBukkenData::DakutoSunpou_Takasa(int32_t K, int32_t M)
{
    return toLong(meisaiValue(K, M, f->mTakasa));
}
void clsBukkenData::setDakutoSunpou_Takasa(int32_t K, int32_t M, int32_t value)
{
    writeMeisaiNumber(K, M, f->mTakasa, value);
}
double clsBukkenData::Douatu(int32_t K, int32_t M)
{
    return toDouble(meisaiValue(K, M, f->mDouatu));
}
void clsBukkenData::setDouatu(int32_t K, int32_t M, double value)
{
    writeMeisaiNumber(K, M, f->mDouatu, value);
}
double clsBukkenData::TeikouKeisuu(int32_t K, int32_t M)
{
    return toDouble(meisaiValue(K, M, f->mTeikouKeisuu));
}
void clsBukkenData::setTeikouKeisuu(int32_t K, int32_t M, double value)
{
    writeMeisaiNumber(K, M, f->mTeikouKeisuu, value);
}
bool clsBukkenData::TeikouKeisuuEditFlag(int32_t K, int32_t M)
{
    return toBool(meisaiValue(K, M, f->mTeikouKeisuuEditFlag));
}
void clsBukkenData::setTeikouKeisuuEditFlag(int32_t K, int32_t M, bool value)
{
    setMeisaiValue(K, M, f->mTeikouKeisuuEditFlag, value);
}
double clsBukkenData::TaniTeikou(int32_t K, int32_t M)
{
    return toDouble(meisaiValue(K, M, f->mTaniTeikou));
}
void clsBukkenData::setTaniTeikou(int32_t K, int32_t M, double value)
{
    writeMeisaiNumber(K, M, f->mTaniTeikou, value);
}
int32_t clsBukkenData::Kancyou(int32_t K, int32_t M)
{
    return toLong(meisaiValue(K, M, f->mKancyou));
}
void clsBukkenData::setKancyou(int32_t K, int32_t M, int32_t value)
{
    writeMeisaiNumber(K, M, f->mKancyou, value);
}
double clsBukkenData::Teikou(int32_t K, int32_t M)
{
    return toDouble(meisaiValue(K, M, f->mTeikou));
}
void clsBukkenData::setTeikou(int32_t K, int32_t M, double value)
{
    writeMeisaiNumber(K, M, f->mTeikou, value);
}
double clsBukkenData::TeikouKei(int32_t K, int32_t M)
{
    return toDouble(meisaiValue(K, M, f->mTeikouKei));
}
void clsBukkenData::setTeikouKei(int32_t K, int32_t M, double value)
{
    writeMeisaiNumber(K, M, f->mTeikouKei, value);
}
QString clsBukkenData::Bikou(int32_t K, int32_t M)
{
    return toText(meisaiValue(K, M, f->mBikou));
}
void clsBukkenData::setBikou(int32_t K, int32_t M, const QString &value)
{
    setMeisaiValue(K, M, f->mBikou, value);
}
QString clsBukkenData::KukanStart(int32_t K, int32_t M)
{
    return toText(meisaiValue(K, M, f->mKukanStart));
}
void clsBukkenData::setKukanStart(int32_t K, int32_t M, const QString &value)
{
    setMeisaiValue(K, M, f->mKukanStart, value);
}
QString clsBukkenData::KukanEnd(int32_t K, int32_t M)
{
    return toText(meisaiValue(K, M, f->mKukanEnd));
}
void clsBukkenData::setKukanEnd(int32_t K, int32_t M, const QString &value)
{
    setMeisaiValue(K, M, f->mKukanEnd, value);
}
int32_t clsBukkenData::DakutoZaishituBangou(int32_t K, int32_t M)
{
    return toLong(meisaiValue(K, M, f->mDakutoZaishituBangou));
}
void clsBukkenData::setDakutoZaishituBangou(int32_t K, int32_t M, int32_t value)
{
    if (writeMeisai(K, M, f->mDakutoZaishituBangou, value))
        Keisan_Meisai(*this, K, M);
}
QString clsBukkenData::DakutoZaishituMeisyou(int32_t K, int32_t M)
{
    return toText(meisaiValue(K, M, f->mDakutoZaishituMeisyou));
}
void clsBukkenData::setDakutoZaishituMeisyou(int32_t K, int32_t M, const QString &value)
{
    setMeisaiValue(K, M, f->mDakutoZaishituMeisyou, value);
}

// ---- input values --------------------------------------------------------------------

// Only this file asks for the kept labels: inline, as every read and write
// of a row's input value asks whether the item is the unit's resistance.
inline const clsBukkenData::TypeLabels *clsBukkenData::keptLabels(int32_t No)
{
    // A row asks for the labels of its type many times in turn.
    Caches &c = *m_caches;
    if (!c.lastLabels || c.lastLabelsNo != No) [[unlikely]] {
        const auto known = c.labels.find(No);
        if (known == c.labels.end())
            return nullptr;
        c.lastLabels = &known->second;
        c.lastLabelsNo = No;
    }
    return c.lastLabels->version == need(rsKyokubuTeikou).TableVersion() ? c.lastLabels : nullptr;
}

// Whether item (j, i) stands for the system's air-handling-unit resistance:
// its label, under the deciding type, holds "機". User kinds and rows without
// a type have no labels.
inline bool clsBukkenData::itemIsKuuchouki(int32_t K, int32_t M, int32_t j, int32_t i, int32_t No)
{
    int32_t type = No;
    if (type == 0 && MeisaiUmu(K, M))
        type = KyokubuTeikouBangou(K, M);
    if (type == 0 || type >= 201)
        return false;
    if (j >= 0 && j < 4 && i >= 0 && i < 4)
        if (const TypeLabels *kept = keptLabels(type))
            return kept->kikiLabels & (1u << (4 * j + i));
    return NyuuryokuKoumoku(type, j, i).contains(QChar(u'機'));
}

// The row field of item (j, i); outside 0..3 the layer refuses the name.
inline int clsBukkenData::nyuuryokuchiField(int32_t j, int32_t i)
{
    if (j >= 0 && j < 4 && i >= 0 && i < 4)
        return f->mNyuuryokuchi[size_t(j)][size_t(i)];
    return fieldOrRaise(need(rsMeisai), QStringLiteral("KyokubuTeikouNyuuryokuchi_%1%2").arg(j).arg(i));
}

double clsBukkenData::KyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i, int32_t No)
{
    if (itemIsKuuchouki(K, M, j, i, No))
        return KuuchoukiTeikou(K);
    const int field = nyuuryokuchiField(j, i);
    return toDouble(meisaiValue(K, M, field));
}

void clsBukkenData::setKyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i, int32_t No,
                                                 double value)
{
    if (itemIsKuuchouki(K, M, j, i, No)) {
        if (value >= 0)
            setKuuchoukiTeikou(K, value);
        return;
    }
    writeMeisaiNumber(K, M, nyuuryokuchiField(j, i), value);
}

void clsBukkenData::setKyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t No,
                                                 const std::array<double, 16> &values, uint16_t items)
{
    // The items that stand for the unit's resistance, found once for the
    // row while the type's labels are kept (an item's label is asked for
    // the item's own write otherwise).
    const TypeLabels *kept = No >= 1 && No < 201 ? keptLabels(No) : nullptr;
    for (int32_t t = 0; t < 16; ++t) {
        if (!(items & (1u << t)))
            continue;
        const double value = values[size_t(t)];
        if (!kept) {
            setKyokubuTeikouNyuuryokuchi(K, M, t / 4, t % 4, No, value);
            continue;
        }
        if (kept->kikiLabels & (1u << t)) {
            if (value >= 0)
                setKuuchoukiTeikou(K, value);
            // Writing the system's value may drop the kept labels.
            kept = keptLabels(No);
            continue;
        }
        writeMeisaiNumber(K, M, f->mNyuuryokuchi[size_t(t / 4)][size_t(t % 4)], value);
    }
}

// ---- row operations ------------------------------------------------------------------

bool clsBukkenData::MeisaiUmu(int32_t K, int32_t M)
{
    return MeisaiRecNum(K, M) != 0;
}

void clsBukkenData::DeleteMeisai(int32_t K, int32_t From, int32_t To)
{
    if (To == 0)
        To = From;
    // A run of visible rows, or one row parked beyond them. Other bounds (the
    // -1 of a selection of whole columns) would move rows that were never
    // meant: row 1 would leave the visible rows without being deleted.
    const bool visibleRun = From >= 1 && From <= To && To <= MaxMeisai;
    const bool parkedRow = From > MaxMeisai && To == From;
    if (!visibleRun && !parkedRow)
        throw VbError(VbErr::SubscriptOutOfRange);
    WriteGroup group(*this);
    for (int32_t m = From; m <= To; ++m) {
        const int32_t rec = MeisaiRecNum(K, m);
        if (SeekMeisai(rec)) {
            rsMeisai->Delete();
            m_curMeisaiRecNum = 0;
            mChanged = true;
            m_meisaiRecNumMap.free(rec);
        }
    }
    if (To > MaxMeisai)
        return;
    const int32_t n = To - From + 1;
    for (int32_t m = From; m <= MaxMeisai - n; ++m)
        SetMeisaiRecNum(K, m, MeisaiRecNum(K, m + n));
    for (int32_t m = std::max(MaxMeisai + 1 - n, From); m <= MaxMeisai; ++m)
        SetMeisaiRecNum(K, m, 0);
}

void clsBukkenData::InsertMeisai(int32_t K, int32_t M)
{
    WriteGroup group(*this);
    if (M < 1 || M > MaxMeisai)
        throw VbError(VbErr::SubscriptOutOfRange);
    // Row 300 would be pushed out of the visible range: refuse rather than
    // leave its record without an entry.
    if (MeisaiRecNum(K, MaxMeisai) != 0)
        throw VbError(VbErr::InvalidProcedureCall,
                      QStringLiteral("最後の行が空いていないため、行を挿入できません。"));
    for (int32_t m = MaxMeisai; m >= M + 1; --m)
        SetMeisaiRecNum(K, m, MeisaiRecNum(K, m - 1));
    SetMeisaiRecNum(K, M, 0);
}

void clsBukkenData::CopyMeisai(int32_t K1, int32_t M1, int32_t K2, int32_t M2)
{
    // Nothing is written before the source is known to exist, and the target
    // position points at the copy only once the copy is stored: a failure at
    // any step leaves neither a dangling entry nor an orphan record.
    if (!seekMeisaiAt(K1, M1))
        throw VbError(VbErr::InputPastEndOfFile);
    dao::Recordset &rs = *rsMeisai;
    const int count = rs.FieldCount();
    QVariantList values;
    values.reserve(count);
    for (int c = 0; c < count; ++c)
        values.append(rs.value(c));

    const int32_t N = NewMeisaiRecNum();
    m_curMeisaiRecNum = 0;
    addRecord(rs, [&] {
        for (int c = 0; c < count; ++c)
            if (c != f->mRecNum)
                rs.setValue(c, values.at(c));
        rs.setValue(f->mRecNum, N);
    });
    const int32_t old = MeisaiRecNum(K2, M2);
    linkNewMeisai(K2, M2, N);
    // A row the copy replaces goes with its record.
    if (old != 0 && SeekMeisai(old)) {
        rs.Delete();
        m_curMeisaiRecNum = 0;
        m_meisaiRecNumMap.free(old);
    }
}

void clsBukkenData::EnsureMeisai(int32_t K, int32_t M, const QString &KukanStartMark,
                                 const QString &KukanEndMark)
{
    if (MeisaiUmu(K, M))
        return;
    AddMeisaiRecord(K, M);
    if (!KukanStartMark.isEmpty())
        setKukanStart(K, M, KukanStartMark);
    if (!KukanEndMark.isEmpty())
        setKukanEnd(K, M, KukanEndMark);
}

// ---- input-item labels in a row's context ------------------------------------------

namespace {

// The number a text begins with, read as digits only; an empty text reads 0.
int64_t leadingDigits(QStringView text)
{
    int64_t n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        n = n * 10 + (c.unicode() - u'0');
        if (n > 1'000'000'000)
            break;
    }
    return n;
}

// The items the chosen option of a selector label names after "!", bit t
// for item t. The text before the first ";" is the caption, each text
// between two ";" an option; the text after the last ";" is no option.
uint64_t optionExclusions(QStringView label, double chosen)
{
    qsizetype start = label.indexOf(u';');
    for (qsizetype o = 0; start >= 0; ++o) {
        const qsizetype end = label.indexOf(u';', start + 1);
        if (end < 0)
            return 0;
        if (double(o) == chosen) {
            uint64_t items = 0;
            const QStringView option = label.sliced(start + 1, end - start - 1);
            for (qsizetype bang = option.indexOf(u'!'); bang >= 0;) {
                const qsizetype next = option.indexOf(u'!', bang + 1);
                const QStringView number = next < 0 ? option.sliced(bang + 1) : option.sliced(bang + 1, next - bang - 1);
                if (const int64_t t = leadingDigits(number); t < 64)
                    items |= uint64_t(1) << t;
                bang = next;
            }
            return items;
        }
        start = end;
    }
    return 0;
}

} // namespace

const clsBukkenData::TypeLabels &clsBukkenData::labelsOf(int32_t No)
{
    // The labels of a type are read together when a row asks for one, and
    // kept until the type table changes: a recalculation asks for each of
    // them many times, row after row of types taken in turn.
    if (const TypeLabels *kept = keptLabels(No))
        return *kept;
    TypeLabels read;
    for (size_t n = 0; n < 16; ++n) {
        read.labels[n] = toText(kyokubuValue(No, f->tNyuuryokuKoumoku[n / 4][n % 4]));
        if (read.labels[n].contains(u';'))
            read.listLabels = uint16_t(read.listLabels | (1u << n));
        if (read.labels[n].contains(u'機'))
            read.kikiLabels = uint16_t(read.kikiLabels | (1u << n));
    }
    read.version = need(rsKyokubuTeikou).TableVersion();
    return m_caches->labels.insert_or_assign(No, std::move(read)).first->second;
}

bool clsBukkenData::hasEveryLabelField()
{
    int &all = m_caches->labelFields;
    if (all < 0) {
        all = 1;
        for (const auto &line : f->tNyuuryokuKoumoku)
            for (const int field : line)
                all = all && field >= 0;
    }
    return all != 0;
}

QString clsBukkenData::NyuuryokuKoumoku(int32_t No, int32_t j, int32_t i, int32_t K, int32_t M)
{
    const bool inGrid = j >= 0 && j < 4 && i >= 0 && i < 4;
    const int32_t t = 4 * j + i;
    if (!inGrid || !hasEveryLabelField()) {
        const int field = inGrid ? f->tNyuuryokuKoumoku[size_t(j)][size_t(i)]
                                 : fieldOrRaise(need(rsKyokubuTeikou),
                                                QStringLiteral("NyuuryokuKoumoku_%1%2").arg(j).arg(i + 1));
        const QString label = toText(kyokubuValue(No, field));
        if (label.isEmpty() || K == 0)
            return label;
        for (int32_t n = 0; n < 16; ++n) {
            const QString s = toText(kyokubuValue(No, f->tNyuuryokuKoumoku[size_t(n / 4)][size_t(n % 4)]));
            if (!s.contains(u';'))
                continue;
            const uint64_t off = optionExclusions(s, KyokubuTeikouNyuuryokuchi(K, M, n / 4, n % 4));
            if (t >= 0 && t < 64 && (off >> t & 1))
                return QString();
        }
        return label;
    }
    // A label asked for without the row needs none of the others.
    if (K == 0) {
        const TypeLabels *kept = keptLabels(No);
        return kept ? kept->labels[size_t(t)] : toText(kyokubuValue(No, f->tNyuuryokuKoumoku[size_t(j)][size_t(i)]));
    }
    const TypeLabels &type = labelsOf(No);
    const QString label = type.labels[size_t(t)];
    if (label.isEmpty() || type.listLabels == 0)
        return label;
    // A list's chosen option may switch this item off.
    return NyuuryokuKoumokuOff(No, K, M) & (1u << t) ? QString() : label;
}

uint16_t clsBukkenData::NyuuryokuKoumokuOff(int32_t No, int32_t K, int32_t M)
{
    if (!hasEveryLabelField()) {
        uint16_t off = 0;
        for (int32_t t = 0; t < 16; ++t)
            if (!NyuuryokuKoumoku(No, t / 4, t % 4).isEmpty() && NyuuryokuKoumoku(No, t / 4, t % 4, K, M).isEmpty())
                off = uint16_t(off | (1u << t));
        return off;
    }
    const TypeLabels &type = labelsOf(No);
    const uint16_t lists = type.listLabels;
    uint16_t off = 0;
    for (int32_t n = 0; lists != 0 && n < 16; ++n) {
        if (!(lists & (1u << n)))
            continue;
        // The row's values are read meanwhile, which may read labels: each
        // list's is taken first.
        const QString list = type.labels[size_t(n)];
        off = uint16_t(off | optionExclusions(list, KyokubuTeikouNyuuryokuchi(K, M, n / 4, n % 4)));
    }
    return off;
}
