// The fitting dialog "局部抵抗の設定": a modal window that edits the fitting
// type and inputs of one detail row, and at the same time the row calculator
// of the whole program.
//
// Row calculator: SetMeisai loads a row into the dialog's controls,
// ReturnValue tells whether its inputs are complete, Kakutei writes the
// controls back into the row and calculates it. None of this needs the window
// to be shown: the controls keep their state while the dialog is hidden, and
// whether a cell is "shown" is the dialog's own state (cellShown …), not the
// widgets' visibility on screen. The window shows and edits that same state,
// so there is one implementation of the row logic.
//
// The files: frmKyokubuTeikouSettei.cpp (the window, its buttons and row
// moves), _Lists.cpp (category and type lists, type number, close button),
// _Layout.cpp (the 16 input cells: layout, values, derived cells, cell
// events), _Kakutei.cpp (SetMeisai and Kakutei), _Input.cpp (validation of
// typed input, list choices, focus), _DataCheck.cpp (the data check).
#pragma once

#include "calc/RowCommit.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace fitting {
class InputPanel;
}

class frmKyokubuTeikouSettei : public QDialog
{
    Q_OBJECT

public:
    // The one dialog of the process, created hidden on first use.
    static frmKyokubuTeikouSettei &instance();
    // Destroys the dialog (the next instance() creates a new one).
    static void unload();

    explicit frmKyokubuTeikouSettei(QWidget *parent = nullptr);
    ~frmKyokubuTeikouSettei() override;

    // ---- the row calculator --------------------------------------------------
    // Loads row M of system K with type No selected (0: none). ZenBunruiFlg
    // leaves the category free; BunruiList ("10,11,…", "" for none) narrows
    // the category list. The row need not exist.
    void SetMeisai(int32_t KeitouNum, int32_t MeisaiNum, int32_t KyokubuTeikouBangou, bool ZenBunruiFlg,
                   const QString &BunruiList);
    // Commits the dialog's state into the loaded row and calculates the row
    // (not the totals). With no type selected the row is left unchanged.
    void Kakutei();
    // What the controls hold for the loaded row, as the row commit takes it.
    RowCommit::RowInput rowInput() const;
    // After SetMeisai: whether the inputs are complete; after the window
    // closed: true for 閉じる, false for キャンセル.
    bool ReturnValue() const { return m_ReturnValue; }

    int32_t KeitouNum() const { return m_KeitouNum; }
    void setKeitouNum(int32_t value) { m_KeitouNum = value; }
    int32_t MeisaiNum() const { return m_MeisaiNum; }
    void setMeisaiNum(int32_t value) { m_MeisaiNum = value; }

    // ---- lists and the close button ------------------------------------------
    void SetBunruiList(int32_t KyokubuTeikouBangou, const QString &BunruiList);
    void SetSyuruiList();
    void SetUserSyuruiList();
    void UpdateCloseButton();
    // The selected type number, 0 when none.
    int32_t SelectedSyurui() const;

    // ---- the input cells -----------------------------------------------------
    void SetNyuuryokuKoumoku();
    void DrawReadOnlyCell(int32_t b, int32_t l);
    double GetMaeMeisaiValue(const QString &Label);
    double GetKeisanValue(int32_t Index, int32_t KyokubuTeikouBangou, const QString &Label);
    void UpdateKeisanKoumoku();

    // Whether cell i shows its caption, entry box or list (the dialog's
    // state, also while the window is hidden), and whether its entry box is
    // drawn as a read-only box.
    bool captionShown(int i) const { return m_lblShown[size_t(i)]; }
    bool entryShown(int i) const { return m_txtShown[size_t(i)]; }
    bool listShown(int i) const { return m_cmbShown[size_t(i)]; }
    bool readOnlyDrawn(int i) const;
    // Whether the user-kind boxes (txt風量, txt抵抗) are shown instead of the cells.
    bool userBoxesShown() const { return m_userShown; }
    // Shows or hides a cell's caption, entry box and list.
    void showCaption(int i, bool shown);
    void showEntry(int i, bool shown);
    void showList(int i, bool shown);
    // Hides all three parts of cell i.
    void hideCell(int i);
    // Shows cell i's caption from its label: the item name and the unit,
    // the unit ending at byte column 14.
    void showCaptionOf(int i, const QString &label, bool lengthInMm);

    // ---- events of the window --------------------------------------------------
    void cmbBunruiSentaku_Click();
    void cmbMeisyou_Click();
    void txtBangouNyuuryoku_GotFocus();
    void txtBangouNyuuryoku_LostFocus();
    void optSyubetu_Click(int Index);
    void cmdClose_Click();
    void cmdCancel_Click();
    void cmd別の明細に移動_Click(int Index);
    void cmdKikiHensyuu_Click();
    void Form_Activate();
    void txtNyuuryokuchi_GotFocus(int Index);
    void txtNyuuryokuchi_LostFocus(int Index);
    void txtNyuuryokuchi_Change(int Index);
    void txtNyuuryokuchi_Enter(int Index);
    void cmbNyuuryokuchi_Click(int Index);

