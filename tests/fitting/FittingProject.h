// A project for the fitting dialog's tests: a copy of the small test master
// with classes 6..19 and a few fitting types of its own added (their labels
// carry the markers under test), opened as the program's document with the
// label helpers and the calculation connected to it.
#pragma once

#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "common/TestSupport.h"
#include "fitting/MainWindowLink.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/LabelProject.h"
#include "platform/ScopedHook.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "project/clsBukkenData.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace fittingtest {

// A fitting type: number, class and the labels of the cells that have one.
struct TypeDef
{
    int32_t No;
    QString name;
    int32_t cls;
    std::map<int, QString> labels; // cell 4b + l → label
    QString kigou = {};            // government-standard calculation symbol
    int32_t katachiIn = 0;
    int32_t katachiOut = 0;
};

// The types the tests add after the master's six.
inline const std::vector<TypeDef> &testTypes()
{
    static const std::vector<TypeDef> types = {
        // A round duct that passes its air volume and diameter on.
        {7,
         QStringLiteral("丸ダクト"),
         1,
         {{0, QStringLiteral("Q-+")}, {1, QStringLiteral("D-+")}, {4, QStringLiteral("管")}},
         {},
         1,
         1},
        // A device with a resistance of its own and the system's unit resistance.
        {8,
         QStringLiteral("抵抗器"),
         3,
         {{0, QStringLiteral("Q-+")}, {1, QStringLiteral("抵")}, {2, QStringLiteral("機")}}},
        // A branch: inlet from the previous row, branch volume, derived outlet.
        {9,
         QStringLiteral("分岐"),
         6,
         {{0, QStringLiteral("Q1-")},
          {1, QStringLiteral("Q3")},
          {2, QStringLiteral("Q2*+")},
          {3, QStringLiteral("D-+")}},
         {},
         1,
         1},
        // Defaults and copies: a default diameter and an outlet copying it.
        {10,
         QStringLiteral("径違い"),
         1,
         {{0, QStringLiteral("Q-+")}, {1, QStringLiteral("D1-#250")}, {2, QStringLiteral("D2+$1")}},
         {},
         1,
         1},
        // A fitting that takes air volume and velocity over from the previous row.
        {11, QStringLiteral("継手"), 6, {{0, QStringLiteral("Q*-")}, {1, QStringLiteral("D+")}}},
        // A bend: its radius and angle go into the remark.
        {12,
         QStringLiteral("曲り"),
         2,
         {{0, QStringLiteral("Q-+")},
          {1, QStringLiteral("D-+")},
          {2, QStringLiteral("R")},
          {3, QStringLiteral("θ")}},
         {},
         1,
         1},
        // A derived item with "=": the sum of the other air volumes.
        {13,
         QStringLiteral("合流"),
         6,
         {{0, QStringLiteral("Q1")},
          {1, QStringLiteral("Q3")},
          {2, QStringLiteral("Q2*=+")},
          {3, QStringLiteral("D-+")}}},
        // A rectangular duct in the lower-left block.
        {14,
         QStringLiteral("角ダクト"),
         1,
         {{0, QStringLiteral("Q-+")},
          {1, QStringLiteral("W-+")},
          {2, QStringLiteral("H-+")},
          {4, QStringLiteral("管")}},
         {},
         0,
         0},
        // A contraction (class 8): the inlet size gives the velocity unless
        // the project takes it on the outlet side.
        {15,
         QStringLiteral("縮小"),
         8,
         {{0, QStringLiteral("Q-+")}, {1, QStringLiteral("D1-")}, {2, QStringLiteral("D2+")}}},
        // The same inputs in class 12, whose velocity uses the passed-on air
        // volume and size, and in an ordinary class.
        {16,
         QStringLiteral("分岐12"),
         12,
         {{0, QStringLiteral("Q1-")},
          {1, QStringLiteral("D1-")},
          {2, QStringLiteral("Q2+")},
          {3, QStringLiteral("D2+")}}},
        {17,
         QStringLiteral("分岐6"),
         6,
         {{0, QStringLiteral("Q1-")},
          {1, QStringLiteral("D1-")},
          {2, QStringLiteral("Q2+")},
          {3, QStringLiteral("D2+")}}},
        // A class without a velocity.
        {18, QStringLiteral("吹出口"), 19, {{0, QStringLiteral("Q-+")}, {1, QStringLiteral("D-+")}}},
        // A bend with vanes: the vane count applies only with an angle.
        {19,
         QStringLiteral("ベーン付き曲り"),
         2,
         {{0, QStringLiteral("Q-+")},
          {1, QStringLiteral("D-+")},
          {2, QStringLiteral("θ")},
          {3, QStringLiteral("N")}}},
    };
    return types;
}

