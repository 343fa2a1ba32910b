// The design conditions dialog: input limits, velocity method, units,
// contraction velocity and box methods on the first tab; the duct materials
// and the air properties in grids on the second and third. Closing with
// 閉じる stores everything into the open project and recalculates every
// system; マスターデータを更新... stores it as the defaults of new projects.
// What the dialog does with its content lives in SekkeiJouken.h; the window
// shows and edits it.
#pragma once

#include "dialogs/SekkeiJouken.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class clsEditSpread;

namespace spread {
class Spread;
}
namespace dialogs {
class EditCommands;
}

// Not a Q_OBJECT: the meta-object compiler does not read identifiers beyond
// ASCII, and the dialog declares no signals or slots of its own.
class frmオプション : public QDialog
{
public:
    explicit frmオプション(QWidget *owner = nullptr);
    ~frmオプション() override;

    dialogs::EditCommands *edit = nullptr;
    QTabBar *tab設計条件 = nullptr;
    QStackedWidget *pages = nullptr;
    QWidget *framNyuuryokuSettei = nullptr;
    QWidget *framDakutoZaishitu = nullptr;
    QWidget *framKuukiNoMitudoDounendo = nullptr;
    QLineEdit *txtAsupekutoHi = nullptr;
    QLineEdit *txtFuusokuKyoyouHani = nullptr;
    std::array<QRadioButton *, 2> optFuusokuSansyutuHouhou{};
    std::array<QRadioButton *, 2> optAturyokuTani{};
    std::array<QRadioButton *, 2> optKancyouTani{};
    std::array<QRadioButton *, 2> optSyukusyouFuusoku{};
    std::array<QComboBox *, 2> cmbBoxCalcProcess{};
    spread::Spread *ssDakutoZaishitu = nullptr;
    spread::Spread *ssKuukiNoMitudoDounendo = nullptr;
    QPushButton *cmdMasterUpdate = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The grid editing objects of the two grids, and the one of the visible
    // tab (null on the first tab).
    clsEditSpread *clsesDakutoZaishitu = nullptr;
    clsEditSpread *clsesKuukiNoMitudoDounendo = nullptr;
    clsEditSpread *clses設計条件 = nullptr;

    void Hyouji_Settei();
    void SetMenuEnabled();
    bool CheckZaishituNotInUse(int32_t Row1, int32_t Row2, const QString &action);
    bool DeleteRows(bool NoCheckFlg);
    void CommitCellEdit();
    bool CheckNyuuryokuSetteiHenkou();
    bool CheckTableData();
    void cmdMasterUpdate_Click();

    // The content as the logic takes it.
    SekkeiJouken::NyuuryokuSettei nyuuryokuSettei() const;
    SekkeiJouken::Tables tables() const;
    void showTables(const SekkeiJouken::Tables &t);

    bool changed() const { return m_changed; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void createControls();
    void setupGrid(spread::Spread *grid, clsEditSpread *&edit, SekkeiJouken::Table table);
    // Shows the page of tab index unless it is the shown one; the focus
    // moves to the page's first control unless the tab strip has it.
    void showTab(int index);
    void runCommand(int command);
    bool isZaishitu() const;
    SekkeiJouken::Table currentTable() const;
    void grid_EditMode(int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade);
    void editEnd(int32_t Col, int32_t Row);
    void textBox_GotFocus(QLineEdit *box);
    void textBox_LostFocus(QLineEdit *box);
    bool closing();
    void markChanged();

    SekkeiJouken::ShiyouMap m_shiyou;
    SekkeiJouken::OpeningCodes m_opening;
    bool m_changed = false;
    bool m_cancelled = false;
    bool m_kuukiChanged = false;
    bool m_closed = false;
    int m_shownTab = -1;
    QString m_henkouMaeText;
    QString m_asupekutoBefore;
    QString m_fuusokuBefore;
};
