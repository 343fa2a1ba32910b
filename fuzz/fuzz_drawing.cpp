// Fuzz target of the stored drawing records. An input is a system's records
// as text, one a line: kind, object id and row number as decimal numbers and
// the Data text, separated by ":" ("5:1:301:00014.0000…"; the Data text is
// UTF-8 here and is counted in code page 932 bytes by the check).
//
// Every input runs through the check that the loader makes before it touches
// the store. Records that the check accepts are then read into objects as
// the loader reads them, written back as the saver writes them, and checked
// again: reading accepted records must never raise an error (the check let a
// value through that the reading cannot hold), what the saver writes back
// must pass the check, and reading it again must give the same objects.
// Anything else (a crash, a sanitizer report, an exception, a hang) is a
// finding.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_Record.h"
#include "platform/VbError.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace modCanvas;

void initOnce()
{
    static bool done = [] {
        static int argc = 1;
        static char name[] = "fuzz_drawing";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        ResetCanvasState();
        SetPaperLayout();
        return true;
    }();
    (void)done;
}

bool number(const QByteArray &text, int16_t &value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        return false;
    value = int16_t(v);
    return true;
}

QVector<AisomeZuRecord> parse(const QByteArray &input)
{
    QVector<AisomeZuRecord> records;
    for (const QByteArray &line : input.split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() < 4)
            continue;
        AisomeZuRecord r;
        if (!number(parts[0], r.種類) || !number(parts[1], r.ObjectID) || !number(parts[2], r.明細番号))
            continue;
        const qsizetype at = parts[0].size() + parts[1].size() + parts[2].size() + 3;
        r.Data = QString::fromUtf8(line.mid(at));
        records.append(r);
    }
    return records;
}

// One object or route entry read from its record and written back.
template <class T>
AisomeZuRecord roundTrip(const AisomeZuRecord &r, T object, int32_t size, T *read = nullptr)
{
    record::decode(record::DataReader(r.Data), object);
    if (read)
        *read = object;
    AisomeZuRecord back = r;
    back.Data = record::encode(object, size);
    return back;
}

template <class T>
bool sameAfterTwoReads(const AisomeZuRecord &r, int32_t size)
{
    T first{}, second{};
    const AisomeZuRecord back = roundTrip(r, T{}, size, &first);
    roundTrip(back, T{}, size, &second);
    return first == second;
}

AisomeZuRecord writeBack(const AisomeZuRecord &r, int32_t size, bool &stable)
{
    switch (r.種類) {
    case Syurui::Kuuchouki: stable = sameAfterTwoReads<ObjKuuchouki>(r, size); return roundTrip(r, ObjKuuchouki{}, size);
    case Syurui::Chamber: stable = sameAfterTwoReads<ObjChamber>(r, size); return roundTrip(r, ObjChamber{}, size);
    case Syurui::Suikomiguchi:
    case Syurui::Fukidashiguchi:
        stable = sameAfterTwoReads<ObjTerminal>(r, size);
        return roundTrip(r, ObjTerminal{}, size);
    case Syurui::Duct: stable = sameAfterTwoReads<ObjDuct>(r, size); return roundTrip(r, ObjDuct{}, size);
    case Syurui::Flange:
    case Syurui::Syouryaku:
        stable = sameAfterTwoReads<ObjEndMark>(r, size);
        return roundTrip(r, ObjEndMark{}, size);
    case Syurui::Magari: stable = sameAfterTwoReads<ObjMagari>(r, size); return roundTrip(r, ObjMagari{}, size);
    case Syurui::Bunki: stable = sameAfterTwoReads<ObjBunki>(r, size); return roundTrip(r, ObjBunki{}, size);
    case Syurui::KyokubuTeikou:
        stable = sameAfterTwoReads<ObjKyokubuTeikou>(r, size);
        return roundTrip(r, ObjKyokubuTeikou{}, size);
    case Syurui::Sunpou: stable = sameAfterTwoReads<ObjSunpou>(r, size); return roundTrip(r, ObjSunpou{}, size);
    case Syurui::KukanKigou:
        stable = sameAfterTwoReads<ObjKukanKigou>(r, size);
        return roundTrip(r, ObjKukanKigou{}, size);
    case Syurui::Kousa: stable = sameAfterTwoReads<ObjKousa>(r, size); return roundTrip(r, ObjKousa{}, size);
    case Syurui::IppanSen: stable = sameAfterTwoReads<ObjIppanSen>(r, size); return roundTrip(r, ObjIppanSen{}, size);
    case Syurui::Text: stable = sameAfterTwoReads<ObjText>(r, size); return roundTrip(r, ObjText{}, size);
    case Syurui::Keiro: stable = sameAfterTwoReads<KeiroItem>(r, size); return roundTrip(r, KeiroItem{}, size);
    default: stable = true; return r; // a setting is stored as it is
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    initOnce();
    const QVector<AisomeZuRecord> records =
        parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    try {
        if (!record::Damage(records).isEmpty())
            return 0;
        // The width of the project's Data column.
        constexpr int32_t DataSize = 255;
        QVector<AisomeZuRecord> back;
        back.reserve(records.size());
        for (const AisomeZuRecord &r : records) {
            bool stable = false;
            back.append(writeBack(r, DataSize, stable));
            if (!stable)
                std::abort(); // reading what was written back gave other values
        }
        if (!record::Damage(back).isEmpty())
            std::abort(); // the saver wrote what the loader refuses
    } catch (...) {
        std::abort(); // accepted records that cannot be read
    }
    return 0;
}
