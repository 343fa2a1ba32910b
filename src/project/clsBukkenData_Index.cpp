// Position indexes and record numbers: where each system and row stands
// (系統Index, 明細Index, アイソメ図Index), the caches that answer the visible
// range without a seek, and the maps from which new records take the lowest
// free record number.
#include "project/clsBukkenData.h"

#include "platform/dao/DaoBulk.h"
#include "project/clsBukkenData_p.h"

#include <array>
#include <vector>

using namespace bukken_detail;

namespace {

bool inCachedRange(int32_t K, int32_t M)
{
    return K >= 1 && K <= clsBukkenData::MaxKeitou && M >= 1 && M <= clsBukkenData::MaxMeisai;
}

size_t cacheSlot(int32_t K, int32_t M)
{
    return size_t(K - 1) * clsBukkenData::MaxMeisai + size_t(M - 1);
}

// Sets, rewrites or removes the index entry on which `found` says the cursor
// stands (or which is missing). Returns true when something was written.
bool setEntry(dao::Recordset &rs, bool found, int recField, int32_t RecNum,
              const std::function<void()> &fillKey)
{
    if (found) {
        if (toLong(rs.value(recField)) == RecNum)
            return false;
        if (RecNum == 0) {
            rs.Delete();
            return true;
        }
        rs.Edit();
    } else {
        if (RecNum == 0)
            return false;
        rs.AddNew();
        fillKey();
    }
    storeRecord(rs, [&] { rs.setValue(recField, RecNum); });
    return true;
}

} // namespace

int32_t clsBukkenData::KeitouRecNum(int32_t K)
{
    if (K >= 1 && K <= MaxKeitou)
        return KeitouIndexCache[size_t(K)];
    dao::Recordset &rs = need(rsKeitouIndex);
    return seekEqual(rs, {K}) ? toLong(rs.value(f->kiRecNum)) : 0;
}

void clsBukkenData::SetKeitouRecNum(int32_t K, int32_t RecNum)
{
    // Once built, a cache slot equals its entry: an equal number needs no seek.
    if (m_cachesBuilt && K >= 1 && K <= MaxKeitou && KeitouIndexCache[size_t(K)] == RecNum)
        return;
    dao::Recordset &rs = need(rsKeitouIndex);
    const bool found = seekEqual(rs, {K});
    if (setEntry(rs, found, f->kiRecNum, RecNum, [&] { rs.setValue(f->kiKeitouBangou, K); }))
        mChanged = true;
    if (K >= 1 && K <= MaxKeitou)
        KeitouIndexCache[size_t(K)] = RecNum;
}

int32_t clsBukkenData::storedMeisaiRecNum(int32_t K, int32_t M)
{
    dao::Recordset &rs = need(rsMeisaiIndex);
    return seekEqual(rs, {K, M}) ? toLong(rs.value(f->miRecNum)) : 0;
}

void clsBukkenData::SetMeisaiRecNum(int32_t K, int32_t M, int32_t RecNum)
{
    if (m_cachesBuilt && inCachedRange(K, M) && MeisaiIndexCache[cacheSlot(K, M)] == RecNum)
        return;
    dao::Recordset &rs = need(rsMeisaiIndex);
    const bool found = seekEqual(rs, {K, M});
    if (setEntry(rs, found, f->miRecNum, RecNum, [&] {
            rs.setValue(f->miKeitouBangou, K);
            rs.setValue(f->miMeisaiBangou, M);
        }))
        mChanged = true;
    if (inCachedRange(K, M))
        MeisaiIndexCache[cacheSlot(K, M)] = RecNum;
}

int32_t clsBukkenData::AisomeZuRecNum(int32_t Syurui, int32_t ObjectID, int32_t K)
{
    dao::Recordset &rs = need(rsAisomeZuIndex);
    return seekEqual(rs, {Syurui, ObjectID, K}) ? toLong(rs.value(f->aiRecNum)) : 0;
}

