// The chamber and box dialog of the drawing editor.
//
// A chamber, or a box on a bend or a branch, owns three detail rows of its
// system. The dialog edits them together: air volumes, the sizes of the
// inlet, of the body and of the outlet(s), the body length, the lining and
// the calculation method. On 閉じる it writes the rows' fitting types, names
// and inputs (ChamberCellMap says where each value lives) and recalculates
// every typed row through the hidden fitting dialog. It is opened modally by
// the drawing editor and never used hidden.
//
// The caller sets the public variables, calls SetChamberData, shows the
// dialog modally and, when ReturnValue is true, takes back BoxCalcProcessID
// and InnerChamberThicknessID; then it unloads the dialog.
#pragma once

#include "fitting/frmCanvasChamberDataEdit_Cells.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class frmCanvasChamberDataEdit : public QDialog
{
    Q_OBJECT

public:
    // The default instance, created on first use.
    static frmCanvasChamberDataEdit *instance();
    // Saves the placement and destroys the default instance (nothing when
    // none exists).
    static void unload();
    static bool loaded();

    ~frmCanvasChamberDataEdit() override;

    // ---- set by the caller before SetChamberData, read back afterwards ----
    int16_t KeitouNum = 0;
    int16_t MeisaiNum1 = 0;
    int16_t MeisaiNum2 = 0;
    int16_t MeisaiNum3 = 0;
    bool Box2DirectionFlg = false;
    int16_t BoxCalcProcessID = 0;        // changed by the dialog
    int16_t InnerChamberThicknessID = 0; // changed by the dialog
    bool ReturnValue = false;            // true after 閉じる, false after キャンセル
    // Whether the system's drawing has a route: the rows are then
    // recalculated with their stored types before they are shown.
    bool KeiroUmu = false;

    // Fills the dialog from the variables above and the rows; does not show it.
    void SetChamberData();
    // Writes the rows' types, names and inputs and recalculates the typed
    // rows. The system's totals are the caller's.
    void KakuteiChamber();
    // Enables 閉じる when every shown air volume and size is above 0 (the
    // body's sizes of the row methods above twice the lining).
    void UpdateCloseButton();
    // KakuteiChamber, ReturnValue := true, hide. Calculation errors reach
    // the caller; nothing is hidden then.
    void cmdClose_Click();
    // ReturnValue := false, hide; nothing is written.
    void cmdCancel_Click();

    // The lining thickness in mm, 25 × InnerChamberThicknessID.
    int16_t InnerChamberThickness() const { return m_innerChamberThickness; }

    // ---- controls ----
    QWidget *pctKyokubuTeikouSettei = nullptr;
    std::array<QLabel *, 16> lblNyuuryokuKoumoku{};
    std::array<QLineEdit *, 16> txtNyuuryokuchi{};
    std::array<QComboBox *, 16> cmbNyuuryokuchi{};
    QLabel *imgZu = nullptr;
    QLabel *lblKyokubuTeikouZubanFileName = nullptr;
    QGroupBox *framChamberType = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdCancel = nullptr;

    // ---- event procedures of the cells ----
    void txtNyuuryokuchi_GotFocus(int16_t Index);
    // False when the text was out of range: the previous text is back.
    bool txtNyuuryokuchi_LostFocus(int16_t Index);
    void txtNyuuryokuchi_Change(int16_t Index);
    // Up, Down and Enter; true when the key is handled here.
    bool txtNyuuryokuchi_KeyDown(int16_t Index, int Key);
    void cmbNyuuryokuchi_Click(int16_t Index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit frmCanvasChamberDataEdit(QWidget *parent = nullptr);

    ChamberCellMap cellMap() const;
    int16_t rowOf(int16_t row) const;
    // The number in a box's text, digit grouping removed.
    double boxValue(int16_t Index) const;
    void showQ2();
    void moveFocusInColumn(int16_t Index, int step);
    // 閉じる, by its button or the close box, after checkTypedBox.
    void clickClose();
    // The entry box that has the focus is checked as on leaving it; false
    // when its text was refused.
    bool checkTypedBox();

    int16_t m_innerChamberThickness = 0;
    int16_t LoadBoxCalcProcessID = 0;
    bool LoadingFlg = false;
    std::array<QString, 16> MaeText;
};
