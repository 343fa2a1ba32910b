// Private helpers shared by the source files of clsBukkenData: the field
// positions of the fifteen tables, and the small conversions every accessor
// uses. Not for use outside src/project/.
#pragma once

#include "platform/VbError.h"
#include "platform/dao/Dao.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"
#include "project/clsBukkenData_Cache.h"

#include <QString>
#include <QVariant>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace bukken_detail {

inline const QString MainKey = QStringLiteral("MainKey");
inline const QString SubKey = QStringLiteral("SubKey");

// Longest text, in code page 932 bytes, that the project file can carry.
inline constexpr int32_t MaxTextBytes = 255;

// The text cut to at most `bytes` bytes of code page 932 on a character
// boundary; a double-byte character that the cut would split becomes a blank.
QString cutStringB(const QString &text, int32_t bytes);

// Compare-first rule of every accessor write: whether storing `value` over
// `stored` changes it (a stored Null differs from every value).
bool differs(const QVariant &stored, const QVariant &value);
// The value as an accessor stores it (texts cut to what the file can hold).
QVariant storable(const QVariant &value);

// Stored value -> accessor type; Null reads as 0, "" or false. The types a
// field holds its numbers in are read straight (a row calculation reads
// hundreds of thousands of them), others through QVariant's conversions.
inline int32_t toLong(const QVariant &v)
{
    if (v.typeId() == QMetaType::Int)
        return *static_cast<const int *>(v.constData());
    return v.isNull() ? 0 : v.toInt();
}
inline int16_t toInteger(const QVariant &v)
{
    return v.isNull() ? int16_t(0) : int16_t(v.toInt());
}
inline double toDouble(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return *static_cast<const double *>(v.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData());
    default:
        return v.isNull() ? 0.0 : v.toDouble();
    }
}
inline bool toBool(const QVariant &v)
{
    return !v.isNull() && v.toBool();
}
inline QString toText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The recordset behind a cursor member; using a cursor while no database is
// open is the "object not set" error.
inline dao::Recordset &need(const std::unique_ptr<dao::Recordset> &rs)
{
    if (!rs)
        throw VbError(VbErr::ObjectNotSet);
    return *rs;
}

// The position of a field by name; a name the table lacks raises the layer's
// "item not found" error.
inline int fieldOrRaise(dao::Recordset &rs, const QString &name)
{
    const int ordinal = rs.FieldIndex(name);
    if (ordinal < 0)
        throw VbError(VbErr::DbItemNotFound, VbError::standardDescription(VbErr::DbItemNotFound) +
                                                 QStringLiteral(" (") + name + QStringLiteral(")"));
    return ordinal;
}

// Seeks an exact key on the cursor's current index; true when found.
inline bool seekEqual(dao::Recordset &rs, std::initializer_list<QVariant> keys)
{
    rs.Seek(QStringLiteral("="), keys);
    return !rs.NoMatch();
}

// Stores the record being added or edited on rs: fill sets its values, then
// Update stores it. On any failure the change is cancelled and the error goes
// on, so the cursor is never left in the middle of an edit.
template <class Fill> void storeRecord(dao::Recordset &rs, Fill &&fill)
{
    try {
        fill();
        rs.Update();
    } catch (...) {
        rs.CancelUpdate();
        throw;
    }
}

// Adds a record whose values fill sets.
template <class Fill> void addRecord(dao::Recordset &rs, Fill &&fill)
{
    rs.AddNew();
    storeRecord(rs, std::forward<Fill>(fill));
}

// Adds a record with the given values by field number.
inline void addRecord(dao::Recordset &rs, std::initializer_list<std::pair<int, QVariant>> values)
{
    addRecord(rs, [&] {
        for (const auto &[field, value] : values)
            rs.setValue(field, value);
    });
}

using ::WriteGroup;

// Runs an index switch back to the remembered index on every way out.
class IndexGuard
{
public:
    IndexGuard(dao::Recordset &rs, const QString &index) : m_rs(rs), m_saved(rs.Index())
    {
        rs.setIndex(index);
    }
    ~IndexGuard()
    {
        try {
            m_rs.setIndex(m_saved);
        } catch (...) {
        }
    }
    IndexGuard(const IndexGuard &) = delete;
    IndexGuard &operator=(const IndexGuard &) = delete;

private:
    dao::Recordset &m_rs;
    QString m_saved;
};

} // namespace bukken_detail