void clsBukkenData::SetAisomeZuRecNum(int32_t Syurui, int32_t ObjectID, int32_t K, int32_t RecNum)
{
    dao::Recordset &rs = need(rsAisomeZuIndex);
    const bool found = seekEqual(rs, {Syurui, ObjectID, K});
    if (setEntry(rs, found, f->aiRecNum, RecNum, [&] {
            rs.setValue(f->aiSyurui, Syurui);
            rs.setValue(f->aiObjectID, ObjectID);
            rs.setValue(f->aiKeitouBangou, K);
        }))
        mChanged = true;
}

int32_t clsBukkenData::NewKeitouRecNum()
{
    const int32_t n = m_keitouRecNumMap.firstFree();
    if (n == 0)
        throw VbError(VbErr::PermissionDenied);
    return n;
}

int32_t clsBukkenData::NewMeisaiRecNum()
{
    return m_meisaiRecNumMap.firstFreeOrGrow();
}

int32_t clsBukkenData::NewAisomeZuRecNum()
{
    return m_aisomeZuRecNumMap.firstFreeOrGrow();
}

namespace {

// Walks every record of a table with one statement, reading only the fields
// named, and hands each to `visit` with the reader and their ordinals. The
// records come in the order of the main key where it decides something (a
// later record of the same key wins), otherwise in stored order, which
// needs no search of the index for every record.
template <size_t N, class Visit>
void eachRecord(dao::Database &db, const char16_t *table, const std::array<const char16_t *, N> &fields,
                bool keyOrder, Visit &&visit)
{
    QStringList names;
    for (const char16_t *field : fields)
        names.append(QString::fromUtf16(field));
    dao::TableReader reader(db, QString::fromUtf16(table), keyOrder ? MainKey : QString(), names);
    std::array<int, N> at{};
    for (size_t i = 0; i < N; ++i)
        at[i] = int(i);
    while (reader.Next())
        visit(reader, at);
}

// A map as long as the highest record number of the table, marked for every
// record.
void buildMap(dao::Database &db, const char16_t *table, RecNumMap &map)
{
    std::vector<int32_t> records;
    int32_t highest = 0;
    eachRecord<1>(db, table, {u"RecNum"}, false, [&](const dao::TableReader &r, const std::array<int, 1> &at) {
        records.push_back(r.Whole(at[0]));
        highest = std::max(highest, records.back());
    });
    map.clear();
    if (records.empty())
        return;
    map.reset(highest);
    for (const int32_t n : records)
        map.mark(n);
}

} // namespace

void clsBukkenData::RebuildCaches()
{
    // Each table is read with one statement (not a seek and a whole record
    // per row): a project of 30,000 rows opens in a fraction of the time.
    m_cachesBuilt = false;
    dao::Database &db = *mDB;
    need(rsKeitou);
    m_keitouRecNumMap.reset(MaxKeitou);
    eachRecord<1>(db, u"系統", {u"RecNum"}, false, [&](const dao::TableReader &r, const std::array<int, 1> &at) {
        const int32_t n = r.Whole(at[0]);
        if (n >= 1 && n <= MaxKeitou)
            m_keitouRecNumMap.mark(n);
    });

    need(rsMeisai);
    buildMap(db, u"明細", m_meisaiRecNumMap);
    m_curMeisaiRecNum = 0;
    need(rsAisomeZu);
    buildMap(db, u"アイソメ図", m_aisomeZuRecNumMap);

    KeitouIndexCache.fill(0);
    MeisaiIndexCache.assign(size_t(MaxKeitou) * MaxMeisai, 0);

    need(rsKeitouIndex);
    eachRecord<2>(db, u"系統Index", {u"KeitouBangou", u"RecNum"}, true,
                  [&](const dao::TableReader &r, const std::array<int, 2> &at) {
                      const int32_t K = r.Whole(at[0]);
                      if (K < 1 || K > MaxKeitou)
                          throw VbError(VbErr::SubscriptOutOfRange);
                      KeitouIndexCache[size_t(K)] = r.Whole(at[1]);
                  });
    need(rsMeisaiIndex);
    eachRecord<3>(db, u"明細Index", {u"KeitouBangou", u"MeisaiBangou", u"RecNum"}, false,
                  [&](const dao::TableReader &r, const std::array<int, 3> &at) {
                      const int32_t K = r.Whole(at[0]);
                      const int32_t M = r.Whole(at[1]);
                      if (inCachedRange(K, M))
                          MeisaiIndexCache[cacheSlot(K, M)] = r.Whole(at[2]);
                  });
    m_cachesBuilt = true;
}

