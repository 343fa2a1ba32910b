// Fitting types (局部抵抗) and their classes (分類１, 分類２), the dimension-
// label settings (部材表示設定), which coefficient table belongs to a type,
// and which type numbers the row table accepts.
#include "platform/VbString.h"
#include "project/clsBukkenData.h"
#include "project/clsBukkenData_p.h"

#include <limits>

using namespace bukken_detail;

// Returns true with the cursor standing on the record of type No, so callers may read fields from
// the recordset straight afterwards. The number -1 stands for "position unknown" and is therefore
// always searched for.
bool clsBukkenData::SeekKyokubuTeikou(int32_t No)
{
    // The cursor moves only here and in the display-order search, so the
    // type it stands on can be remembered and a repeated search skipped.
    if (No == mCurKyokubuNo && No != -1)
        return true;
    if (seekEqual(need(rsKyokubuTeikou), {No})) {
        mCurKyokubuNo = No;
        return true;
    }
    // A failed search leaves no usable current record. Keeping the old number here would make the
    // next call for it return true without a search.
    mCurKyokubuNo = -1;
    return false;
}

// Reads one field of a type through the kept copies and touches the cursor only when no copy is
// found. A missing type is stored as absent too and yields an invalid QVariant, which the getters
// below pass on to their conversions.
QVariant clsBukkenData::kyokubuValue(int32_t No, int field)
{
    dao::Recordset &rs = need(rsKyokubuTeikou);
    RecordCache::Row row;
    // The search runs as an argument, so the cursor is already on the record when store is
    // entered.
    if (!m_caches->kyokubu.find(rs, No, row))
        row = m_caches->kyokubu.store(rs, No, SeekKyokubuTeikou(No));
    if (!row.present)
        return {};
    if (field >= 0 && field < row.count)
        return row.values[field];
    // The row may have come from a copy while the cursor stood elsewhere, so it is brought to this
    // type first.
    SeekKyokubuTeikou(No);
    return rs.value(field); // raises the layer's error for the field
}

int32_t clsBukkenData::KyokubuTeikouSuu()
{
    return need(rsKyokubuTeikou).RecordCount();
}

QString clsBukkenData::SyuruiMeisyou(int32_t No)
{
    return toText(kyokubuValue(No, f->tMeisyou));
}

// Finds a type by its SubKey value n instead of its record number and hands that record number
// back in No. When nothing matches it raises an error, with No left at 0.
QString clsBukkenData::SyuruiMeisyouBySubKey(int32_t n, int32_t &No)
{
    No = 0;
    dao::Recordset &rs = need(rsKyokubuTeikou);
    // The search below moves the cursor without SeekKyokubuTeikou, so the remembered type is
    // dropped beforehand, which also covers the path that throws.
    mCurKyokubuNo = -1;
    IndexGuard guard(rs, SubKey);
    if (!seekEqual(rs, {n}))
        throw VbError(VbErr::InputPastEndOfFile);
    No = toLong(rs.value(f->tRecNum));
    return toText(rs.value(f->tMeisyou));
}

int32_t clsBukkenData::Bunrui1Suu()
{
    return need(rsBunrui1).RecordCount();
}
int32_t clsBukkenData::Bunrui2Suu()
{
    return need(rsBunrui2).RecordCount();
}

int32_t clsBukkenData::Bunrui_ID1(int32_t No)
{
    return toLong(kyokubuValue(No, f->tBunrui_ID1));
}

// Only numbers up to 200 other than 0 are looked up in the type table: 0 gives class 0, and 201
// gives class 22 without any read.
int32_t clsBukkenData::Bunrui_ID2(int32_t No)
{
    if (No == 0)
        return 0;
    if (No > 200)
        return 22;
    return toLong(kyokubuValue(No, f->tBunrui_ID2));
}

QString clsBukkenData::Bunrui1Meisyou(int32_t ID)
{
    dao::Recordset &rs = need(rsBunrui1);
    seekOrRaise(rs, ID);
    return toText(rs.value(f->b1Meisyou));
}
QString clsBukkenData::Bunrui2Meisyou(int32_t ID)
{
    dao::Recordset &rs = need(rsBunrui2);
    seekOrRaise(rs, ID);
    return toText(rs.value(f->b2Meisyou));
}
bool clsBukkenData::AisomeZuSenyouFlag(int32_t ID)
{
    dao::Recordset &rs = need(rsBunrui2);
    seekOrRaise(rs, ID);
    return toBool(rs.value(f->b2AisomeZuSenyouFlag));
}

namespace {

// The flag columns of 部材表示設定 are addressed by their position 1..10; 0
// is the component number itself, which is no flag.
void checkOrdinal(dao::Recordset &rs, int32_t Ordinal)
{
    // Position 0 and positions from the field count upwards raise an error; with 11 fields, 1 to
    // 10 pass.
    if (Ordinal < 1 || Ordinal >= rs.FieldCount())
        throw VbError(VbErr::DbItemNotFound);
}

} // namespace

bool clsBukkenData::BuzaiHyoujiSettei(int32_t No, int32_t Ordinal)
{
    dao::Recordset &rs = need(rsBuzaiHyoujiSettei);
    seekOrRaise(rs, No);
    checkOrdinal(rs, Ordinal);
    return toBool(rs.value(Ordinal));
}
void clsBukkenData::setBuzaiHyoujiSettei(int32_t No, int32_t Ordinal, bool value)
{
    dao::Recordset &rs = need(rsBuzaiHyoujiSettei);
    seekOrRaise(rs, No);
    checkOrdinal(rs, Ordinal);
    writeValue(rs, Ordinal, value);
}

