// Controls the dialogs of the design conditions build alike.
#pragma once

#include <QString>
#include <Qt>

#include <array>

class QBoxLayout;
class QDialog;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;
namespace spread {
class Spread;
}

namespace dialogs {

// The grid dialogs' column widths, which the user may change, are kept in the
// registry under the dialog's name; the window's placement in the settings
// file. Restore the widths once the grid is set up; store both on closing.
void RestoreColumnWidths(QDialog *dialog, spread::Spread *grid);
void SavePlacement(QDialog *dialog, const spread::Spread *grid);

// Two option buttons in a widget of their own, so that they form one group,
// named name(0) and name(1), side by side or one below the other.
QWidget *OptionPair(QWidget *parent, const QString &name, std::array<QRadioButton *, 2> &pair,
                    const QString &first, const QString &second, Qt::Orientation orientation);

// The same pair in a titled frame.
QGroupBox *OptionGroup(QWidget *parent, const QString &title, const QString &name,
                       std::array<QRadioButton *, 2> &pair, const QString &first, const QString &second,
                       Qt::Orientation orientation);

// The frame "単位": the pressure unit (Pa, mmH2O) and the length unit (ｍ,
// ｍｍ), each a pair after its label.
QGroupBox *UnitsGroup(QWidget *parent, std::array<QRadioButton *, 2> &optAturyokuTani,
                      std::array<QRadioButton *, 2> &optKancyouTani);

// The button row of the dialogs that edit the master's defaults:
// "マスターデータを更新..." on the left, "閉じる" and "キャンセル" on the right,
// none of them a default button (Enter belongs to the grids), but Enter on
// a focused one presses it. 閉じる closes
// the dialog and キャンセル rejects it; the caller connects the master update.
QBoxLayout *MasterButtonRow(QDialog *dialog, QPushButton *&cmdMasterUpdate, QPushButton *&cmdClose,
                            QPushButton *&cmdCancel);

} // namespace dialogs
