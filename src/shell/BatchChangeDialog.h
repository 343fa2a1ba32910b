// The batch change of the selected system: air volume, duct sizes and duct
// material of every row in a range of detail rows, written into the rows'
// input items and recalculated through the row calculator.
//
// The change follows the fitting templates: inside the range every item of a
// named quantity changes, at the first row only its outlet side ("+" or
// unmarked items) and at the last row only its inlet side ("-" or unmarked
// items). Choice-list items (";") hold the index of their chosen entry, never
// a quantity, and are left alone.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsBukkenData;

namespace ui {
class Progress;
}

// Not a Q_OBJECT: the meta-object compiler does not read identifiers beyond
// ASCII, and the dialog declares no signals or slots of its own.
class frm風量_サイズ_ダクト材質の一括変更 : public QDialog
{
public:
    // The change to apply: each quantity -1 when it is not given; the
    // material by its number, -1 when none is chosen.
    struct Henkou
    {
        double Q = -1;
        double W = -1;
        double H = -1;
        double D = -1;
        int32_t ZaishituNo = -1;
    };

    // Commits row M of system K through the row calculator with type No.
    using RowCommit = std::function<void(int32_t K, int32_t M, int32_t No, bool ZenBunruiFlg)>;

    // Writes the change into the existing rows First..Last of system K (in
    // either order) and commits each of them with commitRow; the progress
    // runs from 0 to the number of positions. The system's totals are left
    // to the caller.
    static void HenkouMeisai(clsBukkenData &b, int32_t K, int32_t First, int32_t Last, const Henkou &h,
                             const RowCommit &commitRow, ui::Progress *progress);

    // The default instance: created (loaded) on first use, destroyed by unload().
    static frm風量_サイズ_ダクト材質の一括変更 *instance();
    static bool isLoaded();
    // Validates the value boxes (unless the dialog was cancelled) and saves
    // the placement, then destroys the dialog without applying anything.
    static void unload();

    // The dialog's controls, named as the window names them.
    std::array<QLabel *, 2> lbl範囲{};
    QLabel *lbl明細行No = nullptr;
    std::array<QLineEdit *, 2> txt明細行No{};
    QGroupBox *fram変更内容 = nullptr;
    QLabel *lbl風量 = nullptr;
    QLineEdit *txt風量 = nullptr;
    QLabel *lbl矩形ダクト = nullptr;
    QLabel *lbl円形ダクト = nullptr;
    std::array<QLineEdit *, 3> txtサイズ{};
    QLabel *lblダクト材質 = nullptr;
    QComboBox *cmbダクト材質 = nullptr;
    QLabel *lbl注意 = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The system the dialog works on (the selector's position plus 1 at load).
    int32_t KeitouNum() const { return m_K; }

    void cmdClose_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    explicit frm風量_サイズ_ダクト材質の一括変更(QWidget *parent = nullptr);
    ~frm風量_サイズ_ダクト材質の一括変更() override;

    void Form_Load();
    void UpdateCloseButton();
    void SetDuctMaterialList();
    void IkkatuHenkou();

    // Entry boxes: focus in and out, keys.
    void valueBoxGotFocus(QLineEdit *box);
    bool valueBoxLostFocus(QLineEdit *box);
    void rowBoxGotFocus(QLineEdit *box);
    bool rowBoxLostFocus(QLineEdit *box);
    bool materialKeyPress(QKeyEvent *event);
    // Validates the four value boxes as on losing the focus.
    void validateValueBoxes();
    // Validates the two row boxes as on losing the focus, up to the first
    // one refused (false).
    bool validateRowBoxes();
    bool isRowBox(const QObject *object) const;
    // The change as the boxes and the list give it.
    Henkou henkouFromControls() const;

    int32_t m_K = 0;
    QString m_focusText[6]; // text at focus-in: rows 0, 1, air volume, sizes 0..2
    int indexOfBox(const QObject *box) const;
    bool m_validating = false;
    // Hidden by キャンセル (or Escape) since it was last shown.
    bool m_cancelled = false;

    static inline frm風量_サイズ_ダクト材質の一括変更 *s_instance = nullptr;
};
