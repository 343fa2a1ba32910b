// The project data object: the one access path to an open project database
// (the working database of a project, or the master database itself).
//
// It keeps fifteen table cursors open and reads and writes records only
// through them, by keyed seeks. Systems, detail rows and drawing objects live
// under stable record numbers; where each stands is held in three index
// tables, and the visible range (100 systems of 300 rows) is answered from
// in-memory caches. Every write compares first: a value equal to the stored
// one is not written and does not mark the document as modified.
//
// The members keep the order of their groups: project information, systems,
// rows, fitting types, materials and air, drawing records, clipboard text,
// position indexes, print settings. The document life cycle (new, open, save,
// close and its events) is defined in clsBukkenData_FileAccess.cpp on top of
// OpenDatabase / CloseDatabase / RebuildCaches.
#pragma once

#include "platform/Hook.h"
#include "platform/dao/FileHold.h"
#include "project/AisomeZuRecord.h"
#include "project/RecNumMap.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dao {
class Database;
class Recordset;
struct LostRecord;
} // namespace dao

class clsBukkenData : public QObject
{
    Q_OBJECT

public:
    // Recalculation of one row (K, M) of a project, installed by the
    // calculation at start-up. The duct-material setter calls it after a
    // changed material number.
    // Upward because the setter's callers span five layers and the row's
    // results must follow its material whichever of them writes it.
    static inline zel::Hook<void(clsBukkenData &, int32_t K, int32_t M)> Keisan_Meisai;

    // Highest visible row number of a system, and the highest system number.
    static constexpr int32_t MaxKeitou = 100;
    static constexpr int32_t MaxMeisai = 300;
    // The row before row M on the system's air path: M - 1 for a visible row
    // after the first; 0 for row 1 and for a row the drawing parked above
    // the visible rows, whose object is off the route (the row numbered
    // below it belongs to another object).
    static constexpr int32_t MaeMeisaiBangou(int32_t M) { return M >= 2 && M <= MaxMeisai ? M - 1 : 0; }

    // ---- project information -------------------------------------------------
    void setBoxCalcProcessChamber(int16_t value);
    int16_t BoxCalcProcessChamber();
    int16_t BoxCalcProcessSilentBox();
    void setBoxCalcProcessSilentBox(int16_t value);
    int32_t SyukusyouCalcFuusokuKubun();
    void setSyukusyouCalcFuusokuKubun(int32_t value);