QString clsBukkenData::ZubanFileName(int32_t No)
{
    return toText(kyokubuValue(No, f->tZubanFileName));
}

namespace {

// Null gives 0 and the offset is not applied. The sum is formed in 32 bits so that it can be
// checked before narrowing: 32760 + 10 = 32770 raises Overflow instead of wrapping.
int16_t addOffset(const QVariant &stored, int16_t Offset)
{
    if (stored.isNull())
        return 0;
    const int32_t sum = stored.toInt() + Offset;
    if (sum < std::numeric_limits<int16_t>::min() || sum > std::numeric_limits<int16_t>::max())
        throw VbError(VbErr::Overflow);
    return int16_t(sum);
}

} // namespace

// Reads from the cursor, not from the copies, so the search must succeed first; a missing type
// gives 0 whatever the offset.
int16_t clsBukkenData::SymbolFileID(int32_t No, int16_t Offset)
{
    if (!SeekKyokubuTeikou(No))
        return 0;
    return addOffset(rsKyokubuTeikou->value(f->tSymbolFileID), Offset);
}
int16_t clsBukkenData::SymbolMaskFileID(int32_t No, int16_t Offset)
{
    if (!SeekKyokubuTeikou(No))
        return 0;
    return addOffset(rsKyokubuTeikou->value(f->tSymbolMaskFileID), Offset);
}

QString clsBukkenData::NyuuryokuJouken(int32_t No)
{
    return toText(kyokubuValue(No, f->tNyuuryokuJouken));
}
QString clsBukkenData::KeisanKigou_Kensetusyou(int32_t No)
{
    return toText(kyokubuValue(No, f->tKensetusyou));
}
QString clsBukkenData::KeisanKigou_Binran(int32_t No)
{
    return toText(kyokubuValue(No, f->tBinran));
}
int32_t clsBukkenData::Katachi_Out(int32_t No)
{
    return toLong(kyokubuValue(No, f->tKatachi_Out));
}
int32_t clsBukkenData::Katachi_In(int32_t No)
{
    return toLong(kyokubuValue(No, f->tKatachi_In));
}

// Builds the coefficient table's name from the type's symbol: the 建設省 symbol wins, and the 便覧 one
// is used only when the first is blank after trimming. Outside 1..200 the result is empty and both
// output arguments stay untouched.
QString clsBukkenData::KeisuuTableName(int32_t No, QString &Kigou, bool &KensetusyouFlag)
{
    if (No < 1 || No > 200)
        return QString();
    // Asked for by every row's calculation: kept per type.
    const uint64_t version = need(rsKyokubuTeikou).TableVersion();
    Caches::KeisuuTable &kept = m_caches->keisuuTables[No];
    if (kept.version != version) {
        kept.kigou = vb::Trim(KeisanKigou_Kensetusyou(No));
        kept.kensetusyou = !kept.kigou.isEmpty();
        if (kept.kensetusyou) {
            kept.name = QStringLiteral("局部抵抗係数_建設省_") + kept.kigou;
        } else {
            kept.kigou = vb::Trim(KeisanKigou_Binran(No));
            kept.name = QStringLiteral("局部抵抗係数_便覧_") + kept.kigou;
        }
        // Only the name is emptied when the table does not exist; the symbol and the flag are
        // still handed back.
        if (!TableExists(kept.name))
            kept.name.clear();
        // Set last, so an error raised while the entry is being filled leaves it out of date and
        // the next call fills it again.
        kept.version = version;
    }
    Kigou = kept.kigou;
    KensetusyouFlag = kept.kensetusyou;
    return kept.name;
}

bool clsBukkenData::TableExists(const QString &TableName)
{
    if (!mDB)
        throw VbError(VbErr::ObjectNotSet);
    return mDB->TableExists(TableName);
}

// Up to 200 a number is accepted when its type exists and its class does not carry the
// AisomeZuSenyouFlag; a missing class raises an error instead of returning false. Larger numbers
// are looked up in rsKiki.
bool clsBukkenData::IsValidKyokubuTeikouBangou(int32_t No)
{
    if (No <= 200) {
        if (!SeekKyokubuTeikou(No))
            return false;
        return !AisomeZuSenyouFlag(Bunrui_ID2(No));
    }
    return seekEqual(need(rsKiki), {No});
}

bool clsBukkenData::DakutoZaishituShiteiFlag(int32_t No)
{
    if (No < 1 || No > 200)
        return false;
    // Taken once per type while neither table changes; a type whose class
    // is missing raises the error again each time.
    dao::Recordset &rs = need(rsBunrui2);
    Caches::MaterialFlags &kept = m_caches->materialFlags;
    const uint64_t types = need(rsKyokubuTeikou).TableVersion(), classes = rs.TableVersion();
    // A change in either table drops the answers of all types at once, since each answer depends
    // on the type's class number and on that class's flag.
    if (kept.typesVersion != types || kept.classesVersion != classes)
        kept = {types, classes, {}};
    // Three states: 0 is not looked up yet, 1 is no, 2 is yes. The range check above keeps the
    // index within 1..200.
    uint8_t &asks = kept.asks[size_t(No)];
    if (asks == 0) {
        seekOrRaise(rs, Bunrui_ID2(No));
        asks = toBool(rs.value(f->b2DakutoZaishituShiteiFlag)) ? 2 : 1;
    }
    return asks == 2;
}
