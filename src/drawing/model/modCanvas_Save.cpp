// Saving the drawing held as the stored records of one system. The records
// are built in memory first; writing them and bringing the section letters
// of the rows up to date is one transaction, so a failure leaves the stored
// drawing as it was.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_Record.h"

#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/MsgBoxCall.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"

#include <QHash>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace modCanvas {

namespace {

// The row number that goes into a record's 明細番号 beside its text. It is kept outside the text
// because columnsOf gives no column to the MeisaiBangou of these kinds, apart from the chamber's
// three. ChangesSince also compares it on its own.
int16_t rowOf(const ObjKuuchouki &o) { return o.MeisaiBangou; }
// A chamber has three row numbers. The first stands for the record, and all three are in the text
// as well.
int16_t rowOf(const ObjChamber &o) { return o.MeisaiBangou[0]; }
int16_t rowOf(const ObjTerminal &o) { return o.MeisaiBangou; }
int16_t rowOf(const ObjDuct &o) { return o.MeisaiBangou; }
int16_t rowOf(const ObjMagari &o) { return o.MeisaiBangou; }
int16_t rowOf(const ObjBunki &o) { return o.MeisaiBangou; }
int16_t rowOf(const ObjKyokubuTeikou &o) { return o.MeisaiBangou; }
// Taken by the kinds without an overload above, such as end marks, dimensions and texts: their
// records carry 0. A kind that gains a row needs its own overload, or its row is silently stored
// as 0.
template <class T>
int16_t rowOf(const T &)
{
    return 0;
}

// A setting's record holds its value in 明細番号 and its name in Data, with a fixed number from 1 to 4
// as its ObjectID. ChangesSince looks the records up by those numbers, so a further setting means
// a longer loop there.
QVector<AisomeZuRecord> settingRecords(const CanvasState &state)
{
    // A drawing without objects and route has no records at all: the system
    // then counts as having no drawing.
    bool any = !state.Keiro.empty();
    for (int16_t kind = Syurui::First; kind <= Syurui::Last && !any; ++kind)
        ForKindOf(state, kind, [&](const auto &array) { any = !array.empty(); });
    QVector<AisomeZuRecord> records;
    if (!any)
        return records;
    records.append(
        {Syurui::Setting, 1, int16_t(state.ScaleYLongMode ? 1 : 0), QStringLiteral("ScaleYLongMode")});
    records.append({Syurui::Setting, 2, state.GridLineCnt, QStringLiteral("GridLineCnt")});
    records.append({Syurui::Setting, 3, state.KigouStrMode, QStringLiteral("KigouStrMode")});
    // Record 4 exists only while the drawing has a section symbol.
    if (!state.gKukanKigou.empty())
        records.append(
            {Syurui::Setting, 4, int16_t(state.KigouDispFlg ? 1 : 0), QStringLiteral("KigouDispFlg")});
    return records;
}

// Builds the records of the whole drawing in the order objects by kind, route, settings. `step`
// runs once before each object and each route entry, but not for the settings, and SaveAisomeZu
// sizes its progress bar by that.
QVector<AisomeZuRecord> makeRecords(int32_t dataSize, const std::function<void()> &step)
{
    QVector<AisomeZuRecord> records;
    // The 4 is the largest number of setting records.
    records.reserve(GetObjectCount() + Keiro.UBound() + 4);
    for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
        ForKind(kind, [&](const auto &array) {
            for (const auto &o : array) {
                step();
                records.append({kind, o.ObjectID, rowOf(o), record::encode(o, dataSize)});
            }
        });
    // The position is 32-bit, so that the loop ends for any route; a route
    // longer than a drawing can hold is refused before it is stored.
    for (int32_t n = 1; n <= Keiro.UBound(); ++n) {
        step();
        // A route entry has no number of its own: its position, counted from 1, is its key, and
        // its row is 0.
        records.append({Syurui::Keiro, int16_t(n), 0, record::encode(Keiro[n], dataSize)});
    }
    records.append(settingRecords(State));
    return records;
}

// Works on a copy, so that ClearView does not touch the drawing or the earlier state being
// compared.
template <class T> T withoutView(T o)
{
    ClearView(o);
    return o;
}

// The store's settings apart from the objects, the route and what does not
// go into a record (the tool, the zoom, counters the load recomputes).
CanvasState settingsOf(const CanvasState &state)
{
    // Fields not copied keep their defaults on both sides of a comparison, so they cannot make two
    // states differ.
    CanvasState s;
    s.TwipsPerPixelX = state.TwipsPerPixelX;
    s.TwipsPerPixelY = state.TwipsPerPixelY;
    s.PaperWidth = state.PaperWidth;
    s.PaperHeight = state.PaperHeight;
    s.ScaleYLongMode = state.ScaleYLongMode;
    s.GridLineCnt = state.GridLineCnt;
    s.GridLineCntY = state.GridLineCntY;
    s.GridPitchY = state.GridPitchY;
    s.OriginX = state.OriginX;
    s.OriginY = state.OriginY;
    s.LimitX = state.LimitX;
    s.LimitY = state.LimitY;
    s.KigouStrLen = state.KigouStrLen;
    s.KigouDispFlg = state.KigouDispFlg;
    s.KigouStrMode = state.KigouStrMode;
    return s;
}

// Appends to `changes` what differs between two arrays of one kind.
template <class T>
bool changesOfKind(int16_t kind, const VbArray<T> &before, const VbArray<T> &now, int32_t dataSize,
                   RecordChanges &changes)
{
    // The pointers lead into `before`, which must stay as it is during the comparison. A number
    // used twice in either array makes the match ambiguous, and the function then returns false.
    QHash<int16_t, const T *> old;
    old.reserve(before.UBound());
    for (const T &o : before)
        if (old.contains(o.ObjectID))
            return false;
        else
            old.insert(o.ObjectID, &o);
    QHash<int16_t, bool> seen;
    for (const T &o : now) {
        if (seen.contains(o.ObjectID))
            return false;
        seen.insert(o.ObjectID, true);
        const auto found = old.find(o.ObjectID);
        // Equal objects are passed over without encoding them. Each match is taken out of `old`,
        // so what is left at the end are the removed objects.
        if (found != old.end() && **found == o) {
            old.erase(found);
            continue;
        }
        const QString data = record::encode(o, dataSize);
        if (found != old.end()) {
            // The reference is to the object in `before`, not to the hash entry, so it outlives
            // the erase.
            const T &p = **found;
            old.erase(found);
            // The objects differ only in something that is not stored, so there is no record to
            // write.
            if (rowOf(p) == rowOf(o) && record::encode(p, dataSize) == data)
                continue;
            // A difference that vanishes once ClearView has run on both copies still has its
            // record rewritten, but does not by itself set Stored.
            if (rowOf(p) != rowOf(o) ||
                record::encode(withoutView(p), dataSize) != record::encode(withoutView(o), dataSize))
                changes.Stored = true;
        } else {
            changes.Stored = true;
        }
        changes.Changed.append({kind, o.ObjectID, rowOf(o), data});
    }
    for (auto it = old.cbegin(); it != old.cend(); ++it) {
        changes.Removed.emplace_back(kind, it.key());
        changes.Stored = true;
    }
    return true;
}

} // namespace

