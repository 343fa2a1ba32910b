// The system registration dialog: one grid row per system of the open
// project (name, method, air temperature, air-handling-unit resistance,
// total). Every accepted cell is written to the project at once; inserting,
// deleting, cutting, copying and pasting whole rows move whole systems with
// their detail rows and drawing. Closing removes blank rows and asks about
// systems that lack a value. The cell rules live in KeitouTouroku.h.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QMenuBar;
class clsEditSpread;

namespace spread {
class Spread;
}
namespace dialogs {
class EditCommands;
}

class frmKeitou : public QDialog
{
public:
    explicit frmKeitou(QWidget *owner = nullptr);
    ~frmKeitou() override;

    QMenuBar *menuBar = nullptr;
    dialogs::EditCommands *edit = nullptr;
    spread::Spread *ssKeitou = nullptr;
    clsEditSpread *clsesKeitou = nullptr;

    // Shows row K, or with K = 0 every system (rows after the last empty).
    void Hyouji_Keitou(int32_t K);
    void UpdateCommandStates();
    // Edit commands, as the menus, the pop-up menu and the toolbar run them.
    void Cut();
    void Copy();
    void RowCopy();
    void Paste();
    void Insert();
    void DeleteRows();
    void CellEdit();
    // The closing rules; false keeps the dialog open.
    bool CloseCheck();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void runCommand(int command);
    void grid_EditMode(int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade);
    void commitCell(int32_t Col, int32_t Row);
    void commitEditingCell();
    void storeCommand(const QString &what, const std::function<void()> &command);
    void deleteSystems(int32_t first, int32_t last);
    void DeleteBlankRows();

    QString mHenkouMaeText;
};
