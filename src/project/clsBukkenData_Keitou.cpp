// Systems: the 系統 record of each system position, its title and row count,
// the in-memory air-volume factors, and deleting and inserting systems, which
// move the entries of all three index tables.
#include "platform/VbFormat.h"
#include "project/clsBukkenData.h"
#include "project/clsBukkenData_p.h"

#include <algorithm>
#include <set>

using namespace bukken_detail;

bool clsBukkenData::seekKeitou(int32_t K)
{
    const int32_t rec = KeitouRecNum(K);
    if (rec == 0)
        return false;
    return seekEqual(need(rsKeitou), {rec});
}

QVariant clsBukkenData::keitouValue(int32_t K, int field)
{
    const int32_t rec = KeitouRecNum(K);
    if (rec == 0)
        return {};
    dao::Recordset &rs = need(rsKeitou);
    RecordCache::Row row;
    if (!m_caches->keitou.find(rs, rec, row)) {
        if (!seekEqual(rs, {rec}))
            return {};
        row = m_caches->keitou.store(rs, rec, true);
    }
    if (field >= 0 && field < row.count)
        return row.values[field];
    seekEqual(rs, {rec});
    return rs.value(field); // raises the layer's error for the field
}

namespace {

// Whether the systems' copy of record `rec` holds `value` in the field: a
// value equal to the stored one needs not even a seek.
bool keitouCopyHolds(RecordCache &copies, dao::Recordset &rs, int32_t rec, int field, const QVariant &value)
{
    RecordCache::Row row;
    return rec != 0 && field >= 0 && copies.find(rs, rec, row) && field < row.count &&
           !differs(row.values[field], storable(value));
}

} // namespace

void clsBukkenData::setKeitouValue(int32_t K, int field, const QVariant &value)
{
    dao::Recordset &rs = need(rsKeitou);
    if (keitouCopyHolds(m_caches->keitou, rs, KeitouRecNum(K), field, value))
        return;
    if (!seekKeitou(K))
        AddKeitouRecord(K);
    const bool current = m_caches->keitou.current(rs);
    if (writeValue(rs, field, value))
        m_caches->keitou.wrote(rs, KeitouRecNum(K), field, current);
}

int32_t clsBukkenData::KeitouSuu()
{
    return need(rsKeitou).RecordCount();
}

int32_t clsBukkenData::MeisaiSuu(int32_t K)
{
    int32_t count = 0;
    for (int32_t M = 1; M <= MaxMeisai; ++M)
        if (MeisaiRecNum(K, M) != 0)
            ++count;
    return count;
}

QString clsBukkenData::KeitouTitle(int32_t K)
{
    return QStringLiteral("[") + vb::Format(K, QStringLiteral("000")) + QStringLiteral("] ") + KeitouMei(K);
}

QString clsBukkenData::KeitouMei(int32_t K)
{
    return toText(keitouValue(K, f->kKeitouMei));
}
void clsBukkenData::setKeitouMei(int32_t K, const QString &value)
{
    setKeitouValue(K, f->kKeitouMei, value);
}
double clsBukkenData::KazeOndo(int32_t K)
{
    return toDouble(keitouValue(K, f->kKazeOndo));
}
void clsBukkenData::setKazeOndo(int32_t K, double value)
{
    setKeitouValue(K, f->kKazeOndo, value);
}
int32_t clsBukkenData::KeitouProcess(int32_t K)
{
    return toLong(keitouValue(K, f->kKeitouProcess));
}
void clsBukkenData::setKeitouProcess(int32_t K, int32_t value)
{
    setKeitouValue(K, f->kKeitouProcess, value);
}
double clsBukkenData::KuuchoukiTeikou(int32_t K)
{
    // Read through the systems' copies (a recalculation asks for it row
    // after row); a Null or a missing system takes the cursor's way.
    if (const QVariant kept = keitouValue(K, f->kKuuchoukiTeikou); kept.isValid())
        return toDouble(kept);
    if (!seekKeitou(K))
        throw VbError(VbErr::InputPastEndOfFile);
    return toDouble(rsKeitou->value(f->kKuuchoukiTeikou));
}
void clsBukkenData::setKuuchoukiTeikou(int32_t K, double value)
{
    // A recalculation writes it back with every row that holds it.
    if (keitouCopyHolds(m_caches->keitou, need(rsKeitou), KeitouRecNum(K), f->kKuuchoukiTeikou, value))
        return;
    if (!seekKeitou(K))
        throw VbError(VbErr::InputPastEndOfFile);
    setKeitouValue(K, f->kKuuchoukiTeikou, value);
}
double clsBukkenData::YoyuuKeisuu(int32_t K)
{
    return toDouble(keitouValue(K, f->kYoyuuKeisuu));
}
void clsBukkenData::setYoyuuKeisuu(int32_t K, double value)
{
    setKeitouValue(K, f->kYoyuuKeisuu, value);
}
double clsBukkenData::FuuryouHi(int32_t K)
{
    return toDouble(keitouValue(K, f->kFuuryouHi));
}
void clsBukkenData::setFuuryouHi(int32_t K, double value)
{
    setKeitouValue(K, f->kFuuryouHi, value);
}

