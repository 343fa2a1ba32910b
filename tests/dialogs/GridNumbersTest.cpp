// The numeric columns of the dialogs' grids show their widest values whole
// in the installed font.
#include "dialogs/DialogProject.h"

#include "common/ShownWhole.h"
#include "dialogs/KeitouTouroku.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/frmKeitou.h"

#include <QApplication>

using dialogstest::DialogProject;

namespace {

using namespace KeitouTouroku;

// 系統の登録: the temperature's range, the air-handling unit's resistance
// and the computed total, as the row display writes them; one system holds
// the extremes, so the dialog shows them itself.
TEST_F(DialogProject, systemRegistrationShowsItsWidestValuesWhole)
{
    b->EnsureKeitou(1);
    b->setKeitouMei(1, QStringLiteral("A"));
    b->setKazeOndo(1, -99.9);
    b->setKuuchoukiTeikou(1, 9999.9);
    b->setKeitouTeikouKei(1, 999999.99);
    frmKeitou form;
    form.show();
    QApplication::processEvents();
    spread::Spread *grid = form.ssKeitou;
    const RowTexts row = Row(*b, 1);
    ASSERT_EQ(row.KazeOndo.toStdString(), "-99.9");
    ASSERT_EQ(row.TeikouKei.toStdString(), "999999.99");
    for (const auto &[col, text] : {std::pair{KazeOndo, row.KazeOndo}, std::pair{KuuchoukiTeikou, row.KuuchoukiTeikou},
                                    std::pair{TeikouKei, row.TeikouKei}}) {
        EXPECT_EQ(grid->GetText(col, 1).toStdString(), text.toStdString()) << col;
        EXPECT_EQ(grid->ShownText(col, 1).toStdString(), text.toStdString()) << col;
    }
}

// オプション: the material's roughness and the air table's temperature,
// density and viscosity, at the widest values their columns accept.
TEST_F(DialogProject, optionTablesShowTheirWidestValuesWhole)
{
    frmオプション form;
    form.show();
    QApplication::processEvents();
    gridtest::expectShownWhole(form.ssDakutoZaishitu, 1, {{"absolute roughness", 3, QStringLiteral("9.99")}});
    gridtest::expectShownWhole(form.ssKuukiNoMitudoDounendo, 1,
                               {{"temperature", 1, QStringLiteral("-99.9")},
                                {"density", 2, QStringLiteral("9.9999")},
                                {"viscosity", 3, QStringLiteral("9.999")}});
}

} // namespace
