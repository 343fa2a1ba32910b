// The windows the benchmarks drive as the user does: the program's main
// window after its own start-up, that window with a working copy of the
// built master as its document, and the design conditions dialog with a
// material inserted above the used ones.
#pragma once

#include "BenchProject.h"
#include "GuiBenchmarkMain.h"
#include "dialogs/EditCommands.h"
#include "dialogs/OptionsDialog.h"
#include "platform/spread/Spread.h"
#include "project/clsBukkenData.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QTabBar>

#include <memory>

// The main window after the program's start-up, shown at a size where the
// detail grid shows a screenful of rows.
inline frmMain *showMainWindow()
{
    startProgram();
    frmMain *window = frmMain::instance();
    window->resize(1200, 800);
    window->show();
    return window;
}

// The main window with a working copy of the built master opened as its
// document; b stays null when the master could not be copied.
struct MainWindowProject
{
    WorkingCopy work{builtMasterPath()};
    frmMain *window = showMainWindow();
    clsBukkenData *b = nullptr;

    MainWindowProject()
    {
        if (work.path.isEmpty())
            return;
        b = window->BukkenData();
        b->OpenDatabase(work.path);
        b->RebuildCaches();
    }
};

// The design conditions dialog, shown on its material tab with a material
// "新" inserted as the first row, so that every row's material moves by one
// when the dialog closes.
inline std::unique_ptr<frmオプション> designConditionsWithAMaterialInsertedFirst(QWidget *owner = nullptr)
{
    auto form = std::make_unique<frmオプション>(owner);
    form->show();
    form->tab設計条件->setCurrentIndex(1);
    spread::Spread *grid = form->ssDakutoZaishitu;
    grid->SetSelection(-1, 1, -1, 1);
    form->edit->menuItem(dialogs::EditCommand::Insert)->trigger();
    grid->SetText(1, 1, QStringLiteral("新"));
    grid->SetText(2, 1, QStringLiteral("新しい材質"));
    grid->SetText(3, 1, QStringLiteral("0.10"));
    return form;
}
