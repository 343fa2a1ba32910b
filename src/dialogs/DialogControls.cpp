/*
 * Builds the option pairs and the button row that dialogs place in their layouts, and loads or
 * saves the column widths of a grid. OptionGroup and UnitsGroup both get their buttons from
 * OptionPair, which hands them back through the caller's array, so index 0 and 1 follow the order
 * of the captions. The widgets belong to their Qt parents and the caller keeps plain pointers.
 */
#include "dialogs/DialogControls.h"

#include "foundation/clsINIFile.h"
#include "foundation/clsRegistry.h"
#include "foundation/modStartup.h"
#include "platform/spread/Spread.h"
#include "platform/ui/Application.h"
#include "platform/ui/ButtonKeys.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace dialogs {

void RestoreColumnWidths(QDialog *dialog, spread::Spread *grid)
{
    // The grid's object name is passed along with the dialog, here and in SavePlacement, so the
    // grid must be named before either call and keep the same name between them.
    modStartup::EnsureAppRegistry().LoadColumnWidths(dialog, grid->objectName(), grid, QString());
}

void SavePlacement(QDialog *dialog, const spread::Spread *grid)
{
    clsINIFile().SaveWindowPosition(dialog);
    modStartup::EnsureAppRegistry().SaveColumnWidths(dialog, grid->objectName(), grid, QString());
}

QWidget *OptionPair(QWidget *parent, const QString &name, std::array<QRadioButton *, 2> &pair,
                    const QString &first, const QString &second, Qt::Orientation orientation)
{
    // Radio buttons with the same parent exclude one another in Qt. Without a holder for each
    // pair, the two pairs of UnitsGroup would act as one group of four.
    auto *holder = new QWidget(parent);
    auto *layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                  holder);
    layout->setContentsMargins(0, 0, 0, 0);
    pair[0] = new QRadioButton(first, holder);
    pair[1] = new QRadioButton(second, holder);
    for (int i = 0; i < 2; ++i) {
        // With the name optKancyouTani the buttons become optKancyouTani(0) and optKancyouTani(1).
        pair[size_t(i)]->setObjectName(name + QStringLiteral("(%1)").arg(i));
        layout->addWidget(pair[size_t(i)]);
    }
    return holder;
}

QGroupBox *OptionGroup(QWidget *parent, const QString &title, const QString &name,
                       std::array<QRadioButton *, 2> &pair, const QString &first, const QString &second,
                       Qt::Orientation orientation)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(OptionPair(box, name, pair, first, second, orientation));
    return box;
}

QGroupBox *UnitsGroup(QWidget *parent, std::array<QRadioButton *, 2> &optAturyokuTani,
                      std::array<QRadioButton *, 2> &optKancyouTani)
{
    auto *units = new QGroupBox(QStringLiteral("単位"), parent);
    auto *layout = new QGridLayout(units);
    layout->addWidget(new QLabel(QStringLiteral("圧力:"), units), 0, 0);
    layout->addWidget(OptionPair(units, QStringLiteral("optAturyokuTani"), optAturyokuTani, QStringLiteral("Pa"),
                                 QStringLiteral("mmH2O"), Qt::Horizontal),
                      0, 1);
    layout->addWidget(new QLabel(QStringLiteral("管長:"), units), 1, 0);
    layout->addWidget(OptionPair(units, QStringLiteral("optKancyouTani"), optKancyouTani, QStringLiteral("ｍ"),
                                 QStringLiteral("ｍｍ"), Qt::Horizontal),
                      1, 1);
    return units;
}

QBoxLayout *MasterButtonRow(QDialog *dialog, QPushButton *&cmdMasterUpdate, QPushButton *&cmdClose,
                            QPushButton *&cmdCancel)
{
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed
    // elsewhere in the dialog could then click one of them.
    const auto button = [dialog](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, dialog);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    cmdMasterUpdate = button(QStringLiteral("マスターデータを更新..."), QStringLiteral("cmdMasterUpdate"));
    cmdClose = button(QStringLiteral("閉じる"), QStringLiteral("cmdClose"));
    cmdCancel = button(QStringLiteral("キャンセル"), QStringLiteral("cmdCancel"));
    // The row has no parent yet, so the caller has to add it to a layout, which then owns it. The
    // buttons are already children of the dialog.
    auto *row = new QHBoxLayout;
    row->addWidget(cmdMasterUpdate);
    row->addStretch();
    row->addWidget(cmdClose);
    row->addWidget(cmdCancel);
    // close() sends a close event, so a closeEvent override of the dialog runs; reject() below
    // ends the dialog without one.
    QObject::connect(cmdClose, &QPushButton::clicked, dialog, ui::guarded([dialog] { dialog->close(); }));
    QObject::connect(cmdCancel, &QPushButton::clicked, dialog, ui::guarded([dialog] { dialog->reject(); }));
    ui::EnterPressesFocusedButton(dialog);
    return row;
}

} // namespace dialogs
