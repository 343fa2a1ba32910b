// The frame of the project data object: opening and closing the fifteen
// tables, the compare-first write shared by every accessor, and the two
// single-record tables Information (project header and options) and 印刷
// (print settings).
#include "project/clsBukkenData.h"

#include "platform/Cp932.h"
#include "platform/dao/LostWrites.h"
#include "project/clsBukkenData_p.h"

#include <QDebug>

#include <bit>
#include <exception>

using namespace bukken_detail;

// Walks the text from its start and adds up the CP932 size of each character until the next one
// would pass the limit. With a limit of 5, "あいう" (2 bytes each) keeps "あい" at 4 bytes, stops at
// "う" because 4 + 2 > 5, and gets one blank, so the result fills exactly 5 bytes.
QString bukken_detail::cutStringB(const QString &text, int32_t bytes)
{
    // Text that fits comes back as it is and is never padded; the blank at the end is only for
    // text that had to be cut.
    if (cp932::byteLength(text) <= bytes)
        return text;
    QString result;
    int32_t used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int w = cp932::charByteLength(text.at(i));
        // The loop stops here rather than skipping the character: a narrower character further on
        // might still fit, but the result must stay a prefix of the text.
        if (used + w > bytes)
            break;
        result.append(text.at(i));
        used += w;
    }
    // A double-byte character split by the cut leaves one byte: a blank.
    if (used < bytes)
        result.append(QLatin1Char(' '));
    return result;
}

clsBukkenData::clsBukkenData(QObject *parent)
    : QObject(parent), f(std::make_unique<Fields>()), m_caches(std::make_unique<Caches>())
{
    mFuuryouHiritu.fill(1.0);
    // One flat array holds a position for every pair of system and row, with 0 meaning empty. It
    // gets its full size here, so it can be indexed before any database has been opened.
    MeisaiIndexCache.assign(size_t(MaxKeitou) * MaxMeisai, 0);
}

clsBukkenData::~clsBukkenData()
{
    // The global pointer is cleared only while it still names this object; another project may
    // have taken its place in the meantime.
    if (gBukkenData == this)
        gBukkenData = nullptr;
    // A document dropped without being closed leaves no working database
    // behind: it is closed unsaved and its working copy deleted, as a close
    // that the user declined to save would.
    if (!mTempFileName.isEmpty() && IsOpen()) {
        try {
            bool saved = false;
            FileClose(false, true, false, QString(), saved);
        } catch (const std::exception &e) {
            // A destructor must not throw; the database is closed below.
            qWarning().noquote() << "a project dropped without being closed did not close:" << e.what();
        }
    }
    // Row writes a pass still holds are stored as the database closes.
    // Nobody is left to tell: writes that cannot be stored are lost and the
    // log names them; a database that closes but not whole is logged.
    std::vector<std::pair<int32_t, uint64_t>> held;
    // The held rows are copied out before the close, because CloseDatabase replaces the whole of
    // m_caches and the log below needs the record numbers and written fields. A row whose mask is
    // 0 has nothing waiting and is passed over.
    for (uint32_t slot = 0; slot < m_caches->held.used; ++slot) {
        const HeldRow &row = m_caches->held.rows[slot];
        if (row.written != 0)
            held.emplace_back(row.rec, row.written);
    }
    try {
        CloseDatabase();
    } catch (const std::exception &e) {
        // IsOpen tells the two failures of CloseDatabase apart. If the held rows could not be
        // stored, it threw before releasing anything and the project is still open; if the
        // database itself failed to close, mDB has been reset already and only the log entry is
        // left to write.
        if (!IsOpen()) {
            qWarning().noquote() << "a project dropped without being closed did not close whole:" << e.what();
            return;
        }
        // The held rows were not stored, and nothing was closed.
        std::vector<dao::LostRecord> lost;
        for (const auto &[rec, written] : held) {
            dao::LostRecord &record = lost.emplace_back(dao::LostRecord{rec, {}});
            // Each set bit of the mask is the position of a written field in 明細, and bits &= bits
            // - 1 clears the lowest one. A mask of 20 (binary 10100) names field 2, becomes 16,
            // names field 4, becomes 0 and ends the loop. This needs rsMeisai, which is still open
            // on this path.
            for (uint64_t bits = written; bits != 0; bits &= bits - 1)
                record.fields << rsMeisai->Fields()[size_t(std::countr_zero(bits))].Name;
        }
        dao::LogLostWrites(QStringLiteral("a project was dropped without being closed"),
                           QStringLiteral("明細"), lost, e);
        // The first attempt gave up before closing anything, so the close is tried once more now
        // that the writes at risk are in the log. A second failure is only logged, since nothing
        // may leave the destructor.
        try {
            CloseDatabase();
        } catch (const std::exception &again) {
            qWarning().noquote() << "a project dropped without being closed did not close whole:"
                                 << again.what();
        }
    }
}

