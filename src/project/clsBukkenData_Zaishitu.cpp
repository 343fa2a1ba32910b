// The small reference tables the user edits: duct materials (ダクト材質),
// user kinds (機器, type numbers 201..300) and the air properties by
// temperature (温度と密度と動粘度).
#include "project/clsBukkenData.h"
#include "project/clsBukkenData_p.h"

using namespace bukken_detail;

// Looks up the key on whichever index the cursor has at the moment, so a caller that needs another
// one must switch first. On return the cursor stands on the found record and rs.value can follow
// directly; a missing record raises an error instead of yielding a default.
void clsBukkenData::seekOrRaise(dao::Recordset &rs, const QVariant &key)
{
    if (!seekEqual(rs, {key}))
        throw VbError(VbErr::InputPastEndOfFile);
}

// ---- duct materials -------------------------------------------------------------------

int32_t clsBukkenData::DakutoZaishituSuu()
{
    return need(rsDakutoZaishitu).RecordCount();
}

QString clsBukkenData::ZaishituSyouryakumei(int32_t No)
{
    dao::Recordset &rs = need(rsDakutoZaishitu);
    seekOrRaise(rs, No);
    return toText(rs.value(f->zSyouryakumei));
}
// Works as update or insert: a known number has just this field rewritten, an unknown one gets a
// new record with an empty long name and 0.0.
void clsBukkenData::setZaishituSyouryakumei(int32_t No, const QString &value)
{
    dao::Recordset &rs = need(rsDakutoZaishitu);
    if (seekEqual(rs, {No})) {
        writeValue(rs, f->zSyouryakumei, value);
        return;
    }
    // addRecord hands the values to the recordset as given, so the text is cut to 255 code page
    // 932 bytes here.
    addRecord(rs, {{f->zRecNum, No},
                   {f->zSyouryakumei, cutStringB(value, MaxTextBytes)},
                   {f->zMeisyou, QString()},
                   {f->zZettaiSodo, 0.0}});
    // Reached only once the record is stored; a failed add throws first and leaves the flag as it
    // was.
    mChanged = true;
}
QString clsBukkenData::ZaishituMeisyou(int32_t No)
{
    dao::Recordset &rs = need(rsDakutoZaishitu);
    seekOrRaise(rs, No);
    return toText(rs.value(f->zMeisyou));
}
// The mirror of setZaishituSyouryakumei: either name may be set first, as the first call creates
// the record and the second finds it.
void clsBukkenData::setZaishituMeisyou(int32_t No, const QString &value)
{
    dao::Recordset &rs = need(rsDakutoZaishitu);
    if (seekEqual(rs, {No})) {
        writeValue(rs, f->zMeisyou, value);
        return;
    }
    addRecord(rs, {{f->zRecNum, No},
                   {f->zSyouryakumei, QString()},
                   {f->zMeisyou, cutStringB(value, MaxTextBytes)},
                   {f->zZettaiSodo, 0.0}});
    mChanged = true;
}
double clsBukkenData::ZettaiSodo(int32_t No)
{
    dao::Recordset &rs = need(rsDakutoZaishitu);
    seekOrRaise(rs, No);
    return toDouble(rs.value(f->zZettaiSodo));
}
// Creates no record, unlike the two name setters: a number without a record raises an error, so
// one of the names has to be set before.
void clsBukkenData::setZettaiSodo(int32_t No, double value)
{
    dao::Recordset &rs = need(rsDakutoZaishitu);
    seekOrRaise(rs, No);
    writeValue(rs, f->zZettaiSodo, value);
}
// An unknown number is passed over and does not mark the project as changed. The other records
// keep their numbers: after deleting 2 out of 1, 2, 3 the count is 2, yet number 3 still answers.
void clsBukkenData::DeleteZaishitu(int32_t No)
{
    dao::Recordset &rs = need(rsDakutoZaishitu);
    if (seekEqual(rs, {No})) {
        rs.Delete();
        mChanged = true;
    }
}

// ---- user kinds ------------------------------------------------------------------------

int32_t clsBukkenData::KikiSuu()
{
    return need(rsKiki).RecordCount();
}
QString clsBukkenData::KikiMeisyou(int32_t No)
{
    dao::Recordset &rs = need(rsKiki);
    seekOrRaise(rs, No);
    return toText(rs.value(f->eMeisyou));
}
void clsBukkenData::setKikiMeisyou(int32_t No, const QString &value)
{
    dao::Recordset &rs = need(rsKiki);
    if (seekEqual(rs, {No})) {
        writeValue(rs, f->eMeisyou, value);
        return;
    }
    addRecord(rs, {{f->eKikiBangou, No}, {f->eMeisyou, cutStringB(value, MaxTextBytes)}, {f->eTeikou, 0.0}});
    mChanged = true;
}
double clsBukkenData::KikiTeikou(int32_t No)
{
    dao::Recordset &rs = need(rsKiki);
    seekOrRaise(rs, No);
    return toDouble(rs.value(f->eTeikou));
}
// Creates the record with an empty name when the number is new, so name and resistance can be set
// in either order.
void clsBukkenData::setKikiTeikou(int32_t No, double value)
{
    dao::Recordset &rs = need(rsKiki);
    if (seekEqual(rs, {No})) {
        writeValue(rs, f->eTeikou, value);
        return;
    }
    addRecord(rs, {{f->eKikiBangou, No}, {f->eMeisyou, QString()}, {f->eTeikou, value}});
    mChanged = true;
}
void clsBukkenData::DeleteKiki(int32_t No)
{
    dao::Recordset &rs = need(rsKiki);
    if (seekEqual(rs, {No})) {
        rs.Delete();
        mChanged = true;
    }
}

