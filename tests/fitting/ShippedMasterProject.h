// A project for the fitting tests: a copy of the shipped master (its type
// table holds every fitting type, the chamber and box types among them),
// opened as the program's open document with the calculation and the label
// helpers connected to it, and the figures the build draws as the figure
// folder.
#pragma once

#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "common/TestSupport.h"
#include "fitting/MainWindowLink.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/LabelProject.h"
#include "foundation/modPublic.h"
#include "platform/ScopedHook.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "project/clsBukkenData.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>
#include <ostream>

namespace fittingtest {

class ShippedMasterProject : public ::testing::Test
{
protected:
    std::unique_ptr<clsBukkenData> b;

    void SetUp() override
    {
        const QString path =
            testsupport::makeTempFolder(QStringLiteral("fitting")) + QStringLiteral("work.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        {
            const std::unique_ptr<dao::Database> db = dao::Database::Open(path, true, false);
            editMaster(*db);
        }
        b = std::make_unique<clsBukkenData>();
        b->OpenDatabase(path);
        b->RebuildCaches();
        b->setChanged(false);
        gBukkenData = b.get();
        // The label helpers, the calculation and the link stand for this
        // test alone: what was installed before comes back at its end.
        m_labelsInstalled.emplace(&m_labels);
        m_calculation.emplace(clsBukkenData::Keisan_Meisai, nullptr);
        modKeisan::InstallKeisan();
        m_link.emplace(&m_noWindow);
        modPublic::Picture1Folder = QString::fromUtf8(ZEL_FIGURE_FOLDER);
    }

    void TearDown() override
    {
        frmKyokubuTeikouSettei::unload();
        m_link.reset();
        modKeisan::CloseKeisuuHyou();
        m_calculation.reset();
        m_labelsInstalled.reset();
        gBukkenData = nullptr;
    }

    // Changes the copy of the master before it is opened as the project.
    virtual void editMaster(dao::Database &) {}

    // Every type of the master, in the order of its lists.
    std::vector<int32_t> shippedTypes()
    {
        std::vector<int32_t> types;
        for (int32_t i = 1; i <= b->KyokubuTeikouSuu(); ++i) {
            int32_t No = 0;
            b->SyuruiMeisyouBySubKey(i, No);
            types.push_back(No);
        }
        return types;
    }

    // Rows of system 1 (named "系統") at the given positions.
    void makeRows(std::initializer_list<int32_t> rows)
    {
        b->EnsureKeitou(1);
        b->setKeitouMei(1, QStringLiteral("系統"));
        for (int32_t M : rows)
            b->EnsureMeisai(1, M, QString(), QString());
    }

private:
    modPublic::LabelProjectOf<clsBukkenData> m_labels{gBukkenData};
    // The dialogs run without a main window.
    fitting::MainWindowLink m_noWindow;
    std::optional<modPublic::ScopedLabelProject> m_labelsInstalled;
    std::optional<zel::ScopedHook<void(clsBukkenData &, int32_t, int32_t)>> m_calculation;
    std::optional<fitting::ScopedMainWindowLink> m_link;
};

} // namespace fittingtest