bool clsBukkenData::IsOpen() const
{
    return mDB && mDB->IsOpen();
}

namespace {

// Gives the position of a field within its table. The code that uses these positions treats a
// negative one as a field the table does not have.
int ordinal(const dao::Recordset &rs, const char16_t *name)
{
    return rs.FieldIndex(QString::fromUtf16(name));
}

} // namespace

// Opens the fifteen tables of one database and looks up the positions of their fields once, so
// that the accessors can work with numbers instead of names. On an error while the tables open,
// the project is left closed and the error goes on. The record-number maps and position caches are
// not filled here; that is left to RebuildCaches.
void clsBukkenData::OpenDatabase(const QString &Path, bool ReadOnlyOpen)
{
    // The previous project goes first. If its close raises an error, this call ends here and the
    // new database is not opened.
    CloseDatabase();
    try {
        // Every window opens the master database for a moment: one that
        // another window has open is waited for.
        mDB = dao::Database::Open(Path, true, ReadOnlyOpen, mIsMaster ? dao::Database::BriefUseWaitMs : 0);
        // Tables searched by key get MainKey as their index. Information and 印刷 hold a single
        // record that is reached with MoveFirst, so they are opened without one.
        auto open = [this](const char16_t *name, bool keyed) {
            auto rs = mDB->OpenTable(QString::fromUtf16(name));
            if (keyed)
                rs->setIndex(MainKey);
            return rs;
        };
        rsInformation = open(u"Information", false);
        rsKeitouIndex = open(u"系統Index", true);
        rsKeitou = open(u"系統", true);
        rsMeisaiIndex = open(u"明細Index", true);
        rsMeisai = open(u"明細", true);
        rsBunrui1 = open(u"分類１", true);
        rsBunrui2 = open(u"分類２", true);
        rsBuzaiHyoujiSettei = open(u"部材表示設定", true);
        rsDakutoZaishitu = open(u"ダクト材質", true);
        rsKyokubuTeikou = open(u"局部抵抗", true);
        rsKiki = open(u"機器", true);
        rsOndo = open(u"温度と密度と動粘度", true);
        rsAisomeZu = open(u"アイソメ図", true);
        rsAisomeZuIndex = open(u"アイソメ図Index", true);
        rsInsatu = open(u"印刷", false);
    } catch (...) {
        // Some of the tables may be open by now. Closing everything keeps a partly opened project
        // from passing for an open one, as IsOpen looks only at mDB and not at the tables.
        CloseDatabase();
        throw;
    }
    mReadOnly = ReadOnlyOpen;
    // Until RebuildCaches runs (never on the master) every position is empty.
    KeitouIndexCache.fill(0);
    MeisaiIndexCache.assign(size_t(MaxKeitou) * MaxMeisai, 0);
    // The positions hold nothing yet, so they must not count as built; -1 and 0 below likewise
    // mean that no current entry is remembered from the project before.
    m_cachesBuilt = false;
    mCurKyokubuNo = -1;
    m_curMeisaiRecNum = 0;

    Fields &x = *f;
    // Starting from a fresh Fields drops every position found in the previous database, whose
    // tables may have had their columns in another order. Positions are valid only for the
    // database they were looked up in.
    x = Fields{};
    const dao::Recordset &in = *rsInformation;
    x.AppName = ordinal(in, u"AppName");
    x.Version = ordinal(in, u"Version");
    x.Name = ordinal(in, u"Name");
    x.Maker = ordinal(in, u"Maker");
    x.CreateDate = ordinal(in, u"CreateDate");
    x.EditTypeID = ordinal(in, u"EditTypeID");
    x.AsupekutoHi = ordinal(in, u"AsupekutoHi");
    x.FuusokuKyoyouHani = ordinal(in, u"FuusokuKyoyouHani");
    x.FuusokuSansyutuHouhouBangou = ordinal(in, u"FuusokuSansyutuHouhouBangou");
    x.SyukusyouCalcFuusokuKubun = ordinal(in, u"SyukusyouCalcFuusokuKubun");
    x.KancyouTaniBangou = ordinal(in, u"KancyouTaniBangou");
    x.AturyokuTaniBangou = ordinal(in, u"AturyokuTaniBangou");
    x.BoxCalcProcessChamber = ordinal(in, u"BoxCalcProcessChamber");
    x.BoxCalcProcessSilentBox = ordinal(in, u"BoxCalcProcessSilentBox");
    x.Teisyutusaki = ordinal(in, u"提出先");
    x.Jisyamei = ordinal(in, u"自社名");

    // The three index tables pair a key with a RecNum: the system number, the system and row
    // number, or the kind, ObjectID and system number. The data tables below have a RecNum field
    // of their own.
    x.kiKeitouBangou = ordinal(*rsKeitouIndex, u"KeitouBangou");
    x.kiRecNum = ordinal(*rsKeitouIndex, u"RecNum");
    x.miKeitouBangou = ordinal(*rsMeisaiIndex, u"KeitouBangou");
    x.miMeisaiBangou = ordinal(*rsMeisaiIndex, u"MeisaiBangou");
    x.miRecNum = ordinal(*rsMeisaiIndex, u"RecNum");
    x.aiSyurui = ordinal(*rsAisomeZuIndex, u"種類");
    x.aiObjectID = ordinal(*rsAisomeZuIndex, u"ObjectID");
    x.aiKeitouBangou = ordinal(*rsAisomeZuIndex, u"系統番号");
    x.aiRecNum = ordinal(*rsAisomeZuIndex, u"RecNum");

    const dao::Recordset &k = *rsKeitou;
    x.kRecNum = ordinal(k, u"RecNum");
    x.kKeitouMei = ordinal(k, u"KeitouMei");
    x.kKeitouProcess = ordinal(k, u"KeitouProcess");
    x.kKazeOndo = ordinal(k, u"KazeOndo");
    x.kKuuchoukiTeikou = ordinal(k, u"空調機抵抗");
    x.kYoyuuKeisuu = ordinal(k, u"余裕係数");
    x.kFuuryouHi = ordinal(k, u"風量比");
    x.kTeikouKei = ordinal(k, u"TeikouKei");
    x.kMeisaiSuu = ordinal(k, u"MeisaiSuu");

    const dao::Recordset &m = *rsMeisai;
    x.mRecNum = ordinal(m, u"RecNum");
    x.mDakutoZaishituBangou = ordinal(m, u"DakutoZaishituBangou");
    x.mDakutoZaishituMeisyou = ordinal(m, u"DakutoZaishituMeisyou");
    x.mKukanStart = ordinal(m, u"KukanStart");
    x.mKukanEnd = ordinal(m, u"KukanEnd");
    x.mKyokubuTeikouBangou = ordinal(m, u"KyokubuTeikouBangou");
    x.mKyokubuTeikouMeisyou = ordinal(m, u"KyokubuTeikouMeisyou");
    // Both digits of these column names count from 0, so [2][3] is the column
    // KyokubuTeikouNyuuryokuchi_23.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            x.mNyuuryokuchi[j][i] =
                m.FieldIndex(QStringLiteral("KyokubuTeikouNyuuryokuchi_%1%2").arg(j).arg(i));
    x.mFuuryou = ordinal(m, u"Fuuryou");
    x.mFuusoku = ordinal(m, u"Fuusoku");
    x.mCyokkei = ordinal(m, u"DakutoSunpou_Cyokkei");
    x.mHaba = ordinal(m, u"DakutoSunpou_Haba");
    x.mTakasa = ordinal(m, u"DakutoSunpou_Takasa");
    x.mDouatu = ordinal(m, u"Douatu");
    x.mTeikouKeisuu = ordinal(m, u"TeikouKeisuu");
    x.mTaniTeikou = ordinal(m, u"TaniTeikou");
    x.mKancyou = ordinal(m, u"Kancyou");
    x.mTeikou = ordinal(m, u"Teikou");
    x.mTeikouKei = ordinal(m, u"TeikouKei");
    x.mBikou = ordinal(m, u"Bikou");
    x.mTeikouKeisuuEditFlag = ordinal(m, u"TeikouKeisuuEditFlag");

    const dao::Recordset &t = *rsKyokubuTeikou;
    x.tRecNum = ordinal(t, u"RecNum");
    x.tMeisyou = ordinal(t, u"Meisyou");
    x.tBunrui_ID1 = ordinal(t, u"Bunrui_ID1");
    x.tBunrui_ID2 = ordinal(t, u"Bunrui_ID2");
    // Here the second digit of the column name counts from 1 while the array still counts from 0:
    // [2][3] is NyuuryokuKoumoku_24. The same [j][i] therefore goes with different digits in this
    // table and in 明細.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            x.tNyuuryokuKoumoku[j][i] =
                t.FieldIndex(QStringLiteral("NyuuryokuKoumoku_%1%2").arg(j).arg(i + 1));
    x.tNyuuryokuJouken = ordinal(t, u"入力条件");
    x.tKensetusyou = ordinal(t, u"KeisanKigou_Kensetusyou");
    x.tBinran = ordinal(t, u"KeisanKigou_Binran");
    x.tKatachi_In = ordinal(t, u"Katachi_In");
    x.tKatachi_Out = ordinal(t, u"Katachi_Out");
    x.tZubanFileName = ordinal(t, u"ZubanFileName");
    x.tSymbolFileID = ordinal(t, u"SymbolFileID");
    x.tSymbolMaskFileID = ordinal(t, u"SymbolMaskFileID");

    x.b1Meisyou = ordinal(*rsBunrui1, u"Meisyou");
    x.b2Meisyou = ordinal(*rsBunrui2, u"Meisyou");
    x.b2AisomeZuSenyouFlag = ordinal(*rsBunrui2, u"アイソメ図専用フラグ");
    x.b2DakutoZaishituShiteiFlag = ordinal(*rsBunrui2, u"ダクト材質指定フラグ");

    x.zRecNum = ordinal(*rsDakutoZaishitu, u"RecNum");
    x.zSyouryakumei = ordinal(*rsDakutoZaishitu, u"省略名");
    x.zMeisyou = ordinal(*rsDakutoZaishitu, u"Meisyou");
    x.zZettaiSodo = ordinal(*rsDakutoZaishitu, u"ZettaiSodo");
    x.eKikiBangou = ordinal(*rsKiki, u"KikiBangou");
    x.eMeisyou = ordinal(*rsKiki, u"Meisyou");
    x.eTeikou = ordinal(*rsKiki, u"Teikou");
    x.oRecNum = ordinal(*rsOndo, u"RecNum");
    x.oOndo = ordinal(*rsOndo, u"温度");
    x.oMitudo = ordinal(*rsOndo, u"密度");
    x.oDounendo = ordinal(*rsOndo, u"動粘度");

    x.aRecNum = ordinal(*rsAisomeZu, u"RecNum");
    x.aMeisaiBangou = ordinal(*rsAisomeZu, u"明細番号");
    x.aData = ordinal(*rsAisomeZu, u"Data");
    // The room for a drawing record's text is taken from the column of the opened database, not
    // from a constant; without the column it is 0.
    m_aisomeZuDataSize = x.aData >= 0 ? rsAisomeZu->Fields()[size_t(x.aData)].Size : 0;
}