double clsBukkenData::KeitouFuuryouHiritu(int32_t K) const
{
    if (K < 1 || K > MaxKeitou)
        throw VbError(VbErr::SubscriptOutOfRange);
    return mFuuryouHiritu[size_t(K)];
}
void clsBukkenData::setKeitouFuuryouHiritu(int32_t K, double value)
{
    if (K < 1 || K > MaxKeitou)
        throw VbError(VbErr::SubscriptOutOfRange);
    mFuuryouHiritu[size_t(K)] = value;
}

double clsBukkenData::KeitouTeikouKei(int32_t K)
{
    return toDouble(keitouValue(K, f->kTeikouKei));
}
void clsBukkenData::setKeitouTeikouKei(int32_t K, double value)
{
    setKeitouValue(K, f->kTeikouKei, value);
}

void clsBukkenData::AddKeitouRecord(int32_t K)
{
    const int32_t N = NewKeitouRecNum();
    dao::Recordset &rs = need(rsKeitou);
    const int32_t nameSize = f->kKeitouMei >= 0 ? rs.Fields()[size_t(f->kKeitouMei)].Size : 0;
    // The record is stored before the position points at it, so that a
    // failure leaves neither a dangling entry nor a record without one.
    addRecord(rs, [&] {
        rs.setValue(f->kRecNum, N);
        rs.setValue(f->kKeitouMei, QString(nameSize > 0 ? nameSize : 255, QLatin1Char(' ')));
        rs.setValue(f->kKeitouProcess, 0);
        rs.setValue(f->kKazeOndo, 20.0);
        rs.setValue(f->kKuuchoukiTeikou, 0.0);
        rs.setValue(f->kYoyuuKeisuu, 1.1);
        rs.setValue(f->kFuuryouHi, 1.0);
        rs.setValue(f->kTeikouKei, 0.0);
        rs.setValue(f->kMeisaiSuu, 0);
    });
    linkNewKeitou(K, N);
    seekEqual(rs, {N});
}

void clsBukkenData::linkNewKeitou(int32_t K, int32_t N)
{
    mChanged = true;
    m_keitouRecNumMap.mark(N);
    try {
        SetKeitouRecNum(K, N);
    } catch (...) {
        dao::Recordset &rs = need(rsKeitou);
        if (seekEqual(rs, {N}))
            rs.Delete();
        m_keitouRecNumMap.free(N);
        throw;
    }
}

void clsBukkenData::EnsureKeitou(int32_t K)
{
    if (!seekKeitou(K))
        AddKeitouRecord(K);
}

// Moves every row entry of system From to system To (rows 1..300 and the
// parked ones); entries of To beyond the source's rows are removed. With
// clearSource the source entries are removed as they move.
void clsBukkenData::moveRowEntries(int32_t To, int32_t From, bool clearSource)
{
    const int32_t last = std::min(std::max(LastMeisaiBangou(To), LastMeisaiBangou(From)), MaxMeisai);
    for (int32_t i = 1; i <= last; ++i) {
        SetMeisaiRecNum(To, i, MeisaiRecNum(From, i));
        if (clearSource)
            SetMeisaiRecNum(From, i, 0);
    }
    std::set<int32_t> parked;
    for (int32_t i : parkedRowNumbers(To))
        parked.insert(i);
    for (int32_t i : parkedRowNumbers(From))
        parked.insert(i);
    for (int32_t i : parked) {
        SetMeisaiRecNum(To, i, MeisaiRecNum(From, i));
        if (clearSource)
            SetMeisaiRecNum(From, i, 0);
    }
}

