// A project for the dialog tests: the shipped project of the tests, with a
// copy of the master as the master database that master updates write to.
// Rows are made with plausible sizes so that the calculation gives non-zero
// results.
#pragma once

#include "common/ShippedProject.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace dialogstest {

// The straight round duct of the shipped master.
inline constexpr int32_t kDuctType = 2;

class DialogProject : public testsupport::ShippedProject
{
protected:
    QString masterPath;

    void SetUp() override
    {
        setUpProject(QStringLiteral("dialogs"), [this] {
            const QString masterFolder = testsupport::makeTempFolder(QStringLiteral("master"));
            masterPath = masterFolder + QStringLiteral("ZelMaster.mdb");
            ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), masterPath));
            QFile(masterPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            modPublic::MasterFolder = masterFolder;
        });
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
};

} // namespace dialogstest