// Stores what is held, releases the tables, closes the database and then empties every cache, in
// that order. An error from the first step leaves the project open and untouched; an error from
// the database's own close is raised only after everything has been reset. Callers can tell which
// it was by asking IsOpen.
void clsBukkenData::CloseDatabase()
{
    // Row writes still held are stored before anything closes. When they
    // cannot be, the error goes to the caller with the project still open:
    // a close the user asked for stops and says why instead of closing
    // without them.
    storeHeldRows();
    // The tables are released while their database still exists, before its Close runs.
    for (auto *rs : {&rsInformation, &rsKeitouIndex, &rsKeitou, &rsMeisaiIndex, &rsMeisai, &rsBunrui1,
                     &rsBunrui2, &rsBuzaiHyoujiSettei, &rsDakutoZaishitu, &rsKyokubuTeikou, &rsKiki, &rsOndo,
                     &rsAisomeZu, &rsAisomeZuIndex, &rsInsatu})
        rs->reset();
    // The database closes even when its disk refuses to take it whole; the
    // error then goes to the caller, for whom the project is closed.
    std::exception_ptr failed;
    // The error is put aside instead of leaving at once, because the resets below must run in any
    // case; otherwise the caches would go on describing a database that is gone.
    if (mDB) {
        try {
            mDB->Close();
        } catch (...) {
            failed = std::current_exception();
        }
        // From here on IsOpen answers false, also after a failed close. The destructor relies on
        // this to know that a second attempt is pointless.
        mDB.reset();
    }
    KeitouIndexCache.fill(0);
    MeisaiIndexCache.assign(size_t(MaxKeitou) * MaxMeisai, 0);
    m_cachesBuilt = false;
    m_keitouRecNumMap.clear();
    m_meisaiRecNumMap.clear();
    m_aisomeZuRecNumMap.clear();
    mCurKyokubuNo = -1;
    m_curMeisaiRecNum = 0;
    m_aisomeZuDataSize = 0;
    *m_caches = Caches();
    // Raised last, when the object is already in its closed state and can be opened again.
    if (failed)
        std::rethrow_exception(failed);
}