// The 16 input-item labels of a type, while the type table is at `version`;
// bit n of listLabels: label n offers a list, of kikiLabels: label n holds
// "機".
struct clsBukkenData::TypeLabels
{
    uint64_t version = 0;
    std::array<QString, 16> labels;
    uint16_t listLabels = 0;
    uint16_t kikiLabels = 0;
};

// The working copy of one 明細 record during a pass that holds its row
// writes: every field as stored when the pass first touched the record, or
// as written since; bit n of `written`: field n was written. `place` is
// where the table reader saw the record (0 when it was not read so).
struct clsBukkenData::HeldRow
{
    int32_t rec = 0;
    uint64_t written = 0;
    int64_t place = 0;
    std::unique_ptr<QVariant[]> values;
    int width = 0;
};

// Read-through copies of the tables the accessors read most: rows (by
// record number), systems (by record number), fitting types (by type number),
// the project information (its one record) and the air properties by
// temperature.
struct clsBukkenData::Caches
{
    bukken_detail::RecordCache meisai{4096};
    bukken_detail::RecordCache information{1};
    bukken_detail::RecordCache keitou{256};
    bukken_detail::RecordCache kyokubu{512};
    // The 16 input-item labels of each type asked for with a row.
    std::unordered_map<int32_t, TypeLabels> labels;
    // Whether the type table has all 16 label fields (-1 not asked yet).
    int labelFields = -1;
    // The labels asked for last (entries stay where they are until the
    // copies are dropped together).
    int32_t lastLabelsNo = 0;
    TypeLabels *lastLabels = nullptr;
    // The coefficient table of each type asked for, while the type table is
    // at `version` (a table made or dropped changes every table's version).
    struct KeisuuTable
    {
        uint64_t version = 0;
        QString name;
        QString kigou;
        bool kensetusyou = false;
    };
    std::unordered_map<int32_t, KeisuuTable> keisuuTables;
    // Whether each type 1..200 asks for a duct material (0 not asked yet,
    // 1 no, 2 yes), while the type table and the class table are at these
    // versions: an output asks it for every row it prints, of a few types.
    struct MaterialFlags
    {
        uint64_t typesVersion = 0;
        uint64_t classesVersion = 0;
        std::array<uint8_t, 201> asks{};
    } materialFlags;
    uint64_t ondoVersion = 0;
    std::map<std::tuple<double, QString, int>, double> ondo;
    // The working copies of the rows a pass holding its row writes reads or
    // writes: rows[0, used) in use, found by record number through `table`;
    // the storage stays for the next pass. A row is asked for many times in
    // turn.
    struct HeldRows
    {
        static constexpr uint32_t None = UINT32_MAX;

        std::vector<HeldRow> rows;
        size_t used = 0;
        int32_t lastRec = 0;
        uint32_t lastSlot = 0;

        // The slot of record `rec`, None when it has none.
        uint32_t find(int32_t rec) const
        {
            if (table.empty())
                return None;
            for (size_t at = home(rec);; at = (at + 1) & (table.size() - 1)) {
                const Entry &e = table[at];
                if (e.slot == 0)
                    return None;
                if (e.rec == rec)
                    return e.slot - 1;
            }
        }
        // Notes that record `rec` is in `slot` (one of rows[0, used)).
        void add(int32_t rec, uint32_t slot)
        {
            // At most half full, so that a search ends soon.
            if (2 * used > table.size()) {
                table.assign(std::bit_ceil(std::max<size_t>(1024, 4 * used)), Entry());
                for (uint32_t s = 0; s < used; ++s)
                    if (s != slot)
                        place(rows[s].rec, s);
            }
            place(rec, slot);
        }
        void clear()
        {
            used = 0;
            std::fill(table.begin(), table.end(), Entry());
            lastRec = 0;
        }

