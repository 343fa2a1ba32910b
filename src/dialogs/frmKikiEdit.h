// The user kind names dialog: grid row n names user kind 200 + n. Nothing
// is written while it is open; 閉じる stores the names in grid order and
// renumbers the detail rows whose kind moved, キャンセル discards
// everything. Kinds that detail rows use cannot be cut, deleted as rows or
// pasted over. The storing lives in KikiTouroku.h.
#pragma once

#include "dialogs/KikiTouroku.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QPushButton;
class clsEditSpread;

namespace spread {
class Spread;
}
namespace dialogs {
class EditCommands;
}

class frmKikiEdit : public QDialog
{
public:
    explicit frmKikiEdit(QWidget *owner = nullptr);
    ~frmKikiEdit() override;

    // The system whose rows the main window redisplays when they were
    // renumbered; 0 for none. Set by the opener.
    int32_t SaibyougaKeitouBangou = 0;

    dialogs::EditCommands *edit = nullptr;
    spread::Spread *ssKikiSeiatuSonshitu = nullptr;
    clsEditSpread *clsesKikiSeiatuSonshitu = nullptr;
    QPushButton *cmdMasterUpdate = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdCancel = nullptr;

    void UpdateCommandStates();
    bool CheckKikiNotInUse(int32_t first, int32_t last, const QString &action);
    void DeleteBlankRows();
    void cmdMasterUpdate_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void runCommand(int command);
    void grid_EditMode(int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade);
    void commitCell(int32_t Row);
    void commitEditingCell();
    void readNames();
    bool selectedRows(int32_t &first, int32_t &last) const;

    KikiTouroku::Kinds m_kinds;
    QString mHenkouMaeText;
    bool mKakuteiFlg = true;
    bool m_closed = false;
};