// ---- shared access helpers ------------------------------------------------------

// Compare-first rule: a stored Null differs from every value; numbers compare
// by numeric value, texts exactly, Booleans by truth.
bool bukken_detail::differs(const QVariant &stored, const QVariant &value)
{
    // Numbers held as such compare without QVariant's conversions.
    const int storedType = stored.typeId();
    const int valueType = value.typeId();
    // An Int and a Double meet here as doubles, so a stored 3 and a new 3.0 are equal and cause no
    // write. The comparison is exact, without a tolerance, and a NaN differs even from itself, so
    // it is written every time.
    if ((storedType == QMetaType::Double || storedType == QMetaType::Int) &&
        (valueType == QMetaType::Double || valueType == QMetaType::Int)) {
        const double a = storedType == QMetaType::Double ? *static_cast<const double *>(stored.constData())
                                                         : *static_cast<const int *>(stored.constData());
        const double b = valueType == QMetaType::Double ? *static_cast<const double *>(value.constData())
                                                        : *static_cast<const int *>(value.constData());
        return a != b;
    }
    // This comes before the conversions below, which would turn a Null into "", false or 0 and
    // make it look equal to such a value. A setter that gives 0 to a Null field therefore does
    // write the 0.
    if (stored.isNull())
        return true;
    // The type of the new value decides how the two are compared, and the stored one is converted
    // to it. A stored -1 and a new true are both true, so a Boolean field is not rewritten for the
    // sake of its representation.
    switch (value.typeId()) {
    case QMetaType::QString:
        return stored.toString() != value.toString();
    case QMetaType::Bool:
        return stored.toBool() != value.toBool();
    default:
        return stored.toDouble() != value.toDouble();
    }
}