// Compares an earlier state with the present one and gives the records to write and to remove.
// There is no result when the settings differ, a count is over the limit or a number occurs twice.
// The limits are tested here on the whole drawing, because StoreAisomeZuChanges later checks the
// changed records alone.
std::optional<RecordChanges> ChangesSince(const CanvasState &before, int32_t dataSize)
{
    if (!(settingsOf(before) == settingsOf(State)) || GetObjectCount() > MaxObjectCount ||
        Keiro.UBound() > MaxObjectCount)
        return std::nullopt;
    RecordChanges changes;
    bool known = true;
    for (int16_t kind = Syurui::First; kind <= Syurui::Last && known; ++kind)
        ForKindOf(before, kind, [&](const auto &old) {
            ForKind(kind, [&](const auto &now) {
                // The nested lambdas are compiled for every pairing of array types. At run time
                // both arrays are of the same kind, so the pairings skipped here are never the
                // ones called.
                if constexpr (std::is_same_v<std::decay_t<decltype(old)>, std::decay_t<decltype(now)>>)
                    known = changesOfKind(kind, old, now, dataSize, changes);
            });
        });
    if (!known)
        return std::nullopt;
    // The route is compared position by position. If A, B, C becomes A, C, entry 2 is rewritten as
    // C and entry 3 is removed; an entry put in at the front rewrites those that shift.
    const int32_t route = std::max(before.Keiro.UBound(), Keiro.UBound());
    for (int32_t n = 1; n <= route; ++n) {
        if (n > Keiro.UBound()) {
            changes.Removed.emplace_back(Syurui::Keiro, n);
        } else if (n > before.Keiro.UBound() || !(before.Keiro[n] == Keiro[n])) {
            changes.Changed.append({Syurui::Keiro, int16_t(n), 0, record::encode(Keiro[n], dataSize)});
        } else {
            continue;
        }
        changes.Stored = true;
    }
    // The settings are already known to be equal, so these records differ only in being there or
    // not: 1 to 3 come with the first object or route entry and go with the last, and 4 follows
    // the section symbols.
    const QVector<AisomeZuRecord> settingsBefore = settingRecords(before);
    const QVector<AisomeZuRecord> settingsNow = settingRecords(State);
    for (int16_t id = 1; id <= 4; ++id) {
        const auto find = [id](const QVector<AisomeZuRecord> &records) -> const AisomeZuRecord * {
            for (const AisomeZuRecord &r : records)
                if (r.ObjectID == id)
                    return &r;
            return nullptr;
        };
        const AisomeZuRecord *was = find(settingsBefore);
        const AisomeZuRecord *is = find(settingsNow);
        if (is && (!was || !(*was == *is))) {
            changes.Changed.append(*is);
            changes.Stored = true;
        } else if (was && !is) {
            changes.Removed.emplace_back(Syurui::Setting, id);
            changes.Stored = true;
        }
    }
    return changes;
}