    // ---- document ------------------------------------------------------------
    explicit clsBukkenData(QObject *parent = nullptr);
    // (document life cycle) new untitled project; true = failed. A new
    // project (no TempFileName) that fails shows nothing: NewFailure tells
    // why, naming the working folder where the reason lies there.
    bool FileNew(const QString &FileName, const QString &Name, const QString &Maker, int32_t EditTypeID,
                 const QString &TempFileName);
    QString NewFailure() const { return mNewFailure; }
    // A new working database in the working folder, a copy of the master
    // database, made for its owner alone from its first byte and held
    // (dao::FileHold) before anything is written to it. Raises the error
    // (its description naming the working folder) and leaves nothing behind
    // when it cannot be made.
    static dao::FileHold MakeWorkingCopyOfMaster();
    ~clsBukkenData() override;
    // Removes the files that killed or crashed runs left in the working
    // folder under working-database names and that hold nothing to lose:
    // every one of the user's own that nothing holds (checked under a hold
    // of its own, dao::FileHold), except working copies of a document
    // (WorkingCopyOf), which may hold unsaved work and go only when the user
    // refuses their recovery, those in `Keep` (the ones recorded for
    // recovery, by path or name) and those changed within the last
    // LeftoverSettleSeconds, which may belong to an instance between making
    // its file and opening it. The number removed.
    static int32_t RemoveLeftoverWorkFiles(const QStringList &Keep = {});
    static inline int32_t LeftoverSettleSeconds = 60;
    // Every open of a document marks its working database with the full
    // path of the project file ("" for a project that has none yet), so that
    // a working database left by a killed run is known for one, and names
    // its project, whatever became of the settings file. The path a working
    // database at `path` carries; none for any other file (one being made,
    // an empty or unreadable one, one that older versions made). Reading it
    // folds a log that a killed run left beside it into the file (see
    // dao::Database::Open): ask only about a file this window holds.
    static std::optional<QString> WorkingCopyOf(const QString &path);
    // A working database left in another folder (the temporary folder was
    // changed since, or an older version worked in the shared temporary
    // folder), which `source` holds, taken into the working folder under a
    // new name: copied through the hold, with its log (only the user's own:
    // a companion of another user refuses the whole), and the log folded in
    // there, so that it can be taken over. The hold of the new file, or none
    // (and the file left where it was, nothing new left behind) when it
    // cannot be taken; `failure` then tells why. The old file is deleted
    // only once the new one is on the disk.
    static dao::FileHold TakeIntoWorkingFolder(const dao::FileHold &source, QString *failure = nullptr);
    // The document holds its working database (dao::FileHold) from its
    // making until it deletes it or takes another, across the closes and
    // opens of a save, so that no other window offers or deletes it. A
    // working database taken over from a killed run is held by the window
    // that asked about it; that hold is handed to the document before it
    // opens the database.
    void AdoptWorkingHold(dao::FileHold hold);
    // Names the working database the document holds: one number from the
    // hold's taking to its end, across the closes and opens of a save, and
    // another for each working database taken after it in this process,
    // whichever document object takes it. 0 while no working database is
    // both held and open. A window that keeps something of a project (the
    // drawing editor) writes back only while this is the number it read.
    uint64_t WorkingCopyId() const;
    // The name of the working database in the working folder, kept from a
    // close to the reopen that follows (a save): the close may have moved
    // the work into a new file. "" when there is none.
    QString WorkingDatabaseName() const { return mTempFileName; }
    // (document life cycle) open a project file, a working database or the master; true = failed
    bool FileOpen(const QString &FileName, bool UseTemp, const QString &TempFileName);
    // Opens the master database to be read only: nothing is written to it
    // or beside it, so it is read where no file may grow (a full disk, a
    // file-size limit). True = failed, as FileOpen.
    bool OpenMasterToRead();
    // Project name (Information.Name). Writing a different name marks the
    // document modified and, while it has no file, renames the document.
    void setBukkenName(const QString &value);
    QString BukkenName();

    int32_t EditTypeID(); // 0 when no database is open

    int32_t KeitouSuu();

    double AsupekutoHi();
    void setAsupekutoHi(double value);
    QString CreateDate();
    // (document life cycle) date of the document's file, "yyyy/mm/dd"
    QString FileDate();

    // (document life cycle)
    bool ConfirmSave();
    // True = cancelled, or the save failed: the document is then open again
    // on its working database, or, when even that cannot be opened, closed
    // with the working database kept (the user is told where). Row writes
    // still held that cannot be stored raise their error with the document
    // open; a close without saving whose database does not close whole
    // raises that error with the document closed.
    bool FileClose(bool Save, bool KillTemp, bool NoAsk, const QString &NewFullPath, bool &Saved);

    int32_t DakutoZaishituSuu();

    int32_t KyokubuTeikouSuu();

    QString ZaishituSyouryakumei(int32_t No);
    void setZaishituSyouryakumei(int32_t No, const QString &value);
    QString ZaishituMeisyou(int32_t No);
    void setZaishituMeisyou(int32_t No, const QString &value);

    // ---- systems -------------------------------------------------------------
    int32_t MeisaiSuu(int32_t K);
    QString KeitouTitle(int32_t K);
    QString KeitouMei(int32_t K);
    void setKeitouMei(int32_t K, const QString &value);
    double KazeOndo(int32_t K);
    void setKazeOndo(int32_t K, double value);
    int32_t KeitouProcess(int32_t K);
    void setKeitouProcess(int32_t K, int32_t value);
    double KuuchoukiTeikou(int32_t K);
    void setKuuchoukiTeikou(int32_t K, double value);
    double YoyuuKeisuu(int32_t K);
    void setYoyuuKeisuu(int32_t K, double value);
    double FuuryouHi(int32_t K);
    void setFuuryouHi(int32_t K, double value);
    // In-memory air-volume factor of a system (1.0 unless set); never stored.
    double KeitouFuuryouHiritu(int32_t K) const;
    void setKeitouFuuryouHiritu(int32_t K, double value);
    double KeitouTeikouKei(int32_t K);
    void setKeitouTeikouKei(int32_t K, double value);
    void AddKeitouRecord(int32_t K); // internal