// Every text an accessor stores is cut to what the project file can hold.
QVariant bukken_detail::storable(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    // A character takes at most two bytes: a text of up to half the room
    // is never cut (the commit writes a row's remark back every time).
    const QString &text = *static_cast<const QString *>(value.constData());
    if (text.size() * 2 <= MaxTextBytes)
        return value;
    return cutStringB(text, MaxTextBytes);
}

// Writes one field of the record the table currently stands on, so the caller must have moved
// there first. Returns true only when something was written; an equal value touches neither the
// database nor the modified flag.
bool clsBukkenData::writeValue(dao::Recordset &rs, int field, const QVariant &value)
{
    // The text is cut before it is compared. Compared uncut, an overlong text would differ from
    // its own stored, shortened form and be written again on every call.
    const QVariant v = storable(value);
    if (!differs(rs.value(field), v))
        return false;
    rs.Edit();
    storeRecord(rs, [&] { rs.setValue(field, v); });
    // Set only after the store has succeeded: when storeRecord throws, the project does not count
    // as modified on account of this write.
    mChanged = true;
    return true;
}

// Moves to the first record and returns the same table, so that calls can be chained. On an empty
// table the data layer's "no current record" becomes InputPastEndOfFile; any other error passes
// unchanged.
dao::Recordset &clsBukkenData::requireFirst(dao::Recordset &rs)
{
    try {
        rs.MoveFirst();
    } catch (const VbError &e) {
        if (e.number() == VbErr::DbNoCurrentRecord)
            throw VbError(VbErr::InputPastEndOfFile);
        throw;
    }
    return rs;
}

