// Drawing record storage: a system's isometric drawing as one アイソメ図
// record per object, route entry and setting, named by its アイソメ図Index
// entry (kind, object id, system). The attribute text is opaque here.
//
// The entries of one system lie scattered through the index (its key starts
// with the kind and the object id, the system comes last), so a system's
// entries are found by seeking through the index from one (kind, id) to the
// next rather than by reading every system's entries.
#include "project/clsBukkenData.h"
#include "project/clsBukkenData_p.h"

#include <set>

using namespace bukken_detail;

std::vector<clsBukkenData::AisomeZuKey> clsBukkenData::aisomeZuEntries(int32_t K)
{
    // Each (kind, id) is visited once, at its first entry, the one of the
    // lowest system: system K's entry of it is that one, or one exact seek
    // away, and the next (kind, id) is one seek past all systems' entries of
    // this one. Object ids start at 1 in each drawing, so the (kind, id)s in
    // use are about as many as the largest drawing has records, however
    // many systems the project holds.
    std::vector<AisomeZuKey> entries;
    dao::Recordset &rs = need(rsAisomeZuIndex);
    if (rs.RecordCount() == 0)
        return entries;
    for (rs.MoveFirst(); !rs.Eof();) {
        const QVariant syurui = rs.value(f->aiSyurui);
        const QVariant id = rs.value(f->aiObjectID);
        const int32_t system = toLong(rs.value(f->aiKeitouBangou));
        if (system == K || (system < K && seekEqual(rs, {syurui, id, K})))
            entries.push_back({toLong(syurui), toLong(id), toLong(rs.value(f->aiRecNum))});
        rs.Seek(QStringLiteral(">"), {syurui, id});
    }
    return entries;
}

std::map<int32_t, std::vector<clsBukkenData::AisomeZuKey>> clsBukkenData::aisomeZuEntriesBySystem()
{
    std::map<int32_t, std::vector<AisomeZuKey>> bySystem;
    dao::Recordset &rs = need(rsAisomeZuIndex);
    if (rs.RecordCount() == 0)
        return bySystem;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        bySystem[toLong(rs.value(f->aiKeitouBangou))].push_back(
            {toLong(rs.value(f->aiSyurui)), toLong(rs.value(f->aiObjectID)), toLong(rs.value(f->aiRecNum))});
    return bySystem;
}

// Deletes the record of that number and frees the number; error 62 when
// there is no such record.
void clsBukkenData::deleteAisomeZuRecord(int32_t RecNum)
{
    dao::Recordset &rs = need(rsAisomeZu);
    seekOrRaise(rs, RecNum);
    rs.Delete();
    mChanged = true;
    m_aisomeZuRecNumMap.free(RecNum);
}

void clsBukkenData::EnsureAisomeZu(int32_t Syurui, int32_t ObjectID, int32_t K, int32_t MeisaiBangou,
                                   const QString &Data)
{
    const int32_t rec = AisomeZuRecNum(Syurui, ObjectID, K);
    if (rec != 0 && seekEqual(need(rsAisomeZu), {rec}))
        return;
    AddAisomeZu(Syurui, ObjectID, K, MeisaiBangou, Data);
}

void clsBukkenData::AddAisomeZu(int32_t Syurui, int32_t ObjectID, int32_t K, int32_t MeisaiBangou,
                                const QString &Data)
{
    // The record is stored first and the entry pointed at it afterwards, so
    // that a failure leaves neither a dangling entry nor an orphan record; a
    // record the entry named before is deleted with it.
    const int32_t N = NewAisomeZuRecNum();
    dao::Recordset &rs = need(rsAisomeZu);
    addRecord(rs, [&] {
        rs.setValue(f->aRecNum, N);
        rs.setValue(f->aMeisaiBangou, MeisaiBangou);
        rs.setValue(f->aData, cutStringB(Data, MaxTextBytes));
    });
    mChanged = true;
    m_aisomeZuRecNumMap.mark(N);
    const int32_t old = AisomeZuRecNum(Syurui, ObjectID, K);
    try {
        SetAisomeZuRecNum(Syurui, ObjectID, K, N);
    } catch (...) {
        deleteAisomeZuRecord(N);
        throw;
    }
    if (old != 0 && old != N && seekEqual(rs, {old})) {
        rs.Delete();
        m_aisomeZuRecNumMap.free(old);
    }
    seekEqual(rs, {N});
}

void clsBukkenData::DeleteAisomeZu(int32_t K)
{
    WriteGroup group(*this);
    dao::Recordset &index = need(rsAisomeZuIndex);
    for (const AisomeZuKey &e : aisomeZuEntries(K)) {
        deleteAisomeZuRecord(e.RecNum);
        if (seekEqual(index, {e.Syurui, e.ObjectID, K})) {
            index.Delete();
            mChanged = true;
        }
    }
}

int32_t clsBukkenData::ReadAisomeZu(int32_t K, QVector<AisomeZuRecord> &Records)
{
    const std::vector<AisomeZuKey> entries = aisomeZuEntries(K);
    if (entries.empty())
        return 0;
    dao::Recordset &rs = need(rsAisomeZu);
    int32_t count = 0;
    for (const AisomeZuKey &e : entries) {
        Records.resize(count + 1);
        seekOrRaise(rs, e.RecNum);
        AisomeZuRecord &r = Records[count];
        r.種類 = int16_t(e.Syurui);
        r.ObjectID = int16_t(e.ObjectID);
        r.明細番号 = toInteger(rs.value(f->aMeisaiBangou));
        r.Data = toText(rs.value(f->aData));
        ++count;
    }
    return count;
}