// Writes a result of ChangesSince without building the rest of the drawing. The check comes first,
// so a refused change throws before anything is written. No transaction is opened here.
void StoreAisomeZuChanges(int16_t K, const RecordChanges &changes)
{
    CanvasHost &host = Host();
    clsBukkenData &b = host.Bukken();
    if (const QString why = record::Damage(changes.Changed); !why.isEmpty())
        throw VbError(VbErr::BadFileFormat, QStringLiteral("系統 ") + b.KeitouTitle(K) +
                                                QStringLiteral(" のアイソメ図を保存できませんでした。\n") +
                                                why);
    b.UpdateAisomeZu(K, changes.Changed, changes.Removed);
    host.SetKukanMeisai(K);
}

QVector<AisomeZuRecord> MakeAisomeZuRecords(int32_t dataSize)
{
    return makeRecords(dataSize, [] {});
}

// Stores the present drawing by its difference from `stored`, which must be what system K holds
// now; when it is null, the records are read from the project. Returns the records of the whole
// drawing, and throws before writing if the check refuses them.
QVector<AisomeZuRecord> StoreAisomeZu(int16_t K, const QVector<AisomeZuRecord> *stored)
{
    CanvasHost &host = Host();
    clsBukkenData &b = host.Bukken();
    QVector<AisomeZuRecord> read;
    if (!stored) {
        b.ReadAisomeZu(K, read);
        stored = &read;
    }
    QVector<AisomeZuRecord> records = makeRecords(b.AisomeZuDataSize(), [] {});

    // What an action changes is a few records of the drawing: only those are
    // checked and written, so that storing after every action costs little
    // on a large drawing.
    QHash<std::pair<int16_t, int16_t>, const AisomeZuRecord *> before;
    before.reserve(stored->size());
    for (const AisomeZuRecord &r : *stored)
        before.insert({r.種類, r.ObjectID}, &r);
    QVector<AisomeZuRecord> changed;
    // Runs parallel to `records`. Damage skips the column check where it is true, but still checks
    // keys and counts over the whole drawing.
    std::vector<bool> unchanged(size_t(records.size()), false);
    for (qsizetype n = 0; n < records.size(); ++n) {
        const AisomeZuRecord &r = records.at(n);
        const auto found = before.find({r.種類, r.ObjectID});
        if (found != before.end()) {
            unchanged[size_t(n)] = (*found)->Data == r.Data && (*found)->明細番号 == r.明細番号;
            // What remains in `before` has no counterpart in the drawing and is removed below. For
            // an emptied drawing that is every stored record, the settings included.
            before.erase(found);
        }
        if (!unchanged[size_t(n)])
            changed.append(r);
    }
    if (const QString why = record::Damage(records, unchanged); !why.isEmpty())
        throw VbError(VbErr::BadFileFormat, QStringLiteral("系統 ") + b.KeitouTitle(K) +
                                                QStringLiteral(" のアイソメ図を保存できませんでした。\n") +
                                                why);
    std::vector<std::pair<int32_t, int32_t>> removed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        removed.emplace_back(it.key().first, it.key().second);
    b.UpdateAisomeZu(K, changed, removed);
    host.SetKukanMeisai(K);
    return records;
}