// Reads a field of the project header from a cached copy of its single record. The first read, or
// the first after a change, moves to the record and fills the copy; later reads leave the table
// alone.
QVariant clsBukkenData::infoValue(int field)
{
    // The units and options are read for every row a calculation touches:
    // the record is copied once and read again only after a change.
    dao::Recordset &rs = need(rsInformation);
    RecordCache::Row row;
    // The table has one record only, so the fixed key 0 is enough to find its copy.
    if (!m_caches->information.find(rs, 0, row)) {
        requireFirst(rs);
        row = m_caches->information.store(rs, 0, true);
    }
    // A position outside the copied row, such as the negative one of a missing field, must not
    // index the array; it goes to the table instead.
    if (field >= 0 && field < row.count)
        return row.values[field];
    return requireFirst(rs).value(field); // raises the layer's error for the field
}

// Moves to the record first, because writeValue works on the current one, and compares with the
// table itself rather than with the cached copy.
void clsBukkenData::setInfoValue(int field, const QVariant &value)
{
    writeValue(requireFirst(need(rsInformation)), field, value);
}

// ---- project information ---------------------------------------------------------

void clsBukkenData::setBoxCalcProcessChamber(int16_t value)
{
    setInfoValue(f->BoxCalcProcessChamber, value);
}
int16_t clsBukkenData::BoxCalcProcessChamber()
{
    return toInteger(infoValue(f->BoxCalcProcessChamber));
}
int16_t clsBukkenData::BoxCalcProcessSilentBox()
{
    return toInteger(infoValue(f->BoxCalcProcessSilentBox));
}
void clsBukkenData::setBoxCalcProcessSilentBox(int16_t value)
{
    setInfoValue(f->BoxCalcProcessSilentBox, value);
}
int32_t clsBukkenData::SyukusyouCalcFuusokuKubun()
{
    return toLong(infoValue(f->SyukusyouCalcFuusokuKubun));
}
void clsBukkenData::setSyukusyouCalcFuusokuKubun(int32_t value)
{
    setInfoValue(f->SyukusyouCalcFuusokuKubun, value);
}

