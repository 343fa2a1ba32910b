#include "fitting/modPublic_Saikeisan.h"

#include "calc/KeisanProject.h"
#include "calc/RowCommit.h"
#include "calc/modKeisan.h"
#include "fitting/MainWindowLink.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "platform/ToldError.h"
#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/spread/Spread.h"
#include "platform/ui/ProgressBar.h"
#include "project/clsBukkenData.h"

#include <QApplication>
#include <QCursor>

#include <optional>

namespace modPublic {

namespace {

// The window that shows the progress: the main window while it is visible,
// otherwise the isometric editor.
struct ProgressPlace
{
    QWidget *form = nullptr;
    ui::StatusBar *statusBar = nullptr;
    ui::ProgressBar *progressBar = nullptr;
};

ProgressPlace progressPlace()
{
    fitting::MainWindowLink &main = fitting::mainWindow();
    if (main.Visible())
        return {main.Form(), main.stsbarMain(), main.prgMain()};
    return {main.CanvasForm(), main.StBarMain(), main.prgCanvasMain()};
}

void showStatus(const ProgressPlace &place, const QString &text, bool withProgress)
{
    if (place.statusBar)
        StatusMessage(text, place.form, place.statusBar, withProgress ? place.progressBar : nullptr);
}

} // namespace

bool SaikeisanMeisai(int32_t K, ui::Progress *progress, int32_t &M)
{
    clsBukkenData &B = *gBukkenData;
    // Each row is committed again from what it stores, as the fitting
    // dialog would show it when loaded, without the dialog.
    bool committed = false;
    for (M = 1; M <= clsBukkenData::MaxMeisai; ++M) {
        if (!B.MeisaiUmu(K, M))
            continue;
        if (progress)
            progress->step();
        if (B.KyokubuTeikouBangou(K, M) == 0)
            continue;
        RowCommit::Commit(B, K, M, RowCommit::StoredInput(B, K, M));
        committed = true;
    }
    M = 0;
    return committed;
}

void SaikeisanKeitou(int32_t K, ui::Progress *progress, int32_t &M, bool totalsAlways)
{
    clsBukkenData &B = *gBukkenData;
    clsBukkenData::HeldRowWrites held(B);
    B.ReadRowsOf(K);
    if (SaikeisanMeisai(K, progress, M) || totalsAlways)
        modKeisan::Keisan_TeikouKei(K);
    held.store();
}

SaikeisanPass::SaikeisanPass(clsBukkenData &B) : m_group(B) {}

void Saikeisan(bool Redraw, int32_t KeitouNum)
{
    clsBukkenData &B = *gBukkenData;
    fitting::MainWindowLink &main = fitting::mainWindow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ProgressPlace place = progressPlace();

    const int32_t first = KeitouNum == 0 ? 1 : KeitouNum;
    const int32_t last = KeitouNum == 0 ? B.KeitouSuu() : KeitouNum;
    showStatus(place, QStringLiteral("物件データを再計算中です..."), true);
    int32_t total = 1;
    for (int32_t K = first; K <= last; ++K)
        total += B.MeisaiSuu(K);
    ui::ProgressBar *bar = place.progressBar;
    if (bar) {
        bar->setMin(0);
        bar->setMax(total);
        bar->setValue(0);
        bar->setVisible(true);
    }

    // Inside another transaction (a change stored all or nothing) the store
    // that ends it tells the error.
    const bool insideAnother = B.Database() && B.Database()->InTransaction();
    int32_t K = 0;
    int32_t M = 0;
    try {
        SaikeisanPass pass(B);
        // The bar moves by what it can show, not by every row.
        std::optional<ui::CoarseProgress> steps;
        if (bar)
            steps.emplace(*bar);
        for (K = first; K <= last; ++K) {
            if (B.MeisaiSuu(K) <= 0)
                continue;
            SaikeisanKeitou(K, steps ? &*steps : nullptr, M, false);
        }
        K = 0;
        pass.Commit();
    } catch (const VbError &e) {
        // Leave nothing of the recalculation on screen.
        if (bar)
            bar->setVisible(false);
        showStatus(place, QString(), false);
        QApplication::restoreOverrideCursor();
        if (dynamic_cast<const ui::ToldError *>(&e))
            throw;
        // The error names the row that failed (or says that the results
        // could not be stored), and is told only once the transaction it
        // happened in is over: a box shown inside it would run a modal loop
        // in which other writes could join the transaction. This run's own
        // is over here; a transaction around the run is ended by its store,
        // which rolls the change back and tells the error with what became
        // of it.
        const QString told =
            K == 0 ? QStringLiteral("再計算の結果の保存中にエラーが発生しました。\n%1").arg(e.description())
                   : QStringLiteral("系統No.%1 明細行 No.%2 の再計算中にエラーが発生しました。\n%3")
                         .arg(K)
                         .arg(M)
                         .arg(e.description());
        if (insideAnother)
            throw VbError(e.number(), told);
        throw ui::ToldError(e, told);
    }
    if (bar) {
        bar->setValue(bar->Value() + 1);
        bar->setVisible(false);
    }

    showStatus(place,
               QStringLiteral("物件データ(系統No.%1)を再描画中です...").arg(main.cmbKeitouListIndex() + 1),
               false);
    if (Redraw) {
        spread::Spread *grid = main.ssKeitouMeisai();
        if (grid)
            grid->setReDraw(false);
        int32_t topRow = 0;
        int32_t activeRow = 0;
        const bool visible = main.Visible() && grid;
        if (visible) {
            topRow = grid->TopRow();
            activeRow = grid->ActiveRow();
        }
        main.ZentaiKoushin();
        if (visible) {
            grid->setTopRow(topRow);
            if (clsEditSpread *edit = main.clsesKeitouMeisai())
                edit->SetActiveCell(5, activeRow);
        }
        if (grid)
            grid->setReDraw(true);
    }
    showStatus(place, QString(), false);
    QApplication::restoreOverrideCursor();
}

} // namespace modPublic
