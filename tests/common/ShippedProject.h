// A project for the tests of the dialogs and of printing: a working copy of
// the shipped master opened as the program's open document, with the label
// helpers and the calculation connected and no main window (the dialogs and
// the print items run without one). The test's folder, its settings file and
// the copy are its own.
#pragma once

#include "common/TestSupport.h"

#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "fitting/MainWindowLink.h"
#include "foundation/LabelProject.h"
#include "foundation/modPublic.h"
#include "platform/ScopedHook.h"
#include "platform/ui/ScriptGuard.h"
#include "project/clsBukkenData.h"
#include "projectfile/InstallDocumentServices.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace testsupport {

class ShippedProject : public ::testing::Test
{
protected:
    std::unique_ptr<clsBukkenData> b;
    QString folder;      // the test's own folder, ending in "/"
    QString projectPath; // the working copy in it

    // Copies the master into a folder of the test (named after `name`) with
    // the settings file beside it; `beforeOpen` may change the copy before it
    // is opened as the document.
    void setUpProject(const QString &name, const std::function<void()> &beforeOpen = {})
    {
        folder = makeTempFolder(name);
        projectPath = folder + QStringLiteral("work.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), projectPath));
        QFile(projectPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        modPublic::IniFilePath = folder + QStringLiteral("Zel.ini");
        if (beforeOpen)
            beforeOpen();
        projectfile::InstallDocumentServices();
        open(false);
        // The label helpers, the calculation and the link stand for this test
        // alone: what was installed before comes back at its end.
        m_labelsInstalled.emplace(&m_labels);
        m_calculation.emplace(clsBukkenData::Keisan_Meisai, nullptr);
        modKeisan::InstallKeisan();
        m_link.emplace(&m_noWindow);
    }

    void TearDown() override
    {
        modKeisan::CloseKeisuuHyou();
        m_link.reset();
        m_calculation.reset();
        m_labelsInstalled.reset();
        gBukkenData = nullptr;
    }

    // (Re)opens the working copy as the open document, unmodified.
    void open(bool readOnly)
    {
        gBukkenData = nullptr;
        b = std::make_unique<clsBukkenData>();
        b->OpenDatabase(projectPath, readOnly);
        b->RebuildCaches();
        b->setChanged(false);
        gBukkenData = b.get();
    }

    static ui::script::FailureHandler failOnUnexpected()
    {
        return [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
    }

private:
    modPublic::LabelProjectOf<clsBukkenData> m_labels{gBukkenData};
    fitting::MainWindowLink m_noWindow;
    std::optional<modPublic::ScopedLabelProject> m_labelsInstalled;
    std::optional<zel::ScopedHook<void(clsBukkenData &, int32_t, int32_t)>> m_calculation;
    std::optional<fitting::ScopedMainWindowLink> m_link;
};

} // namespace testsupport