// Writes the whole drawing and returns false, after a message, when it is blocked, refused or
// fails with a VbError. Interactive governs only the progress bar and the status text; the
// messages appear either way.
bool SaveAisomeZu(int16_t K, bool Interactive)
{
    CanvasHost &host = Host();
    clsBukkenData &b = host.Bukken();
    // After a failed load the store holds the drawing shown before; saving it
    // under the system that failed would replace that system's drawing.
    if (State.SaveBlocked) {
        ui::MsgBox(QStringLiteral("系統 ") + b.KeitouTitle(K) +
                       QStringLiteral(" のアイソメ図は読み込めなかったため、保存しませんでした。"),
                   ui::vbOKOnly | ui::vbExclamation);
        return false;
    }

    // Each return from here on has to restore the pointer and, if Interactive, hide the progress
    // bar and clear the status text.
    host.BusyPointer(true);
    if (Interactive) {
        host.StatusMessage(QStringLiteral("データ保存中..."), true);
        // One step for each object and route entry, and one for the write: 10 objects and 4 route
        // entries make 15.
        host.ProgressShow(GetObjectCount() + Keiro.UBound() + 1);
    }
    const QVector<AisomeZuRecord> records = makeRecords(b.AisomeZuDataSize(), [&] {
        if (Interactive)
            host.ProgressStep();
    });

    // What is stored must load back: a drawing that the loader would refuse
    // is not written over the stored one.
    if (const QString why = record::Damage(records); !why.isEmpty()) {
        if (Interactive) {
            host.ProgressHide();
            host.StatusMessage(QString(), false);
        }
        host.BusyPointer(false);
        ui::MsgBox(QStringLiteral("系統 ") + b.KeitouTitle(K) +
                       QStringLiteral(" のアイソメ図を保存できませんでした。\n") + why +
                       QStringLiteral("\n保存されていたアイソメ図は変更されていません。"),
                   ui::vbOKOnly | ui::vbExclamation);
        return false;
    }

    bool saved = true;
    dao::Database *db = b.Database();
    const bool transaction = db && !db->ReadOnly();
    // Taken before the write, so that a failed save can put the project's changed mark back as it
    // was.
    const bool changedBefore = b.Changed();
    try {
        if (transaction)
            db->BeginTrans();
        b.WriteAisomeZu(K, records, int32_t(records.size()));
        if (Interactive)
            host.ProgressStep();
        host.SetKukanMeisai(K);
        // Inside the try block, so that a failed commit is handled like a failed write.
        if (transaction)
            db->CommitTrans();
    } catch (const VbError &e) {
        saved = false;
        // A commit the disk refused may have ended the transaction already,
        // undoing its writes: the caches are read again in either case.
        QString notReadBack;
        if (transaction) {
            // The returned text is added to the message below. The changed mark is put back only
            // after the caches have been read again.
            notReadBack = WriteGroup::ReadBackAsStored(b, e);
            b.setChanged(changedBefore);
        }
        if (Interactive) {
            host.ProgressHide();
            host.StatusMessage(QString(), false);
        }
        host.BusyPointer(false);
        ui::MsgBox(QStringLiteral("アイソメ図を保存できませんでした。\r\n") + e.description() + notReadBack,
                   ui::vbOKOnly | ui::vbExclamation);
        return false;
    }

    if (Interactive) {
        host.ProgressHide();
        host.StatusMessage(QString(), false);
    }
    host.BusyPointer(false);
    return saved;
}

} // namespace modCanvas
