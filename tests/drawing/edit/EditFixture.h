// The editing tests: a fresh drawing store on a fresh project made from the
// shipped master (whose categories hold the types the drawing's objects
// take), the editing code's host installed with the editor's display
// recorded, and the calculation working on the same project.
#pragma once

#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "common/TestSupport.h"
#include "drawing/model/CanvasFixture.h"
#include "drawing/model/DrawingConsistency.h"
#include "drawing/edit/EditCanvasHost.h"
#include "drawing/edit/modEditObject.h"
#include "fitting/MainWindowLink.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"
#include "project/clsBukkenData.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace edittest {

using canvastest::gx;
using canvastest::gy;
using canvastest::placeBox;

// The editing host with the editor's status, progress and tool recorded.
class TestHost : public modEditObject::EditCanvasHost
{
public:
    void StatusMessage(const QString &text, bool) override
    {
        if (!text.isEmpty())
            log.append(QStringLiteral("Status ") + text);
    }
    void ProgressShow(int32_t max) override
    {
        progressMax = max;
        progressValue = 0;
    }
    void ProgressStep() override { ++progressValue; }
    void RefreshToolButton() override { log.append(QStringLiteral("Refresh")); }
    void ShowCurrentTool() override { log.append(QStringLiteral("Tool %1").arg(modCanvas::CurrentToolType)); }
    void MakeSunpouText(int16_t kind, int16_t id) override
    {
        log.append(QStringLiteral("MakeSunpouText %1 %2").arg(kind).arg(id));
    }

    // Logs the objects shown highlighted, as "Highlight kind:id".
    void HighlightSelected() override
    {
        QStringList selected;
        for (int16_t kind = modCanvas::Syurui::First; kind <= modCanvas::Syurui::Last; ++kind)
            modCanvas::ForKind(kind, [&](auto &array) {
                for (const auto &o : array)
                    if (o.Selected)
                        selected << QStringLiteral("%1:%2").arg(kind).arg(o.ObjectID);
            });
        log.append(QStringLiteral("Highlight ") + selected.join(QLatin1Char(' ')));
    }
    void EndHighlight(bool changed) override
    {
        log.append(changed ? QStringLiteral("EndHighlight redraw") : QStringLiteral("EndHighlight restore"));
    }
    void Redraw() override { log.append(QStringLiteral("Redraw")); }
    std::optional<QString> AskText(const QString &text) override
    {
        asked = text;
        return textAnswer;
    }

    QStringList log;
    std::optional<QString> textAnswer;
    QString asked;
    int32_t progressMax = -1;
    int32_t progressValue = 0;
};

class EditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modCanvas::ResetCanvasState();
        modCanvas::SetPaperLayout();
        ASSERT_NO_FATAL_FAILURE(openProject());
        project->EnsureKeitou(1);
        project->setChanged(false);
        host.Project = project.get();
        host.Keitou = 1;
        // The dialogs of the data-edit tool work on the open project, without
        // a main window.
        gBukkenData = project.get();
        fitting::setMainWindowLink(&noWindow);
        modCanvas::SetHost(&host);
        keisan = std::make_unique<modKeisan::KeisanBukkenData>(*project);
        keisanScope.emplace(keisan.get());
        // A row whose type changes is calculated, as in the program.
        modKeisan::InstallKeisan();
    }
    void TearDown() override
    {
        clsBukkenData::Keisan_Meisai.install(nullptr);
        keisanScope.reset();
        gBukkenData = nullptr;
        fitting::setMainWindowLink(nullptr);
        modCanvas::SetHost(nullptr);
        modCanvas::ResetCanvasState();
    }

    // Sets `project`: by default the working database of a copy of the
    // shipped master, opened directly.
    virtual void openProject()
    {
        const QString path = testsupport::makeTempFolder(QStringLiteral("edit")) + QStringLiteral("work.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        project = std::make_unique<clsBukkenData>();
        project->OpenDatabase(path);
        project->RebuildCaches();
    }

    // Fails the test with every fault of the drawing after `step`.
    void consistent(const QString &step) { canvastest::expectConsistent(project.get(), 1, step); }

    std::unique_ptr<clsBukkenData> project;
    fitting::MainWindowLink noWindow;
    TestHost host;
    std::unique_ptr<modKeisan::KeisanBukkenData> keisan;
    std::optional<modKeisan::ProjectScope> keisanScope;
};

// A scope in which every message box must be the one expected.
struct Boxes : ui::ScriptGuard
{
    Boxes() : ui::ScriptGuard([](const QString &m) { ADD_FAILURE() << m.toStdString(); }) {}
    // Expects a warning with this text, answered OK.
    Boxes &warning(const QString &text)
    {
        expect(ui::Answer::msgBox(ui::vbOK, text));
        return *this;
    }
};

// ---- building drawings --------------------------------------------------------------