// Adds classes 6..19 and the test types to the database at path.
inline void addTestCatalogue(const QString &path)
{
    auto db = dao::Database::Open(path, true, false);
    {
        auto rs = db->OpenTable(QStringLiteral("分類２"));
        for (int32_t id = 6; id <= 19; ++id) {
            rs->AddNew();
            rs->setValue(QStringLiteral("Bunrui_ID2"), id);
            rs->setValue(QStringLiteral("Meisyou"), QStringLiteral("分類%1").arg(id));
            rs->setValue(QStringLiteral("アイソメ図専用フラグ"), false);
            rs->setValue(QStringLiteral("ダクト材質指定フラグ"), false);
            rs->Update();
        }
    }
    auto rs = db->OpenTable(QStringLiteral("局部抵抗"));
    for (const TypeDef &t : testTypes()) {
        rs->AddNew();
        rs->setValue(QStringLiteral("RecNum"), t.No);
        rs->setValue(QStringLiteral("HyoujiJun"), t.No);
        rs->setValue(QStringLiteral("Meisyou"), t.name);
        rs->setValue(QStringLiteral("Bunrui_ID1"), 1);
        rs->setValue(QStringLiteral("Bunrui_ID2"), t.cls);
        for (const auto &[cell, label] : t.labels)
            rs->setValue(QStringLiteral("NyuuryokuKoumoku_%1%2").arg(cell / 4).arg(cell % 4 + 1), label);
        rs->setValue(QStringLiteral("KeisanKigou_Kensetusyou"), t.kigou);
        rs->setValue(QStringLiteral("Katachi_In"), t.katachiIn);
        rs->setValue(QStringLiteral("Katachi_Out"), t.katachiOut);
        rs->setValue(QStringLiteral("ZubanFileName"),
                     QStringLiteral("Z%1.bmp").arg(t.No, 3, 10, QLatin1Char('0')));
        rs->Update();
    }
    rs->Close();
    db->Close();
}

// A main window that is shown and whose calls are counted by name.
class FakeMainWindow : public fitting::MainWindowLink
{
public:
    bool visible = true;
    int32_t offeredType = 0;
    QStringList calls;

    void BubunKoushin(int32_t K, int32_t M) override
    {
        calls << QStringLiteral("BubunKoushin(%1,%2)").arg(K).arg(M);
    }
    void KeitouMeisai_SetLock(int32_t K, int32_t M) override
    {
        calls << QStringLiteral("KeitouMeisai_SetLock(%1,%2)").arg(K).arg(M);
    }
    void Hyouji_Kukan(int32_t M) override { calls << QStringLiteral("Hyouji_Kukan(%1)").arg(M); }
    void Kukan_Hikitugi(int32_t K, int32_t M) override
    {
        calls << QStringLiteral("Kukan_Hikitugi(%1,%2)").arg(K).arg(M);
    }
    void Hyouji_Meisai_TeikouKei() override { calls << QStringLiteral("Hyouji_Meisai_TeikouKei"); }
    void ZentaiKoushin() override { calls << QStringLiteral("ZentaiKoushin"); }
    int32_t 新規明細に対する種類番号選定処理(int32_t K, int32_t M) override { return offeredType; }
    bool Visible() override { return visible; }
};

// The open test project as the program's document, with one system and the
// fitting dialog (hidden) on it.
class FittingTest : public ::testing::Test
{
protected:
    std::unique_ptr<clsBukkenData> b;
    clsBukkenData *B = nullptr;
    modPublic::LabelProjectOf<clsBukkenData> labels{gBukkenData};
    // The dialog runs without a main window unless a test installs one.
    fitting::MainWindowLink noWindow;
    std::optional<modPublic::ScopedLabelProject> labelsInstalled;
    std::optional<zel::ScopedHook<void(clsBukkenData &, int32_t, int32_t)>> calculation;
    std::optional<fitting::ScopedMainWindowLink> noWindowInstalled;

    void SetUp() override
    {
        const QString path =
            testsupport::makeTempFolder(QStringLiteral("fitting")) + QStringLiteral("work.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_TEST_MASTER_DATABASE), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        addTestCatalogue(path);
        b = std::make_unique<clsBukkenData>();
        b->OpenDatabase(path);
        b->RebuildCaches();
        B = b.get();
        gBukkenData = B;
        // The label helpers, the calculation and the link stand for this
        // test alone: what was installed before comes back at its end.
        labelsInstalled.emplace(&labels);
        calculation.emplace(clsBukkenData::Keisan_Meisai, nullptr);
        modKeisan::InstallKeisan();
        noWindowInstalled.emplace(&noWindow);
        B->setKeitouMei(1, QStringLiteral("系統1"));
        B->setAturyokuTaniBangou(0); // Pa
        B->setKancyouTaniBangou(1);  // mm
    }

    void TearDown() override
    {
        frmKyokubuTeikouSettei::unload();
        noWindowInstalled.reset();
        modKeisan::CloseKeisuuHyou();
        labelsInstalled.reset();
        gBukkenData = nullptr;
        calculation.reset();
    }

    frmKyokubuTeikouSettei &dialog() { return frmKyokubuTeikouSettei::instance(); }

    // Loads row (K, M) with type No into the hidden dialog, types the texts
    // into the cells and commits.
    void commit(int32_t K, int32_t M, int32_t No, const std::map<int, QString> &entries = {})
    {
        frmKyokubuTeikouSettei &d = dialog();
        d.SetMeisai(K, M, No, true, QString());
        for (const auto &[cell, text] : entries)
            d.txtNyuuryokuchi[size_t(cell)]->setText(text);
        d.Kakutei();
    }

    // The text of entry box i without its alignment blanks.
    QString shown(int i) { return dialog().txtNyuuryokuchi[size_t(i)]->text().trimmed(); }

    double input(int32_t K, int32_t M, int cell)
    {
        return B->KyokubuTeikouNyuuryokuchi(K, M, cell / 4, cell % 4);
    }
};

} // namespace fittingtest