// While the project has no path of its own, its file name follows its name. The name is read back
// instead of taken from the argument, so that mFileName gets the text as it was stored, possibly
// cut. An unchanged name leaves mFileName alone.
void clsBukkenData::setBukkenName(const QString &value)
{
    if (writeValue(requireFirst(need(rsInformation)), f->Name, value) && !mHasPath)
        mFileName = toText(infoValue(f->Name));
}
QString clsBukkenData::BukkenName()
{
    return toText(infoValue(f->Name));
}

// Answers 0 while no project is open, so it can be asked at any time. Getters without this check,
// such as AsupekutoHi, go straight to the table and need an open project.
int32_t clsBukkenData::EditTypeID()
{
    if (!IsOpen())
        return 0;
    return toLong(infoValue(f->EditTypeID));
}

double clsBukkenData::AsupekutoHi()
{
    return toDouble(infoValue(f->AsupekutoHi));
}
void clsBukkenData::setAsupekutoHi(double value)
{
    setInfoValue(f->AsupekutoHi, value);
}
QString clsBukkenData::CreateDate()
{
    return toText(infoValue(f->CreateDate));
}

int32_t clsBukkenData::FuusokuSansyutuHouhouBangou()
{
    return toLong(infoValue(f->FuusokuSansyutuHouhouBangou));
}
void clsBukkenData::setFuusokuSansyutuHouhouBangou(int32_t value)
{
    setInfoValue(f->FuusokuSansyutuHouhouBangou, value);
}
double clsBukkenData::FuusokuKyoyouHani()
{
    return toDouble(infoValue(f->FuusokuKyoyouHani));
}
void clsBukkenData::setFuusokuKyoyouHani(double value)
{
    setInfoValue(f->FuusokuKyoyouHani, value);
}
// Like EditTypeID, this unit number can be asked for without an open project and is then 0; its
// setter has no such check.
int32_t clsBukkenData::KancyouTaniBangou()
{
    if (!IsOpen())
        return 0;
    return toLong(infoValue(f->KancyouTaniBangou));
}
void clsBukkenData::setKancyouTaniBangou(int32_t value)
{
    setInfoValue(f->KancyouTaniBangou, value);
}
int32_t clsBukkenData::AturyokuTaniBangou()
{
    if (!IsOpen())
        return 0;
    return toLong(infoValue(f->AturyokuTaniBangou));
}
void clsBukkenData::setAturyokuTaniBangou(int32_t value)
{
    setInfoValue(f->AturyokuTaniBangou, value);
}

QString clsBukkenData::Version()
{
    return toText(infoValue(f->Version));
}
void clsBukkenData::setVersion(const QString &value)
{
    // The file version is bookkeeping of the format, not an edit.
    const bool changed = mChanged;
    // setInfoValue raises the modified flag when the version differs, and the next line puts back
    // what it was. A project with unsaved edits stays modified, and an unmodified one stays so. If
    // the write throws, the flag has not been touched, so skipping the restore does no harm.
    setInfoValue(f->Version, value);
    mChanged = changed;
}