void clsBukkenData::writeAisomeZuRecord(int32_t K, const AisomeZuRecord &r)
{
    dao::Recordset &rs = need(rsAisomeZu);
    const QString data = cutStringB(r.Data, MaxTextBytes);
    const int32_t rec = AisomeZuRecNum(r.種類, r.ObjectID, K);
    if (rec == 0) {
        AddAisomeZu(r.種類, r.ObjectID, K, r.明細番号, data);
    } else if (!seekEqual(rs, {rec})) {
        // An entry whose record is missing gets its record back.
        addRecord(rs, [&] {
            rs.setValue(f->aRecNum, rec);
            rs.setValue(f->aMeisaiBangou, r.明細番号);
            rs.setValue(f->aData, data);
        });
        mChanged = true;
        m_aisomeZuRecNumMap.mark(rec);
    } else if (toText(rs.value(f->aData)) != data || rs.value(f->aData).isNull() ||
               toLong(rs.value(f->aMeisaiBangou)) != r.明細番号 || rs.value(f->aMeisaiBangou).isNull()) {
        rs.Edit();
        storeRecord(rs, [&] {
            rs.setValue(f->aMeisaiBangou, r.明細番号);
            rs.setValue(f->aData, data);
        });
        mChanged = true;
    }
}

void clsBukkenData::deleteAisomeZuEntry(int32_t K, int32_t Syurui, int32_t ObjectID, int32_t RecNum)
{
    dao::Recordset &rs = need(rsAisomeZu);
    dao::Recordset &index = need(rsAisomeZuIndex);
    if (RecNum != 0 && seekEqual(rs, {RecNum})) {
        rs.Delete();
        mChanged = true;
        m_aisomeZuRecNumMap.free(RecNum);
    }
    if (seekEqual(index, {Syurui, ObjectID, K})) {
        index.Delete();
        mChanged = true;
    }
}

void clsBukkenData::WriteAisomeZu(int32_t K, const QVector<AisomeZuRecord> &Records, int32_t Count)
{
    WriteGroup group(*this);
    std::set<std::pair<int32_t, int32_t>> written;
    const int32_t n = std::min<int32_t>(Count, int32_t(Records.size()));
    for (int32_t e = 0; e < n; ++e) {
        writeAisomeZuRecord(K, Records.at(e));
        written.insert({Records.at(e).種類, Records.at(e).ObjectID});
    }
    for (const AisomeZuKey &e : aisomeZuEntries(K))
        if (!written.count({e.Syurui, e.ObjectID}))
            deleteAisomeZuEntry(K, e.Syurui, e.ObjectID, e.RecNum);
}

void clsBukkenData::UpdateAisomeZu(int32_t K, const QVector<AisomeZuRecord> &Changed,
                                   const std::vector<std::pair<int32_t, int32_t>> &Removed)
{
    WriteGroup group(*this);
    for (const AisomeZuRecord &r : Changed)
        writeAisomeZuRecord(K, r);
    for (const auto &[syurui, id] : Removed)
        deleteAisomeZuEntry(K, syurui, id, AisomeZuRecNum(syurui, id, K));
}

int32_t clsBukkenData::AisomeZuObjectSuu(int32_t K)
{
    if (!mDB)
        throw VbError(VbErr::ObjectNotSet);
    auto rs = mDB->OpenSql(QStringLiteral("SELECT * FROM アイソメ図Index WHERE 系統番号 = ?;"), {K});
    return rs->RecordCount();
}

void clsBukkenData::CopyAisomeZu(int32_t FromK, int32_t ToK)
{
    WriteGroup group(*this);
    // All or nothing: every source record is read first (error 62 when one
    // is missing), and the pairs added before a failure are taken back.
    struct Source
    {
        int32_t Syurui, ObjectID, MeisaiBangou;
        QString Data;
    };
    std::vector<Source> sources;
    dao::Recordset &rs = need(rsAisomeZu);
    for (const AisomeZuKey &e : aisomeZuEntries(FromK)) {
        seekOrRaise(rs, e.RecNum);
        sources.push_back(
            {e.Syurui, e.ObjectID, toLong(rs.value(f->aMeisaiBangou)), toText(rs.value(f->aData))});
    }
    std::vector<std::pair<int32_t, int32_t>> added;
    try {
        for (const Source &s : sources) {
            if (AisomeZuRecNum(s.Syurui, s.ObjectID, ToK) != 0)
                throw VbError(VbErr::DbDuplicateKey);
            AddAisomeZu(s.Syurui, s.ObjectID, ToK, s.MeisaiBangou, s.Data);
            added.push_back({s.Syurui, s.ObjectID});
        }
    } catch (...) {
        for (const auto &[syurui, id] : added) {
            const int32_t rec = AisomeZuRecNum(syurui, id, ToK);
            if (rec != 0 && seekEqual(rs, {rec})) {
                rs.Delete();
                m_aisomeZuRecNumMap.free(rec);
            }
            SetAisomeZuRecNum(syurui, id, ToK, 0);
        }
        throw;
    }
}