// ---- air properties ----------------------------------------------------------------------

int32_t clsBukkenData::MitudoDounendoSuu()
{
    return need(rsOndo).RecordCount();
}

double clsBukkenData::Ondo(int32_t n)
{
    dao::Recordset &rs = need(rsOndo);
    // The guard puts the former index back even when the seek raises. ondoLookup without an index
    // name and DeleteOndo seek a temperature on the current index and would go wrong if SubKey
    // stayed set.
    IndexGuard guard(rs, SubKey);
    seekOrRaise(rs, n);
    return toDouble(rs.value(f->oOndo));
}

// Does not look for an existing n. The other two values start at 0.0 and are filled in afterwards
// through the SubKey setters with the same n.
void clsBukkenData::AddOndo(int32_t n, double value)
{
    addRecord(need(rsOndo), {{f->oRecNum, n}, {f->oOndo, value}, {f->oMitudo, 0.0}, {f->oDounendo, 0.0}});
    mChanged = true;
}

// With an index name the key must match exactly or an error is raised. Without one the value is
// rounded up to a row: with rows 0, 20 and 40, a request for 25 reads row 40, and so does 50.
double clsBukkenData::ondoLookup(double Ondo, const QString &IndexName, int field)
{
    dao::Recordset &rs = need(rsOndo);
    // The calculation asks for the same few temperatures again and again.
    Caches &c = *m_caches;
    // Copies are valid for one table version only, so the writers here need not clear them.
    if (c.ondoVersion != rs.TableVersion()) {
        c.ondo.clear();
        c.ondoVersion = rs.TableVersion();
    }
    // Index name and field belong to the key because the same temperature gives different results
    // by search mode and column. A hit returns without moving the cursor, so its position means
    // nothing to callers.
    const auto key = std::make_tuple(Ondo, IndexName, field);
    if (const auto it = c.ondo.find(key); it != c.ondo.end())
        return it->second;
    double result;
    if (!IndexName.isEmpty()) {
        IndexGuard guard(rs, IndexName);
        seekOrRaise(rs, Ondo);
        result = toDouble(rs.value(field));
    } else {
        // The smallest tabulated temperature at or above; above the table,
        // the last row. No interpolation.
        rs.Seek(QStringLiteral(">="), {Ondo});
        // No match with rows present means the temperature lies above the table; an empty table
        // has no last row to fall back on and raises.
        if (rs.NoMatch()) {
            if (rs.RecordCount() == 0)
                throw VbError(VbErr::InputPastEndOfFile);
            rs.MoveLast();
        }
        result = toDouble(rs.value(field));
    }
    // Keeps the map bounded: it is emptied whole on finding 1001 entries.
    if (c.ondo.size() > 1000)
        c.ondo.clear();
    if (Ondo == Ondo) // a NaN key would break the map's order
        c.ondo.emplace(key, result);
    return result;
}

double clsBukkenData::Mitudo(double Ondo, const QString &IndexName)
{
    return ondoLookup(Ondo, IndexName, f->oMitudo);
}
double clsBukkenData::Dounendo(double Ondo, const QString &IndexName)
{
    return ondoLookup(Ondo, IndexName, f->oDounendo);
}

// Finds the row by record number, not by temperature; the guard lasts to the end, so seek and
// write run under the same index.
void clsBukkenData::setOndoBySubKey(int32_t n, int field, const QVariant &value)
{
    dao::Recordset &rs = need(rsOndo);
    IndexGuard guard(rs, SubKey);
    seekOrRaise(rs, n);
    writeValue(rs, field, value);
}
void clsBukkenData::setMitudoBySubKey(int32_t n, double value)
{
    setOndoBySubKey(n, f->oMitudo, value);
}
void clsBukkenData::setDounendoBySubKey(int32_t n, double value)
{
    setOndoBySubKey(n, f->oDounendo, value);
}

// Takes the temperature itself, matched exactly, and raises when no row has it, where
// DeleteZaishitu and DeleteKiki do nothing.
void clsBukkenData::DeleteOndo(double Ondo)
{
    dao::Recordset &rs = need(rsOndo);
    seekOrRaise(rs, Ondo);
    rs.Delete();
    mChanged = true;
}