// Adds a duct from lattice point (c1, r1) to (c2, r2), stored left end first
// (upper end first on one column), with its row typed.
inline int16_t duct(int16_t c1, int16_t r1, int16_t c2, int16_t r2)
{
    if (c2 < c1 || (c2 == c1 && r2 < r1)) {
        std::swap(c1, c2);
        std::swap(r1, r2);
    }
    EXPECT_TRUE(modCanvas::AddObject(modCanvas::Syurui::Duct));
    modCanvas::ObjDuct &d = modCanvas::gDuct.Last();
    d.X1 = gx(c1);
    d.Y1 = gy(r1);
    d.X2 = gx(c2);
    d.Y2 = gy(r2);
    modEditObject::SetObjectMeisaiSyurui(modCanvas::Syurui::Duct, modCanvas::gDuct.UBound());
    return d.ObjectID;
}

// Adds a point object (bend, branch or fitting) at lattice point (c, r).
template <class Obj>
Obj &point(int16_t kind, modCanvas::VbArray<Obj> &array, int16_t c, int16_t r)
{
    EXPECT_TRUE(modCanvas::AddObject(kind));
    Obj &o = array.Last();
    o.GridX = c;
    o.GridY = r;
    o.Left = gx(c) - 7;
    o.Right = gx(c) + 7;
    o.Top = gy(r) - 7;
    o.Bottom = gy(r) + 7;
    return o;
}

inline modCanvas::ObjBunki &branch(int16_t c, int16_t r)
{
    return point(modCanvas::Syurui::Bunki, modCanvas::gBunki, c, r);
}
inline modCanvas::ObjMagari &bend(int16_t c, int16_t r)
{
    return point(modCanvas::Syurui::Magari, modCanvas::gMagari, c, r);
}
inline modCanvas::ObjKyokubuTeikou &fitting(int16_t c, int16_t r, int16_t syurui)
{
    modCanvas::ObjKyokubuTeikou &f = point(modCanvas::Syurui::KyokubuTeikou, modCanvas::gKyokubuTeikou, c, r);
    f.KyokubuTeikouSyurui = syurui;
    return f;
}

inline modCanvas::ObjKuuchouki &unit(int16_t c, int16_t r)
{
    EXPECT_TRUE(modCanvas::AddObject(modCanvas::Syurui::Kuuchouki));
    placeBox(modCanvas::gKuuchouki.Last(), c, r);
    modEditObject::SetObjectMeisaiSyurui(modCanvas::Syurui::Kuuchouki, modCanvas::gKuuchouki.UBound());
    return modCanvas::gKuuchouki.Last();
}

inline modCanvas::ObjChamber &chamber(int16_t c, int16_t r)
{
    EXPECT_TRUE(modCanvas::AddObject(modCanvas::Syurui::Chamber));
    placeBox(modCanvas::gChamber.Last(), c, r);
    return modCanvas::gChamber.Last();
}

// Places an inlet or outlet on a duct end with the placement tool.
inline void inlet(int16_t c, int16_t r)
{
    modEditObject::HaichiSuikomiguchi(gx(c), gy(r), gx(c), gy(r));
}
inline void outlet(int16_t c, int16_t r)
{
    modEditObject::HaichiFukidashiguchi(gx(c), gy(r), gx(c), gy(r));
}

// The category of row M's type in system 1.
inline int32_t categoryOf(clsBukkenData &b, int32_t M)
{
    return b.Bunrui_ID2(b.KyokubuTeikouBangou(1, M));
}

// The first type of a category in the project's table (0: none).
inline int32_t firstTypeOf(clsBukkenData &b, int32_t category)
{
    for (int32_t t = 1; t <= b.KyokubuTeikouSuu(); ++t)
        if (b.Bunrui_ID2(t) == category)
            return t;
    return 0;
}

// "column,row" of the lattice point at drawing coordinates.
inline QString gridAt(float x, float y)
{
    const modCanvas::GridPoint P = modCanvas::ToGridPoint(x, y);
    return QStringLiteral("%1,%2").arg(P.X).arg(P.Y);
}

// Whether any object of any kind is marked Selected.
inline bool anySelected()
{
    bool any = false;
    for (int16_t kind = modCanvas::Syurui::First; kind <= modCanvas::Syurui::Last; ++kind)
        modCanvas::ForKind(kind, [&](auto &array) {
            for (const auto &o : array)
                any = any || o.Selected;
        });
    return any;
}

// The route as "kind:id" items.
inline QString route()
{
    QStringList parts;
    for (const modCanvas::KeiroItem &item : modCanvas::Keiro)
        parts << QStringLiteral("%1:%2").arg(item.ObjectSyurui).arg(item.ObjectID);
    return parts.join(QLatin1Char(' '));
}

// Inlet, duct, branch, duct into the left face of the air-handling unit,
// duct out of its right face, outlet; and a stub hanging from the branch.
inline void drawSystem()
{
    unit(20, 20);         // top vertex (20, 16)
    duct(13, 27, 16, 24); // 1: inlet to branch
    branch(16, 24);       //
    duct(16, 24, 19, 21); // 2: branch to the unit's left face
    duct(21, 21, 24, 24); // 3: the unit's right face to the outlet
    duct(16, 24, 16, 28); // 4: the stub
    inlet(13, 27);
    outlet(24, 24);
}

class SystemDrawing : public EditTest
{
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        drawSystem();
    }
};

} // namespace edittest