    void AddMeisaiRecord(int32_t K, int32_t M); // internal

    // ---- fitting types and classes -------------------------------------------
    QString SyuruiMeisyou(int32_t No);
    QString SyuruiMeisyouBySubKey(int32_t n, int32_t &No);
    int32_t Bunrui1Suu();
    int32_t Bunrui2Suu();
    int32_t Bunrui_ID1(int32_t No);
    int32_t Bunrui_ID2(int32_t No);
    QString Bunrui1Meisyou(int32_t ID);
    QString Bunrui2Meisyou(int32_t ID);
    bool AisomeZuSenyouFlag(int32_t ID);
    bool BuzaiHyoujiSettei(int32_t No, int32_t Ordinal);
    void setBuzaiHyoujiSettei(int32_t No, int32_t Ordinal, bool value);

    QString KikiMeisyou(int32_t No);
    void setKikiMeisyou(int32_t No, const QString &value);
    int32_t KikiSuu();

    QString ZubanFileName(int32_t No);
    int16_t SymbolFileID(int32_t No, int16_t Offset = 0);
    int16_t SymbolMaskFileID(int32_t No, int16_t Offset = 0);
    // Label of input item (j, i) of a type; with a system K other than 0 the
    // selector choices of row (K, M) may blank it.
    QString NyuuryokuKoumoku(int32_t No, int32_t j, int32_t i, int32_t K = 0, int32_t M = 0);
    // The input items of type No that the selector choices of row (K, M)
    // blank, bit 4 j + i: the items whose label NyuuryokuKoumoku gives empty
    // for the row though the type has one.
    uint16_t NyuuryokuKoumokuOff(int32_t No, int32_t K, int32_t M);
    QString NyuuryokuJouken(int32_t No);

