// The drawing-model tests: a fresh store for every test, and a host that
// records what the model asks of the layers above it.
#pragma once

#include "drawing/model/modCanvas.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "project/ProjectFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace canvastest {

// The drawing records stored for system K, as the store holds them.
inline QVector<AisomeZuRecord> storedRecords(clsBukkenData &b, int16_t K)
{
    QVector<AisomeZuRecord> records;
    b.ReadAisomeZu(K, records);
    return records;
}

// Records every call into the layers above as a line of text ("Refresh",
// "ChangeMeisaiHaichi", "SetObjectMeisaiSyurui 8 2", …). A test can make a
// call do something by setting its hook.
class RecordingHost : public modCanvas::CanvasHost
{
public:
    clsBukkenData &Bukken() override { return *project; }
    int16_t CurrentKeitou() override { return keitou; }
    void BusyPointer(bool busy) override { log.append(busy ? QStringLiteral("Busy") : QStringLiteral("Idle")); }
    void StatusMessage(const QString &text, bool besideProgress) override
    {
        log.append(QStringLiteral("Status ") + text);
    }
    void ProgressShow(int32_t max) override
    {
        progressMax = max;
        progressValue = 0;
        log.append(QStringLiteral("ProgressShow %1").arg(max));
    }
    void ProgressStep() override { ++progressValue; }
    void ProgressHide() override { log.append(QStringLiteral("ProgressHide")); }
    void RefreshToolButton() override { log.append(QStringLiteral("Refresh")); }
    void InitTool(int16_t k) override { log.append(QStringLiteral("InitTool %1").arg(k)); }
    void ShowCurrentTool() override { log.append(QStringLiteral("Tool %1").arg(modCanvas::CurrentToolType)); }
    void MakeSunpouText(int16_t kind, int16_t id) override
    {
        log.append(QStringLiteral("MakeSunpouText %1 %2").arg(kind).arg(id));
    }
    void ChangeMeisaiHaichi() override
    {
        log.append(QStringLiteral("ChangeMeisaiHaichi"));
        if (onChangeMeisaiHaichi)
            onChangeMeisaiHaichi();
    }
    void CenterDuctSunpou(int16_t index) override { log.append(QStringLiteral("CenterDuctSunpou %1").arg(index)); }
    int16_t DeleteObjectSunpou(int16_t kind, int16_t id) override
    {
        // As the editing code does it: the first label of the object goes.
        for (const modCanvas::ObjSunpou &s : modCanvas::gSunpou)
            if (s.TargetSyurui == kind && s.TargetObjectID == id) {
                const int16_t label = s.ObjectID;
                modCanvas::DeleteObject(modCanvas::Syurui::Sunpou, label);
                return label;
            }
        return 0;
    }
    void ResetChamberMeisai(int16_t index, int16_t oldCount, int16_t newCount) override
    {
        log.append(QStringLiteral("ResetChamberMeisai %1 %2 %3").arg(index).arg(oldCount).arg(newCount));
    }
    void SetObjectMeisaiSyurui(int16_t kind, int16_t index) override
    {
        log.append(QStringLiteral("SetObjectMeisaiSyurui %1 %2").arg(kind).arg(index));
    }
    void SetKukanMeisai(int16_t k) override
    {
        log.append(QStringLiteral("SetKukanMeisai %1").arg(k));
        if (onSetKukanMeisai)
            onSetKukanMeisai();
    }

    // The log lines that start with prefix.
    QStringList calls(const QString &prefix) const
    {
        QStringList out;
        for (const QString &line : log)
            if (line.startsWith(prefix))
                out.append(line);
        return out;
    }

    clsBukkenData *project = nullptr;
    int16_t keitou = 1;
    QStringList log;
    int32_t progressMax = -1;
    int32_t progressValue = 0;
    std::function<void()> onChangeMeisaiHaichi;
    std::function<void()> onSetKukanMeisai;
};

// A fresh store and a recording host on a fresh project with system 1.
class CanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modCanvas::ResetCanvasState();
        modCanvas::SetPaperLayout();
        project = projecttest::newProject();
        project->EnsureKeitou(1);
        project->setChanged(false);
        host.project = project.get();
        modCanvas::SetHost(&host);
    }
    void TearDown() override
    {
        modCanvas::SetHost(nullptr);
        modCanvas::ResetCanvasState();
    }

    std::unique_ptr<clsBukkenData> project;
    RecordingHost host;
};

// A fresh store with the page of a landscape drawing of 75 columns, for the
// tests that need no project.
class LatticeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modCanvas::ResetCanvasState();
        modCanvas::SetPaperLayout();
    }
    void TearDown() override { modCanvas::ResetCanvasState(); }
};

// A scope in which the next message box, whose text holds `text`, is
// answered with `result`; any other box fails the test.
inline std::unique_ptr<ui::ScriptGuard> answering(int32_t result, const QString &text)
{
    auto guard = std::make_unique<ui::ScriptGuard>([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    guard->expect(ui::Answer::msgBox(result, text));
    return guard;
}

// Coordinates of a lattice point.
inline float gx(int16_t column)
{
    return modCanvas::GetGridZahyou(QStringLiteral("X"), column, true);
}
inline float gy(int16_t row)
{
    return modCanvas::GetGridZahyou(QStringLiteral("Y"), row, true);
}

// Appends a duct from lattice point (c1, r1) to (c2, r2) with the id and row
// given, without the adding operation's row allocation.
inline modCanvas::ObjDuct &putDuct(int16_t id, int16_t c1, int16_t r1, int16_t c2, int16_t r2, int16_t row = 0)
{
    modCanvas::ObjDuct &d = modCanvas::gDuct.Append();
    d.ObjectID = id;
    d.X1 = gx(c1);
    d.Y1 = gy(r1);
    d.X2 = gx(c2);
    d.Y2 = gy(r2);
    d.MeisaiBangou = row;
    return d;
}

// A box (air-handling unit or chamber) placed at lattice point (c, r), as the
// placement code puts its corners.
template <class Box>
void placeBox(Box &box, int16_t c, int16_t r)
{
    const int16_t dc[8] = {0, 0, 2, 2, 0, -2, -2, 0};
    const int16_t dr[8] = {0, -4, -2, 2, 4, 2, -2, 0};
    for (int n = 0; n < 8; ++n)
        box.Point[size_t(n)] = {gx(int16_t(c + dc[n])), gy(int16_t(r + dr[n]))};
}

} // namespace canvastest