void clsBukkenData::DeleteKeitouMeisai(int32_t K)
{
    std::vector<int32_t> rows;
    const int32_t last = LastMeisaiBangou(K);
    for (int32_t i = 1; i <= std::min(last, MaxMeisai); ++i)
        rows.push_back(i);
    for (int32_t i : parkedRowNumbers(K))
        rows.push_back(i);
    for (int32_t i : rows) {
        const int32_t rec = MeisaiRecNum(K, i);
        if (SeekMeisai(rec)) {
            rsMeisai->Delete();
            m_curMeisaiRecNum = 0;
            mChanged = true;
            m_meisaiRecNumMap.free(rec);
        }
    }
}

// Row numbers above 300 that system K holds, ascending. Rows are parked there
// sparsely, so walking the entries is cheaper than visiting every number.
std::vector<int32_t> clsBukkenData::parkedRowNumbers(int32_t K)
{
    std::vector<int32_t> rows;
    dao::Recordset &rs = need(rsMeisaiIndex);
    rs.Seek(QStringLiteral(">"), {K, MaxMeisai});
    if (rs.NoMatch())
        return rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (toLong(rs.value(f->miKeitouBangou)) != K)
            break;
        rows.push_back(toLong(rs.value(f->miMeisaiBangou)));
    }
    return rows;
}

bool clsBukkenData::SeekMeisai(int32_t RecNum)
{
    if (RecNum == 0)
        return false;
    // Whatever the cursor is taken to a record for (reading it, deleting,
    // copying or writing it out), the row writes held back are in the table.
    storeHeldRows();
    // Only this object moves the 明細 cursor, and every member that does
    // keeps m_curMeisaiRecNum: a row that is read or written field after field
    // is sought once.
    if (RecNum == m_curMeisaiRecNum)
        return true;
    dao::Recordset &rs = need(rsMeisai);
    if (!seekEqual(rs, {RecNum})) {
        m_curMeisaiRecNum = 0;
        return false;
    }
    m_curMeisaiRecNum = RecNum;
    return true;
}

int32_t clsBukkenData::MeisaiBangouByIndex(int32_t K, int32_t Index)
{
    int32_t count = 0;
    for (int32_t M = 1; M <= MaxMeisai; ++M) {
        if (MeisaiRecNum(K, M) == 0)
            continue;
        if (count == Index)
            return M;
        ++count;
    }
    return 0;
}

std::vector<int32_t> clsBukkenData::AllMeisaiBangou(int32_t K)
{
    std::vector<int32_t> rows;
    for (int32_t M = 1; M <= MaxMeisai; ++M)
        if (MeisaiRecNum(K, M) != 0)
            rows.push_back(M);
    const std::vector<int32_t> parked = parkedRowNumbers(K);
    rows.insert(rows.end(), parked.begin(), parked.end());
    return rows;
}

int32_t clsBukkenData::LastMeisaiBangou(int32_t K)
{
    dao::Recordset &rs = need(rsMeisaiIndex);
    rs.Seek(QStringLiteral("<"), {K + 1, 0});
    if (rs.NoMatch())
        return 0;
    if (toLong(rs.value(f->miKeitouBangou)) != K)
        return 0;
    return toLong(rs.value(f->miMeisaiBangou));
}
