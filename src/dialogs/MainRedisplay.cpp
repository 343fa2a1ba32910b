#include "dialogs/MainRedisplay.h"

#include "fitting/MainWindowLink.h"
#include "fitting/modPublic_Saikeisan.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "platform/spread/Spread.h"
#include "platform/ui/ProgressBar.h"

#include <QApplication>

namespace dialogs {

SekkeiJouken::SystemCommit RowCalculatorCommit()
{
    return [](int32_t K, ui::Progress *progress) {
        int32_t M = 0;
        modPublic::SaikeisanMeisai(K, progress, M);
    };
}

void ShowUnitsAndConditions(bool lengthUnitChanged)
{
    fitting::MainWindowLink &main = fitting::mainWindow();
    if (QWidget *form = main.Form())
        form->repaint();
    main.Hyouji_TaniMidasi(false);
    main.Hyouji_KeitouJouken(main.cmbKeitouListIndex() + 1);
    if (lengthUnitChanged)
        main.ZentaiKoushin();
}

void RedrawMainGrid()
{
    fitting::MainWindowLink &main = fitting::mainWindow();
    spread::Spread *grid = main.ssKeitouMeisai();
    if (!grid)
        return;
    grid->setReDraw(false);
    const int32_t top = grid->TopRow();
    const int32_t active = grid->ActiveRow();
    main.ZentaiKoushin();
    grid->setTopRow(top);
    if (clsEditSpread *edit = main.clsesKeitouMeisai())
        edit->SetActiveCell(5, active);
    grid->setReDraw(true);
}

bool RecalculateAllWithProgress(const std::function<bool(ui::Progress *)> &recalculate)
{
    fitting::MainWindowLink &main = fitting::mainWindow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui::ProgressBar *bar = main.prgMain();
    const auto status = [&](const QString &text, bool withBar) {
        if (main.stsbarMain())
            modPublic::StatusMessage(text, main.Form(), main.stsbarMain(), withBar ? bar : nullptr);
    };
    status(QStringLiteral("すべての系統を再計算中です..."), true);
    if (bar)
        bar->setVisible(true);
    bool done = false;
    try {
        done = recalculate(bar);
    } catch (...) {
        if (bar)
            bar->setVisible(false);
        status(QString(), false);
        QApplication::restoreOverrideCursor();
        throw;
    }
    if (bar) {
        bar->setValue(bar->Max());
        bar->setVisible(false);
    }
    status(main.cmbKeitouText() + QStringLiteral(" を再描画中です..."), false);
    RedrawMainGrid();
    status(QString(), false);
    QApplication::restoreOverrideCursor();
    return done;
}

} // namespace dialogs