    // ---- detail rows -----------------------------------------------------------
    int32_t KyokubuTeikouBangou(int32_t K, int32_t M);
    void setKyokubuTeikouBangou(int32_t K, int32_t M, int32_t value);
    QString KyokubuTeikouMeisyou(int32_t K, int32_t M);
    void setKyokubuTeikouMeisyou(int32_t K, int32_t M, const QString &value);
    int32_t Fuuryou(int32_t K, int32_t M);
    void setFuuryou(int32_t K, int32_t M, int32_t value);
    double Fuusoku(int32_t K, int32_t M);
    void setFuusoku(int32_t K, int32_t M, double value);
    int32_t DakutoSunpou_Cyokkei(int32_t K, int32_t M);
    void setDakutoSunpou_Cyokkei(int32_t K, int32_t M, int32_t value);
    int32_t DakutoSunpou_Haba(int32_t K, int32_t M);
    void setDakutoSunpou_Haba(int32_t K, int32_t M, int32_t value);
    int32_t DakutoSunpou_Takasa(int32_t K, int32_t M);
    void setDakutoSunpou_Takasa(int32_t K, int32_t M, int32_t value);
    double Douatu(int32_t K, int32_t M);
    void setDouatu(int32_t K, int32_t M, double value);
    double TeikouKeisuu(int32_t K, int32_t M);
    void setTeikouKeisuu(int32_t K, int32_t M, double value);
    bool TeikouKeisuuEditFlag(int32_t K, int32_t M);
    void setTeikouKeisuuEditFlag(int32_t K, int32_t M, bool value);
    double TaniTeikou(int32_t K, int32_t M);
    void setTaniTeikou(int32_t K, int32_t M, double value);
    int32_t Kancyou(int32_t K, int32_t M);
    void setKancyou(int32_t K, int32_t M, int32_t value);
    double Teikou(int32_t K, int32_t M);
    void setTeikou(int32_t K, int32_t M, double value);
    double TeikouKei(int32_t K, int32_t M);
    void setTeikouKei(int32_t K, int32_t M, double value);
    QString Bikou(int32_t K, int32_t M);
    void setBikou(int32_t K, int32_t M, const QString &value);
    // Input value of item (j, i); No = 0 takes the row's own type. An item
    // whose label holds "機" is the system's air-handling-unit resistance.
    double KyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i, int32_t No = 0);
    void setKyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i, int32_t No, double value);
    void setKyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i, double value)
    {
        setKyokubuTeikouNyuuryokuchi(K, M, j, i, 0, value);
    }
    // The input values of the items of type No whose bit (4 j + i) is set in
    // `items`, item by item in that order, as the call above would write
    // each of them; for a commit that writes a row's items together.
    void setKyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t No, const std::array<double, 16> &values,
                                      uint16_t items);

    double KikiTeikou(int32_t No);
    void setKikiTeikou(int32_t No, double value);

    QString KukanStart(int32_t K, int32_t M);
    void setKukanStart(int32_t K, int32_t M, const QString &value);
    QString KukanEnd(int32_t K, int32_t M);
    void setKukanEnd(int32_t K, int32_t M, const QString &value);
    int32_t DakutoZaishituBangou(int32_t K, int32_t M);
    // Recalculates the row (Keisan_Meisai) when the stored number changes.
    void setDakutoZaishituBangou(int32_t K, int32_t M, int32_t value);
    QString DakutoZaishituMeisyou(int32_t K, int32_t M);
    void setDakutoZaishituMeisyou(int32_t K, int32_t M, const QString &value);
    bool MeisaiUmu(int32_t K, int32_t M);
    void DeleteMeisai(int32_t K, int32_t From, int32_t To = 0);
    void InsertMeisai(int32_t K, int32_t M);
    void CopyMeisai(int32_t K1, int32_t M1, int32_t K2, int32_t M2);
    void EnsureMeisai(int32_t K, int32_t M, const QString &KukanStartMark, const QString &KukanEndMark);

    // ---- passes over many rows --------------------------------------------------
    // While a HeldRowWrites lives, the changed fields of existing rows are
    // kept instead of written, and read back as kept; they are written when
    // it stores them or ends, each row's with one statement. For a pass that
    // reads and writes rows field after field through this object
    // (recalculate-all); deleting, copying or pasting rows, reading them as
    // text and closing write them first.
    class HeldRowWrites
    {
    public:
        explicit HeldRowWrites(clsBukkenData &b) : m_b(b), m_uncaught(std::uncaught_exceptions())
        {
            m_b.m_holdRows = true;
        }
        // Writes what is still kept. Ending normally, it raises the errors of
        // the database as store does; when an error ends the pass, what is
        // kept is written as far as it can be and that error goes on.
        ~HeldRowWrites() noexcept(false);
        HeldRowWrites(const HeldRowWrites &) = delete;
        HeldRowWrites &operator=(const HeldRowWrites &) = delete;
        // Writes what is kept now, with the errors of the database.
        void store() { m_b.storeHeldRows(); }

    private:
        clsBukkenData &m_b;
        int m_uncaught;
    };
    // Reads the rows of system K with one statement into the copies the
    // field accessors read, for a pass over all of them.
    void ReadRowsOf(int32_t K);

    // ---- systems (positions) ---------------------------------------------------
    void DeleteKeitou(int32_t From, int32_t To = 0);
    void InsertKeitou(int32_t K);
    void EnsureKeitou(int32_t K);

    QString KeisanKigou_Kensetusyou(int32_t No);
    QString KeisanKigou_Binran(int32_t No);

    void DeleteKiki(int32_t No);

    // The open database (null when closed); the calculation opens the
    // coefficient tables through it.
    dao::Database *Database() const { return mDB.get(); }

    int32_t Katachi_Out(int32_t No);
    int32_t Katachi_In(int32_t No);
    QString KeisuuTableName(int32_t No, QString &Kigou, bool &KensetusyouFlag);

    // ---- duct materials and air properties -------------------------------------
    double ZettaiSodo(int32_t No);
    void setZettaiSodo(int32_t No, double value);
    int32_t MitudoDounendoSuu();
    double Ondo(int32_t n);
    void AddOndo(int32_t n, double value);
    double Mitudo(double Ondo, const QString &IndexName = {});
    void setMitudoBySubKey(int32_t n, double value);
    double Dounendo(double Ondo, const QString &IndexName = {});
    void setDounendoBySubKey(int32_t n, double value);

    bool TableExists(const QString &TableName);

    // ---- drawing records -------------------------------------------------------
    int32_t AisomeZuDataSize() const { return m_aisomeZuDataSize; }
    void EnsureAisomeZu(int32_t Syurui, int32_t ObjectID, int32_t K, int32_t MeisaiBangou,
                        const QString &Data);
    void AddAisomeZu(int32_t Syurui, int32_t ObjectID, int32_t K, int32_t MeisaiBangou,
                     const QString &Data); // internal
    void DeleteAisomeZu(int32_t K);        // internal
    int32_t ReadAisomeZu(int32_t K, QVector<AisomeZuRecord> &Records);
    void WriteAisomeZu(int32_t K, const QVector<AisomeZuRecord> &Records, int32_t Count);
    // The stored records of system K changed by what changed alone: the
    // records of Changed written (added, or rewritten where they differ),
    // those of the (kind, object id) pairs of Removed deleted.
    void UpdateAisomeZu(int32_t K, const QVector<AisomeZuRecord> &Changed,
                        const std::vector<std::pair<int32_t, int32_t>> &Removed);
    int32_t AisomeZuObjectSuu(int32_t K);

    void DeleteOndo(double Ondo);
    void DeleteZaishitu(int32_t No);

    void CopyAisomeZu(int32_t FromK, int32_t ToK); // internal

    int32_t FuusokuSansyutuHouhouBangou();
    void setFuusokuSansyutuHouhouBangou(int32_t value);
    double FuusokuKyoyouHani();
    void setFuusokuKyoyouHani(double value);
    int32_t KancyouTaniBangou(); // 0 when no database is open
    void setKancyouTaniBangou(int32_t value);

    // (document life cycle)
    QString HyoujiFileName(bool WithReadOnlyMark);
    QString NewTempFileName(); // internal

    // ---- clipboard text --------------------------------------------------------
    QString MeisaiToText(int32_t K, int32_t M);
    QString TextToMeisai(int32_t K, int32_t StartM, QString Text);
    QString KeitouToText(int32_t K);
    void TextToKeitou(int32_t K, QString Text);
    QString AisomeZuToText(int32_t K);
    QString TextToAisomeZu(int32_t K, QString Text); // internal

    bool ReadOnly() const { return mReadOnly; }
    // File format version (Information.Version); writing it never marks the
    // document modified.
    QString Version();
    void setVersion(const QString &value);

    // ---- position indexes and record numbers -----------------------------------
    void DeleteKeitouMeisai(int32_t K); // internal
    int32_t KeitouRecNum(int32_t K);
    void SetKeitouRecNum(int32_t K, int32_t RecNum);
    // Row positions in the visible range are answered from the cache
    // without a call: the accessors ask for them on every field.
    int32_t MeisaiRecNum(int32_t K, int32_t M)
    {
        if (K >= 1 && K <= MaxKeitou && M >= 1 && M <= MaxMeisai)
            return MeisaiIndexCache[size_t(K - 1) * MaxMeisai + size_t(M - 1)];
        return storedMeisaiRecNum(K, M);
    }
    void SetMeisaiRecNum(int32_t K, int32_t M, int32_t RecNum);
    int32_t AisomeZuRecNum(int32_t Syurui, int32_t ObjectID, int32_t K);
    void SetAisomeZuRecNum(int32_t Syurui, int32_t ObjectID, int32_t K, int32_t RecNum);
    int32_t NewKeitouRecNum();   // internal
    int32_t NewMeisaiRecNum();   // internal
    int32_t NewAisomeZuRecNum(); // internal
    // Rebuilds the maps and caches from the tables; also after a transaction
    // on this database was rolled back, since they follow every change.
    void RebuildCaches(); // internal

    int32_t AturyokuTaniBangou(); // 0 when no database is open
    void setAturyokuTaniBangou(int32_t value);

    bool Changed() const { return mChanged; }
    void setChanged(bool value) { mChanged = value; }
    bool IsOpen() const;

    // ---- print settings --------------------------------------------------------
    int16_t PaperSizeID();
    void setPaperSizeID(int16_t value);
    int16_t OrientationID();
    void setOrientationID(int16_t value);
    int16_t Margin(int16_t i);
    void setMargin(int16_t i, int16_t value);
    int16_t DateClassID();
    void setDateClassID(int16_t value);
    QString InsatuDate(int16_t i);
    void setInsatuDate(int16_t i, const QString &value);
    QString FontName();
    void setFontName(const QString &value);
    bool Grid();
    void setGrid(bool value);
    bool PrintPage();
    void setPrintPage(bool value);
    bool PrintBukkenName();
    void setPrintBukkenName(bool value);

    QString Maker();
    void setMaker(const QString &value);

    bool DakutoZaishituShiteiFlag(int32_t No);

    QString Teisyutusaki();
    void setTeisyutusaki(const QString &value);
    QString Jisyamei();
    void setJisyamei(const QString &value);

    bool IsValidKyokubuTeikouBangou(int32_t No);

    bool SeekMeisai(int32_t RecNum);    // internal
    bool SeekKyokubuTeikou(int32_t No); // internal

    int32_t MeisaiBangouByIndex(int32_t K, int32_t Index);
    // Every row number of system K: the visible rows 1..300 in ascending
    // order, then the rows parked by its drawing (301..32700) in ascending
    // order.
    std::vector<int32_t> AllMeisaiBangou(int32_t K);
    int32_t LastMeisaiBangou(int32_t K);

    // ---- opening and closing the tables ----------------------------------------
    // Opens the database file exclusively (read-only when asked) and its
    // fifteen tables; the position caches are not built (see RebuildCaches).
    // Errors of the database layer reach the caller; nothing stays open then.
    void OpenDatabase(const QString &Path, bool ReadOnlyOpen = false);
    // Closes the fifteen tables and the database; the caches and maps empty.
    // Row writes still held are stored first: when they cannot be, their
    // error is raised and nothing is closed. A database whose disk refuses
    // to take it whole at its close raises that error once all is closed.
    void CloseDatabase();