QString clsBukkenData::Maker()
{
    return toText(infoValue(f->Maker));
}
// As with the other texts here, a value longer than MaxTextBytes is shortened by writeValue, so
// the getter may return less than was set.
void clsBukkenData::setMaker(const QString &value)
{
    setInfoValue(f->Maker, value);
}
QString clsBukkenData::Teisyutusaki()
{
    return toText(infoValue(f->Teisyutusaki));
}
void clsBukkenData::setTeisyutusaki(const QString &value)
{
    setInfoValue(f->Teisyutusaki, value);
}
QString clsBukkenData::Jisyamei()
{
    return toText(infoValue(f->Jisyamei));
}
void clsBukkenData::setJisyamei(const QString &value)
{
    setInfoValue(f->Jisyamei, value);
}

// ---- print settings --------------------------------------------------------------

QVariant clsBukkenData::insatuValue(const QString &field)
{
    return requireFirst(need(rsInsatu)).value(field);
}

void clsBukkenData::setInsatuValue(const QString &field, const QVariant &value)
{
    dao::Recordset &rs = requireFirst(need(rsInsatu));
    // writeValue needs a position, so the name is resolved first. From there the usual rule
    // applies: an equal setting is not written and does not mark the project as modified.
    writeValue(rs, fieldOrRaise(rs, field), value);
}

int16_t clsBukkenData::PaperSizeID()
{
    return toInteger(insatuValue(QStringLiteral("PaperSizeID")));
}
void clsBukkenData::setPaperSizeID(int16_t value)
{
    setInsatuValue(QStringLiteral("PaperSizeID"), value);
}
int16_t clsBukkenData::OrientationID()
{
    return toInteger(insatuValue(QStringLiteral("OrientationID")));
}
void clsBukkenData::setOrientationID(int16_t value)
{
    setInsatuValue(QStringLiteral("OrientationID"), value);
}
// The number becomes part of the column name: Margin(2) reads the column "Margin2". There is no
// range check here, so i must be a number for which 印刷 has a column.
int16_t clsBukkenData::Margin(int16_t i)
{
    return toInteger(insatuValue(QStringLiteral("Margin%1").arg(i)));
}
void clsBukkenData::setMargin(int16_t i, int16_t value)
{
    setInsatuValue(QStringLiteral("Margin%1").arg(i), value);
}
int16_t clsBukkenData::DateClassID()
{
    return toInteger(insatuValue(QStringLiteral("DateClassID")));
}
void clsBukkenData::setDateClassID(int16_t value)
{
    setInsatuValue(QStringLiteral("DateClassID"), value);
}
// Built like Margin: InsatuDate(1) reads the column "Date1", as text.
QString clsBukkenData::InsatuDate(int16_t i)
{
    return toText(insatuValue(QStringLiteral("Date%1").arg(i)));
}
void clsBukkenData::setInsatuDate(int16_t i, const QString &value)
{
    setInsatuValue(QStringLiteral("Date%1").arg(i), value);
}
QString clsBukkenData::FontName()
{
    return toText(insatuValue(QStringLiteral("FontName")));
}
void clsBukkenData::setFontName(const QString &value)
{
    setInsatuValue(QStringLiteral("FontName"), value);
}
bool clsBukkenData::Grid()
{
    return toBool(insatuValue(QStringLiteral("Grid")));
}
// Compared by truth with what is stored, so setting true over any stored non-zero number writes
// nothing, while a Null field is written even for false.
void clsBukkenData::setGrid(bool value)
{
    setInsatuValue(QStringLiteral("Grid"), value);
}
bool clsBukkenData::PrintPage()
{
    return toBool(insatuValue(QStringLiteral("PrintPage")));
}
void clsBukkenData::setPrintPage(bool value)
{
    setInsatuValue(QStringLiteral("PrintPage"), value);
}
bool clsBukkenData::PrintBukkenName()
{
    return toBool(insatuValue(QStringLiteral("PrintBukkenName")));
}
void clsBukkenData::setPrintBukkenName(bool value)
{
    setInsatuValue(QStringLiteral("PrintBukkenName"), value);
}