    // ---- controls --------------------------------------------------------------
    QLabel *lbl明細行No = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 2> optSyubetu{};
    QLabel *lblSyurui = nullptr;
    QLineEdit *txtBangouNyuuryoku = nullptr;
    QLabel *lblBunruiSentaku = nullptr;
    QComboBox *cmbBunruiSentaku = nullptr;
    QToolButton *cmdMaeSentaku = nullptr;
    QToolButton *cmdTugiSentaku = nullptr;
    QLabel *lblMeisyou = nullptr;
    QComboBox *cmbMeisyou = nullptr;
    QToolButton *cmdMaeMeisyou = nullptr;
    QToolButton *cmdTugiMeisyou = nullptr;
    fitting::InputPanel *pctKyokubuTeikouSettei = nullptr;
    QLabel *imgZu = nullptr;
    std::array<QLabel *, 16> lblNyuuryokuKoumoku{};
    std::array<QLineEdit *, 16> txtNyuuryokuchi{};
    std::array<QComboBox *, 16> cmbNyuuryokuchi{};
    QLabel *lbl風量 = nullptr;
    QLineEdit *txt風量 = nullptr;
    QLabel *lbl風量単位 = nullptr;
    QLabel *lbl抵抗 = nullptr;
    QLineEdit *txt抵抗 = nullptr;
    QLabel *lbl抵抗単位 = nullptr;
    QPushButton *cmdKikiHensyuu = nullptr;
    std::array<QPushButton *, 2> cmd別の明細に移動{};
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblMessage = nullptr;
    QLabel *lblKyokubuTeikouZubanFileName = nullptr;

    // ---- input validation (frmKyokubuTeikouSettei_Input.cpp) -------------------
    // Range check of cell i losing the focus; true when the value was refused.
    bool Check_NyuuryokuHani(int32_t Index);
    // Shows and hides the cells after the user chose an item in list i.
    void ApplySentaku(int32_t Index);
    // Puts the focus on the first empty input.
    void SetNyuuryokuFocus();
    // Opens the user-kind names dialog.
    void ShowSyuruiMeiTouroku();
    // Events of the user-kind boxes.
    void txt風量_GotFocus();
    void txt風量_LostFocus();
    void txt抵抗_GotFocus();
    void txt抵抗_LostFocus();

    // ---- Data check ------------------------------------------------------------
    // The data-check mode and the walk over a system's rows
    // (frmKyokubuTeikouSettei_DataCheck.cpp; the checks themselves are
    // DataCheck::Check_… of frmKyokubuTeikouSettei_DataCheck.h).
    bool DataCheckMode() const { return m_DataCheckMode; }
    // Sets the mode with the window's caption and those of 閉じる and キャンセル
    // ("データのチェック", "次を検査", "中止" while it is on).
    void setDataCheckMode(bool value);
    // Rows with a problem shown since the data-check command reset it.
    int32_t DataCheckMeisaiSuu = 0;
    // The walk from the loaded row on: the first row up to 300 with a problem
    // is loaded and shown with its problem in lblMessage (modally when the
    // dialog is hidden); after row 300 the mode ends.
    void DataCheck();
    // Shows a row's fault in the fault label.
    void showProblem(const QString &problem);
    // 閉じる in the data-check mode ("次を検査"): commits the shown row and
    // goes on with the walk; the data-check command calls it while the
    // dialog is hidden to start the walk.
    void cmdClose_Click_DataCheck();

private:
    bool m_DataCheckMode = false;
    // ---- end of Data check -----------------------------------------------------

private:
    QString MaeFuuryouText;
    QString MaeTeikouText;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void createControls();
    void connectEvents();
    // Selects entry index of a list (-1: none) and runs its Click, as a
    // selection by code does.
    void selectBunrui(int index);
    void selectMeisyou(int index);
    // The number shown in entry box i (digit grouping removed), and whether it is empty.
    double entryValue(int i) const;
    bool entryEmpty(int i) const;
    // Whether the row calculator may use the main window (visible, editor closed).
    void saveWindowPosition();
    void moveToRow(int Index);
    void afterCommit();
    // The label of cell i of the selected type, read without the row.
    QString typeLabel(int32_t No, int i) const;
    // The format and range of the numbers a box takes, for its key filter
    // and for text pasted into it; false for a box that takes no number.
    // range: whether the key filter checks the range.
    bool boxNumbers(const QLineEdit *box, QString &format, double &minimum, double &maximum, bool &range) const;
    void setFigure(int32_t No);

    int32_t m_KeitouNum = 0;
    int32_t m_MeisaiNum = 0;
    int32_t SiteiBunruiID = -1;
    bool LoadingFlg = false;
    bool BunruiClickFlg = false;
    bool m_ReturnValue = false;
    std::array<int32_t, 16> KoumokuKubun{};
    std::array<QString, 16> MaeText{};
    int32_t FocusIndex = -1;

    std::array<bool, 16> m_lblShown{};
    std::array<bool, 16> m_txtShown{};
    std::array<bool, 16> m_cmbShown{};
    bool m_userShown = false;
    bool m_closing = false;
    // The project's fitting types in list order, read once per project.
    struct CatalogueEntry
    {
        QString name;
        int32_t No = 0;
        int32_t cls = 0;
        bool drawingOnly = false;
    };
    const std::vector<CatalogueEntry> &catalogue();
    std::vector<CatalogueEntry> m_catalogue;
    const void *m_catalogueOf = nullptr;
    const void *m_catalogueDatabase = nullptr;
    QString m_catalogueFile;
    // What the type list holds ("category/main window shown"), "" when it
    // holds something else.
    QString m_syuruiListKey;
    // True while SetMeisai selects the row's category and type.
    bool m_selectingForLoad = false;
    QString m_figurePath;
};

// The process-wide fitting dialog, set while it exists (instance() creates it).
inline frmKyokubuTeikouSettei *gKyokubuTeikouSettei = nullptr;
