// One check of the whole drawing store, for every test of the drawing: the
// rows the objects own, the row registry, the route's numbering, the section
// marks and the references between objects agree with each other and, when
// a project is given, with the project's row index.
#pragma once

#include "drawing/model/modCanvas.h"
#include "project/clsBukkenData.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace canvastest {

namespace consistency {

using namespace modCanvas;

inline QString name(int16_t kind, int16_t id)
{
    return QStringLiteral("%1:%2").arg(kind).arg(id);
}

// The rows of a route element in the order the route numbers them.
inline std::vector<int16_t> numberedRows(int16_t kind, int16_t index)
{
    std::vector<int16_t> rows;
    auto box = [&](const std::array<int16_t, 3> &slots, int16_t method) {
        for (int16_t j = 0; j <= std::min<int16_t>(method, 2); ++j)
            if (slots[size_t(j)] != -1)
                rows.push_back(slots[size_t(j)]);
    };
    switch (kind) {
    case Syurui::Kuuchouki: rows.push_back(gKuuchouki[index].MeisaiBangou); break;
    case Syurui::Chamber: box(gChamber[index].MeisaiBangou, gChamber[index].BoxCalcProcessID); break;
    case Syurui::Suikomiguchi: rows.push_back(gSuikomiguchi[index].MeisaiBangou); break;
    case Syurui::Fukidashiguchi: rows.push_back(gFukidashiguchi[index].MeisaiBangou); break;
    case Syurui::Duct: rows.push_back(gDuct[index].MeisaiBangou); break;
    case Syurui::Magari:
        if (CarriesBoxRows(gMagari[index]))
            box(gMagari[index].BoxMeisaiBangou, gMagari[index].BoxCalcProcessID);
        else
            rows.push_back(gMagari[index].MeisaiBangou);
        break;
    case Syurui::Bunki:
        if (CarriesBoxRows(gBunki[index]))
            box(gBunki[index].BoxMeisaiBangou, gBunki[index].BoxCalcProcessID);
        else
            rows.push_back(gBunki[index].MeisaiBangou);
        break;
    case Syurui::KyokubuTeikou: rows.push_back(gKyokubuTeikou[index].MeisaiBangou); break;
    default: break;
    }
    return rows;
}

// The lattice point a section mark names on a route element; false for
// elements that take no mark.
inline bool markPoint(int16_t kind, int16_t index, GridPoint &P)
{
    switch (kind) {
    case Syurui::Kuuchouki: P = ToGridPoint(gKuuchouki[index].Point[1].X, gKuuchouki[index].Point[1].Y); return true;
    case Syurui::Chamber: P = ToGridPoint(gChamber[index].Point[1].X, gChamber[index].Point[1].Y); return true;
    case Syurui::Suikomiguchi: P = {gSuikomiguchi[index].GridX, gSuikomiguchi[index].GridY}; return true;
    case Syurui::Fukidashiguchi: P = {gFukidashiguchi[index].GridX, gFukidashiguchi[index].GridY}; return true;
    case Syurui::Magari: P = {gMagari[index].GridX, gMagari[index].GridY}; return true;
    case Syurui::Bunki: P = {gBunki[index].GridX, gBunki[index].GridY}; return true;
    case Syurui::KyokubuTeikou: P = {gKyokubuTeikou[index].GridX, gKyokubuTeikou[index].GridY}; return true;
    default: return false;
    }
}

} // namespace consistency