Q_SIGNALS:
    // Events of the document life cycle, in their declaration order.
    void GetNewFullPath(bool &Cancel, QString &NewFullPath);
    void CreateTempFile(const QString &DocumentTempFileName);
    void KillTempFile();
    void BeforeOpen(const QString &FileName);
    void AfterOpen(const QString &FullPath);
    void OpenError();
    void BeforeUpdate(const QString &FileName);
    void AfterUpdate(const QString &FullPath);
    void UpdateError();
    void CloseFile();
    // The writes of an operation were not stored (its commit failed) and
    // the caches were read again from the file: what a window shows of the
    // project may hold what is not stored.
    void WritesUndone();

private:
    // FileOpen; with `failure`, a file that cannot be opened as a project
    // is not reported as not ours: the reason is left there (may be empty).
    bool openDocument(const QString &FileName, bool UseTemp, const QString &TempFileName, QString *failure);
    // Closes the database, if open, on the failure path of an open or a new
    // project; deletedNext: its files go next, so nothing is folded back.
    void closeAfterFailure(bool deletedNext);
    // Gives the open working database the mark of WorkingCopyOf.
    void markWorkingCopy(const QString &filePath);

    // Shared access helpers (clsBukkenData.cpp).
    dao::Recordset &requireFirst(dao::Recordset &rs);
    bool writeValue(dao::Recordset &rs, int field, const QVariant &value);
    QVariant infoValue(int field);
    void setInfoValue(int field, const QVariant &value);
    QVariant insatuValue(const QString &field);
    void setInsatuValue(const QString &field, const QVariant &value);

    // Systems (clsBukkenData_Keitou.cpp).
    bool seekKeitou(int32_t K);
    QVariant keitouValue(int32_t K, int field);
    void setKeitouValue(int32_t K, int field, const QVariant &value);
    bool hasPositionContent(int32_t K);
    void moveRowEntries(int32_t To, int32_t From, bool clearSource);
    struct AisomeZuKey
    {
        int32_t Syurui;
        int32_t ObjectID;
        int32_t RecNum;
    };
    void rekeyAisomeZu(const std::vector<AisomeZuKey> &entries, int32_t From, int32_t To);
    std::vector<int32_t> parkedRowNumbers(int32_t K);

    // Rows (clsBukkenData_Meisai.cpp).
    bool seekMeisaiAt(int32_t K, int32_t M);
    // The stored (or kept) value of a field of row (K, M); valid until the
    // next access to the project.
    const QVariant &meisaiValue(int32_t K, int32_t M, int field)
    {
        // While rows are held, the row in hand answers without a lookup.
        if (m_hand.values && field >= 0 && field < m_hand.width && MeisaiRecNum(K, M) == m_hand.rec)
            return m_hand.values[field];
        return lookedUpMeisaiValue(K, M, field);
    }
    const QVariant &lookedUpMeisaiValue(int32_t K, int32_t M, int field);
    // While a HeldRowWrites lives: the working copy of record `rec`, made
    // when first asked for; null when the record is missing.
    struct HeldRow;
    HeldRow *heldRow(int32_t rec);
    HeldRow &newHeldRow(int32_t rec, int width);
    // `unwritten`: after a failure, the rows (RecNum) and fields not written.
    void storeHeldRows(std::vector<dao::LostRecord> *unwritten = nullptr);
    // Writes the held rows order[next..]; `next` stops at the row that failed.
    void storeHeldRows(const std::vector<uint32_t> &order, size_t &next);
    void setMeisaiValue(int32_t K, int32_t M, int field, const QVariant &value);
    bool writeMeisai(int32_t K, int32_t M, int field, const QVariant &value);
    // The same for a number: while rows are held, a number of the field's
    // own kind is compared and kept without a conversion.
    template <typename Number>
    bool writeMeisaiNumber(int32_t K, int32_t M, int field, Number value);
    int32_t storedMeisaiRecNum(int32_t K, int32_t M);
    bool itemIsKuuchouki(int32_t K, int32_t M, int32_t j, int32_t i, int32_t No);
    struct TypeLabels;
    // The labels of type No read together before, while they are current.
    const TypeLabels *keptLabels(int32_t No);
    // The same, read together and kept now when they are not.
    const TypeLabels &labelsOf(int32_t No);
    // Whether the type table has every label field of the 4 x 4 items.
    bool hasEveryLabelField();
    int nyuuryokuchiField(int32_t j, int32_t i);

    // Fitting types (clsBukkenData_Kyokubu.cpp).
    QVariant kyokubuValue(int32_t No, int field);

    // Points position K (and M) at the just-stored record N. When that fails
    // the record goes again, so neither a dangling entry nor an orphan
    // record stays.
    void linkNewKeitou(int32_t K, int32_t N);
    void linkNewMeisai(int32_t K, int32_t M, int32_t N);

    // Reference tables (clsBukkenData_Zaishitu.cpp).
    void seekOrRaise(dao::Recordset &rs, const QVariant &key);
    double ondoLookup(double Ondo, const QString &IndexName, int field);
    void setOndoBySubKey(int32_t n, int field, const QVariant &value);

    // Drawing records (clsBukkenData_AisomeZu.cpp).
    std::vector<AisomeZuKey> aisomeZuEntries(int32_t K);
    std::map<int32_t, std::vector<AisomeZuKey>> aisomeZuEntriesBySystem();
    void deleteAisomeZuRecord(int32_t RecNum);
    void writeAisomeZuRecord(int32_t K, const AisomeZuRecord &r);
    // The record (when RecNum names one) and the index entry of (Syurui,
    // ObjectID) of system K.
    void deleteAisomeZuEntry(int32_t K, int32_t Syurui, int32_t ObjectID, int32_t RecNum);

    // Clipboard text (clsBukkenData_Text.cpp).
    QString recordToText(dao::Recordset &rs);
    void textToRecord(dao::Recordset &rs, const QString &data);

    // Document state.
    QString mFileName;     // document name
    QString mTempFileName; // working database's name in TempFolder
    bool mHasPath = false; // the document belongs to a project file
    QDateTime mFileDate;   // date of the working database's file
    bool mChanged = false; // modified flag
    int32_t mLockFileNo = 0;
    bool mReadOnly = false;
    bool mIsMaster = false; // open on the master database itself
    // The hold on the working database; it ends after the database closes
    // (declared before it).
    dao::FileHold mWorkHold;
    // Holds the working database at path (a hold of another file ends);
    // false when it cannot be held.
    bool holdWorkingDatabase(const QString &path);
    // Makes `hold` the document's hold, with a number of its own when it
    // holds a file (WorkingCopyId).
    void takeWorkHold(dao::FileHold hold);
    uint64_t mWorkHoldId = 0;
    // Deletes the working database at path with its companions, under the
    // document's hold, or under a hold taken for it; a file that cannot be
    // held (another's, or held by another window) is left. Ends the hold.
    void deleteWorkingDatabase(const QString &path);
    // The path of the working database named workName, in the working
    // folder as it is looked at now (modPublic::CheckedTempFolder). When the
    // document holds its working database in another folder (the working
    // folder had to be made anew: another user took the old one away), the
    // database goes on in a new file of the working folder, copied through
    // the hold (never through the old name, which may lead into another
    // user's folder by now), and workName becomes the new file's name.
    // The same when the held file is no longer the one its name leads to (a
    // cleaner of temporary files removed it or its folder, another program
    // put a file in its place). Called while the database is closed. A copy
    // that fails raises its error.
    QString workingDatabasePath(QString &workName);
    // Makes `copy` the document's working database in place of the held
    // one; workName becomes its name, and the record moves with it.
    void goOnInCopy(dao::FileHold copy, QString &workName);
    QString mNewFailure;        // why the last FileNew of a new project failed
    bool mMasterToRead = false; // the master is being opened by OpenMasterToRead
    std::unique_ptr<dao::Database> mDB;

    // The fifteen table cursors, in the order they are opened.
    std::unique_ptr<dao::Recordset> rsInformation;
    std::unique_ptr<dao::Recordset> rsKeitouIndex;
    std::unique_ptr<dao::Recordset> rsKeitou;
    std::unique_ptr<dao::Recordset> rsMeisaiIndex;
    std::unique_ptr<dao::Recordset> rsMeisai;
    std::unique_ptr<dao::Recordset> rsBunrui1;
    std::unique_ptr<dao::Recordset> rsBunrui2;
    std::unique_ptr<dao::Recordset> rsBuzaiHyoujiSettei;
    std::unique_ptr<dao::Recordset> rsDakutoZaishitu;
    std::unique_ptr<dao::Recordset> rsKyokubuTeikou;
    std::unique_ptr<dao::Recordset> rsKiki;
    std::unique_ptr<dao::Recordset> rsOndo;
    std::unique_ptr<dao::Recordset> rsAisomeZu;
    std::unique_ptr<dao::Recordset> rsAisomeZuIndex;
    std::unique_ptr<dao::Recordset> rsInsatu;

    // Field positions of the tables, looked up once at open.
    struct Fields;
    std::unique_ptr<Fields> f;
    struct Caches;
    std::unique_ptr<Caches> m_caches;

    bool m_cachesBuilt = false;      // RebuildCaches ran since the open
    int32_t mCurKyokubuNo = -1;      // type the 局部抵抗 cursor stands on, -1 none
    int32_t m_curMeisaiRecNum = 0;   // record the 明細 cursor stands on, 0 none
    int32_t m_keyedMeisaiRecNum = 0; // 明細 record written last without the cursor
    QVariant m_meisaiValue;          // what meisaiValue read from the cursor
    bool m_holdRows = false;         // a HeldRowWrites lives
    // The working copy asked for last while rows are held (its values stay
    // where they are until the copies are given up or the slot is reused).
    struct RowInHand
    {
        int32_t rec = 0;
        int width = 0;
        QVariant *values = nullptr;
        HeldRow *row = nullptr;
    } m_hand;
    int32_t m_aisomeZuDataSize = 0;

    std::array<int32_t, MaxKeitou + 1> KeitouIndexCache{};
    std::vector<int32_t> MeisaiIndexCache; // (K - 1) * 300 + (M - 1)
    RecNumMap m_keitouRecNumMap;
    RecNumMap m_meisaiRecNumMap;
    RecNumMap m_aisomeZuRecNumMap;

    std::array<double, MaxKeitou + 1> mFuuryouHiritu;
};

// The open document, reachable from everywhere; null while none is open.
inline clsBukkenData *gBukkenData = nullptr;
