// A project for the dialog tests: a working copy of the shipped master
// opened as the program's open document, with the calculation and the label
// helpers connected, and a copy of the master as the master database that
// master updates write to. Rows are made with plausible sizes so that the
// calculation gives non-zero results.
#pragma once

#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "common/TestSupport.h"
#include "fitting/MainWindowLink.h"
#include "foundation/LabelProject.h"
#include "foundation/modPublic.h"
#include "platform/ui/ScriptGuard.h"
#include "project/clsBukkenData.h"
#include "projectfile/InstallDocumentServices.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace dialogstest {

// The straight round duct of the shipped master.
inline constexpr int32_t kDuctType = 2;

class DialogProject : public ::testing::Test
{
protected:
    std::unique_ptr<clsBukkenData> b;
    QString projectPath;
    QString masterPath;

    void SetUp() override
    {
        const QString folder = testsupport::makeTempFolder(QStringLiteral("dialogs"));
        projectPath = folder + QStringLiteral("work.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), projectPath));
        QFile(projectPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QString masterFolder = testsupport::makeTempFolder(QStringLiteral("master"));
        masterPath = masterFolder + QStringLiteral("ZelMaster.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), masterPath));
        QFile(masterPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        modPublic::MasterFolder = masterFolder;
        modPublic::IniFilePath = folder + QStringLiteral("Zel.ini");
        projectfile::InstallDocumentServices();
        open(false);
        modPublic::setLabelProject(&m_labels);
        modKeisan::InstallKeisan();
        fitting::setMainWindowLink(&m_noWindow);
    }

    void TearDown() override
    {
        modKeisan::CloseKeisuuHyou();
        modPublic::setLabelProject(nullptr);
        clsBukkenData::Keisan_Meisai.install(nullptr);
        fitting::setMainWindowLink(nullptr);
        gBukkenData = nullptr;
    }

    // (Re)opens the working copy as the open document.
    void open(bool readOnly)
    {
        gBukkenData = nullptr;
        b = std::make_unique<clsBukkenData>();
        b->OpenDatabase(projectPath, readOnly);
        b->RebuildCaches();
        b->setChanged(false);
        gBukkenData = b.get();
    }

    // System K named name with a duct row at each position, all of material
    // zaishitu.
    void makeSystem(int32_t K, const QString &name, std::initializer_list<int32_t> rows, int32_t zaishitu = 1)
    {
        b->EnsureKeitou(K);
        b->setKeitouMei(K, name);
        for (int32_t M : rows)
            makeRow(K, M, zaishitu);
    }

    void makeRow(int32_t K, int32_t M, int32_t zaishitu)
    {
        b->EnsureMeisai(K, M, QString(), QString());
        b->setKyokubuTeikouBangou(K, M, kDuctType);
        b->setFuuryou(K, M, 3600);
        b->setDakutoSunpou_Cyokkei(K, M, 300);
        b->setKancyou(K, M, 10000);
        b->setFuusoku(K, M, 14.15);
        b->setDakutoZaishituBangou(K, M, zaishitu);
        b->setDakutoZaishituMeisyou(K, M, b->ZaishituMeisyou(zaishitu));
    }

    static ui::script::FailureHandler failOnUnexpected()
    {
        return [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
    }

private:
    modPublic::LabelProjectOf<clsBukkenData> m_labels{gBukkenData};
    fitting::MainWindowLink m_noWindow; // the dialogs without a main window
};

} // namespace dialogstest