// Re-keys the drawing entries of system From (as listed before any move) to
// system To, each once.
void clsBukkenData::rekeyAisomeZu(const std::vector<AisomeZuKey> &entries, int32_t From, int32_t To)
{
    dao::Recordset &rs = need(rsAisomeZuIndex);
    for (const AisomeZuKey &e : entries) {
        addRecord(rs, [&] {
            rs.setValue(f->aiSyurui, e.Syurui);
            rs.setValue(f->aiObjectID, e.ObjectID);
            rs.setValue(f->aiKeitouBangou, To);
            rs.setValue(f->aiRecNum, e.RecNum);
        });
        mChanged = true;
        if (seekEqual(rs, {e.Syurui, e.ObjectID, From})) {
            rs.Delete();
            mChanged = true;
        }
    }
}

// Whether position K holds anything: a system record entry, a row entry or a
// drawing entry.
bool clsBukkenData::hasPositionContent(int32_t K)
{
    return KeitouRecNum(K) != 0 || LastMeisaiBangou(K) != 0 || !aisomeZuEntries(K).empty();
}

void clsBukkenData::DeleteKeitou(int32_t From, int32_t To)
{
    WriteGroup group(*this);
    if (To == 0)
        To = From;
    const int32_t n = To - From + 1;

    // Every position of the range loses its record, rows and drawing, also
    // one that has rows or a drawing without a system record: otherwise the
    // moves below would leave their records without any entry.
    for (int32_t K = From; K <= To; ++K) {
        if (seekKeitou(K)) {
            const int32_t rec = toLong(rsKeitou->value(f->kRecNum));
            rsKeitou->Delete();
            mChanged = true;
            m_keitouRecNumMap.free(rec);
        }
        DeleteKeitouMeisai(K);
        DeleteAisomeZu(K);
    }

    // One walk of the drawing index lists every system's entries: each
    // source is read before anything is moved onto it.
    const auto drawings = aisomeZuEntriesBySystem();
    for (int32_t j = From; j <= MaxKeitou - n; ++j) {
        const int32_t c = j + n;
        SetKeitouRecNum(j, KeitouRecNum(c));
        moveRowEntries(j, c, false);
        if (auto it = drawings.find(c); it != drawings.end())
            rekeyAisomeZu(it->second, c, j);
    }

    for (int32_t i = std::max(MaxKeitou + 1 - n, From); i <= MaxKeitou; ++i) {
        SetKeitouRecNum(i, 0);
        const int32_t last = std::min(LastMeisaiBangou(i), MaxMeisai);
        for (int32_t m = 1; m <= last; ++m)
            SetMeisaiRecNum(i, m, 0);
        for (int32_t m : parkedRowNumbers(i))
            SetMeisaiRecNum(i, m, 0);
    }
}

void clsBukkenData::InsertKeitou(int32_t K)
{
    WriteGroup group(*this);
    if (K < 1 || K > MaxKeitou)
        throw VbError(VbErr::SubscriptOutOfRange);
    // The last position would be pushed out: refuse rather than leave its
    // records without any entry.
    if (hasPositionContent(MaxKeitou))
        throw VbError(VbErr::InvalidProcedureCall,
                      QStringLiteral("最後の系統が空いていないため、系統を挿入できません。"));

    const auto drawings = aisomeZuEntriesBySystem();
    for (int32_t c = MaxKeitou; c >= K + 1; --c) {
        const int32_t b = c - 1;
        SetKeitouRecNum(c, KeitouRecNum(b));
        moveRowEntries(c, b, true);
        if (auto it = drawings.find(b); it != drawings.end())
            rekeyAisomeZu(it->second, b, c);
    }
    SetKeitouRecNum(K, 0);
}