// What is wrong with the drawing in the store, one line per fault; empty
// when nothing is. With a project, the rows are also checked against the
// row index of system K.
inline QStringList drawingFaults(clsBukkenData *project = nullptr, int16_t K = 0)
{
    using namespace modCanvas;
    using consistency::name;
    QStringList faults;

    // Ids unique within each kind.
    for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
        ForKind(kind, [&](const auto &array) {
            std::set<int16_t> ids;
            for (const auto &o : array)
                if (o.ObjectID < 1 || !ids.insert(o.ObjectID).second)
                    faults << QStringLiteral("object %1 has a bad or repeated id").arg(name(kind, o.ObjectID));
        });

    // Every owned row is owned once; a box's own row is its first box row.
    std::map<int16_t, QString> owner;
    for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
        ForKind(kind, [&](const auto &array) {
            for (int16_t i = 1; i <= array.UBound(); ++i)
                for (int16_t M : ObjectMeisaiBangou(kind, i)) {
                    const QString who = name(kind, array[i].ObjectID);
                    if (!owner.emplace(M, who).second)
                        faults << QStringLiteral("row %1 is owned by %2 and %3").arg(M).arg(owner[M], who);
                }
        });
    for (const ObjMagari &o : gMagari)
        if (CarriesBoxRows(o) && o.MeisaiBangou != o.BoxMeisaiBangou[0])
            faults << QStringLiteral("bend %1 has row %2 but first box row %3")
                          .arg(o.ObjectID)
                          .arg(o.MeisaiBangou)
                          .arg(o.BoxMeisaiBangou[0]);
    for (const ObjBunki &o : gBunki)
        if (CarriesBoxRows(o) && o.MeisaiBangou != o.BoxMeisaiBangou[0])
            faults << QStringLiteral("branch %1 has row %2 but first box row %3")
                          .arg(o.ObjectID)
                          .arg(o.MeisaiBangou)
                          .arg(o.BoxMeisaiBangou[0]);
    for (const ObjDuct &o : gDuct)
        if (o.MeisaiBangou <= 0)
            faults << QStringLiteral("duct %1 has no row").arg(o.ObjectID);

    // The registry holds exactly the owned rows, each once.
    std::set<int16_t> registered;
    for (int16_t M : MeisaiBangouList) {
        if (!registered.insert(M).second)
            faults << QStringLiteral("row %1 is registered twice").arg(M);
        if (!owner.count(M))
            faults << QStringLiteral("row %1 is registered but no object owns it").arg(M);
    }
    for (const auto &[M, who] : owner)
        if (!registered.count(M))
            faults << QStringLiteral("row %1 of %2 is not registered").arg(M).arg(who);

    // References between objects.
    for (const KeiroItem &item : Keiro)
        if (GetObjectIndex(item.ObjectSyurui, item.ObjectID) == 0)
            faults << QStringLiteral("route names the missing object %1").arg(name(item.ObjectSyurui, item.ObjectID));
    for (const ObjSunpou &s : gSunpou)
        if (GetObjectIndex(s.TargetSyurui, s.TargetObjectID) == 0)
            faults << QStringLiteral("label %1 names the missing object %2")
                          .arg(s.ObjectID)
                          .arg(name(s.TargetSyurui, s.TargetObjectID));

    // The route's rows hold 1, 2, … in route order (at most 300); every other
    // owned row is parked.
    std::set<int16_t> numbered;
    int32_t n = 0;
    for (const KeiroItem &item : Keiro) {
        const int16_t index = GetObjectIndex(item.ObjectSyurui, item.ObjectID);
        if (index == 0)
            continue;
        for (int16_t M : consistency::numberedRows(item.ObjectSyurui, index)) {
            ++n;
            if (n > 300)
                break;
            numbered.insert(M);
            if (M != n)
                faults << QStringLiteral("route element %1 holds row %2 where %3 belongs")
                              .arg(name(item.ObjectSyurui, item.ObjectID))
                              .arg(M)
                              .arg(n);
        }
        if (n > 300)
            break;
    }
    for (const auto &[M, who] : owner)
        if (M <= 300 && !numbered.count(M))
            faults << QStringLiteral("row %1 of %2 is visible but not numbered by the route").arg(M).arg(who);

    // Section marks exist only with a route, at its points, each number once.
    std::set<int16_t> markNumbers;
    for (const ObjKukanKigou &mark : gKukanKigou) {
        bool onRoute = false;
        for (const KeiroItem &item : Keiro) {
            const int16_t index = GetObjectIndex(item.ObjectSyurui, item.ObjectID);
            GridPoint P;
            if (index != 0 && consistency::markPoint(item.ObjectSyurui, index, P) && P.X == mark.GridX
                && P.Y == mark.GridY)
                onRoute = true;
        }
        if (!onRoute)
            faults << QStringLiteral("section mark %1 is not on a point of the route").arg(mark.ObjectID);
        if (!markNumbers.insert(mark.KigouBangou).second)
            faults << QStringLiteral("section mark number %1 is used twice").arg(mark.KigouBangou);
    }

    // Every owned row exists in the project, each on its own record.
    if (project) {
        std::map<int32_t, int16_t> records;
        for (const auto &[M, who] : owner) {
            const int32_t R = project->MeisaiRecNum(K, M);
            if (R == 0)
                faults << QStringLiteral("row %1 of %2 has no record").arg(M).arg(who);
            else if (!records.emplace(R, M).second)
                faults << QStringLiteral("rows %1 and %2 share a record").arg(records[R]).arg(M);
        }
    }
    return faults;
}

// Fails the test with every fault of the drawing, naming the step after
// which they were seen.
inline void expectConsistent(clsBukkenData *project, int16_t K, const QString &step = QString())
{
    const QStringList faults = drawingFaults(project, K);
    if (!faults.isEmpty())
        ADD_FAILURE() << "after " << step.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace canvastest
