// The column widths the dialogs with a grid keep in the registry file, when
// the stored width is one no column of the screen can have.
#include "dialogs/DialogProject.h"

#include "dialogs/frmKeitou.h"
#include "dialogs/frmKikiEdit.h"
#include "foundation/clsRegistry.h"
#include "foundation/modStartup.h"
#include "platform/spread/Spread.h"

#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>

#include <functional>
#include <memory>

using dialogstest::DialogProject;

namespace {

class StoredColumnWidths : public DialogProject
{
};

struct GridDialog
{
    const char *name;
    const char *windowName;
    std::function<std::unique_ptr<QDialog>()> open;
    std::function<spread::Spread *(QDialog *)> grid;
};

// Without this, a damaged stored width (2147483647 or 16777215 twips) was
// cut to the width of the screen: the column filled the whole grid, the
// other columns' headings were out of sight, and closing stored the cut
// width (12000 twips at 800 pixels) as if the user had made it. The column
// keeps the width it has without a stored one, every heading is in sight,
// and that width is what closing stores.
TEST_F(StoredColumnWidths, ADamagedWidthLeavesTheColumnAtItsOwnWidthAndIsNotStoredBack)
{
    const GridDialog dialogs[] = {
        {"系統の登録", "frmKeitou", [] { return std::unique_ptr<QDialog>(new frmKeitou()); },
         [](QDialog *d) { return static_cast<frmKeitou *>(d)->ssKeitou; }},
        {"ユーザー種類名の登録", "frmKikiEdit", [] { return std::unique_ptr<QDialog>(new frmKikiEdit()); },
         [](QDialog *d) { return static_cast<frmKikiEdit *>(d)->ssKikiSeiatuSonshitu; }},
    };
    makeSystem(1, QStringLiteral("A"), {1});
    clsRegistry &registry = modStartup::EnsureAppRegistry();
    for (const GridDialog &d : dialogs) {
        SCOPED_TRACE(d.name);
        QObject named;
        named.setObjectName(QString::fromUtf8(d.windowName));
        std::unique_ptr<QDialog> form = d.open();
        const QString value = d.grid(form.get())->objectName();
        // The widths go back to what they were, so that no later test of
        // the process finds the widths this one stored.
        const QString before = registry.GetFormSetting(&named, value, {}, true, {});
        const auto restore = qScopeGuard([&] { registry.SaveFormSetting(&named, value, before, true, {}); });
        form.reset();
        registry.SaveFormSetting(&named, value, QString(), true, {});
        form = d.open();
        const int32_t own = d.grid(form.get())->ColWidth(1);
        form.reset();

        for (const char *damaged : {"2147483647", "16777215"}) {
            SCOPED_TRACE(damaged);
            registry.SaveFormSetting(&named, value, QString::fromLatin1(damaged) + QStringLiteral(",1"), true,
                                     {});
            form = d.open();
            form->show();
            QApplication::processEvents();
            spread::Spread *grid = d.grid(form.get());
            EXPECT_EQ(grid->ColWidth(1), own);
            const auto *view = grid->findChild<QTableView *>();
            ASSERT_NE(view, nullptr);
            const QHeaderView *header = view->horizontalHeader();
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                EXPECT_LT(header->sectionViewportPosition(section), view->viewport()->width())
                    << "the heading of column " << section + 1 << " is out of sight";
            }
            form->close();
            form.reset();
            const QString stored = registry.GetFormSetting(&named, value, {}, true, {});
            EXPECT_EQ(stored.section(QLatin1Char(','), 0, 0).toStdString(),
                      QString::number(own).toStdString());
        }
    }
}

} // namespace