    private:
        // A table of record numbers, open addressing with a search onwards
        // from the record's home: no allocation for a row once the table
        // has grown, and a clearing that writes one block of memory.
        struct Entry
        {
            int32_t rec = 0;
            uint32_t slot = 0; // the slot + 1; 0 for an empty entry
        };
        std::vector<Entry> table;

        size_t home(int32_t rec) const
        {
            // Record numbers lie close together: multiplied by a large odd
            // number, their top bits spread over the table.
            const int bits = std::countr_zero(table.size());
            return size_t((uint32_t(rec) * 0x9E3779B1u) >> (32 - bits));
        }
        void place(int32_t rec, uint32_t slot)
        {
            for (size_t at = home(rec);; at = (at + 1) & (table.size() - 1)) {
                Entry &e = table[at];
                if (e.slot == 0 || e.rec == rec) {
                    e = {rec, slot + 1};
                    return;
                }
            }
        }
    } held;
};

// Field positions, looked up by name once when the tables are opened. A field
// that a table lacks keeps -1, and the layer raises its "item not found"
// error when an accessor uses it.
struct clsBukkenData::Fields
{
    // Information
    int AppName = -1, Version = -1, Name = -1, Maker = -1, CreateDate = -1, EditTypeID = -1;
    int AsupekutoHi = -1, FuusokuKyoyouHani = -1, FuusokuSansyutuHouhouBangou = -1;
    int SyukusyouCalcFuusokuKubun = -1, KancyouTaniBangou = -1, AturyokuTaniBangou = -1;
    int BoxCalcProcessChamber = -1, BoxCalcProcessSilentBox = -1, Teisyutusaki = -1, Jisyamei = -1;
    // 系統Index, 明細Index, アイソメ図Index
    int kiKeitouBangou = -1, kiRecNum = -1;
    int miKeitouBangou = -1, miMeisaiBangou = -1, miRecNum = -1;
    int aiSyurui = -1, aiObjectID = -1, aiKeitouBangou = -1, aiRecNum = -1;
    // 系統
    int kRecNum = -1, kKeitouMei = -1, kKeitouProcess = -1, kKazeOndo = -1, kKuuchoukiTeikou = -1;
    int kYoyuuKeisuu = -1, kFuuryouHi = -1, kTeikouKei = -1, kMeisaiSuu = -1;
    // 明細
    int mRecNum = -1, mDakutoZaishituBangou = -1, mDakutoZaishituMeisyou = -1, mKukanStart = -1;
    int mKukanEnd = -1, mKyokubuTeikouBangou = -1, mKyokubuTeikouMeisyou = -1;
    std::array<std::array<int, 4>, 4> mNyuuryokuchi{};
    int mFuuryou = -1, mFuusoku = -1, mCyokkei = -1, mHaba = -1, mTakasa = -1, mDouatu = -1;
    int mTeikouKeisuu = -1, mTaniTeikou = -1, mKancyou = -1, mTeikou = -1, mTeikouKei = -1;
    int mBikou = -1, mTeikouKeisuuEditFlag = -1;
    // 局部抵抗
    int tRecNum = -1, tMeisyou = -1, tBunrui_ID1 = -1, tBunrui_ID2 = -1;
    std::array<std::array<int, 4>, 4> tNyuuryokuKoumoku{};
    int tNyuuryokuJouken = -1, tKensetusyou = -1, tBinran = -1, tKatachi_In = -1, tKatachi_Out = -1;
    int tZubanFileName = -1, tSymbolFileID = -1, tSymbolMaskFileID = -1;
    // 分類１, 分類２
    int b1Meisyou = -1, b2Meisyou = -1, b2AisomeZuSenyouFlag = -1, b2DakutoZaishituShiteiFlag = -1;
    // ダクト材質, 機器, 温度と密度と動粘度
    int zRecNum = -1, zSyouryakumei = -1, zMeisyou = -1, zZettaiSodo = -1;
    int eKikiBangou = -1, eMeisyou = -1, eTeikou = -1;
    int oRecNum = -1, oOndo = -1, oMitudo = -1, oDounendo = -1;
    // アイソメ図
    int aRecNum = -1, aMeisaiBangou = -1, aData = -1;
};
