// The material dialog of the isometric editor: the duct material of one row
// chosen from the project's duct materials; the choice is applied when the
// dialog closes, by its button or its close box.
#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

class frmCanvasZaishituDlg : public QDialog
{
    Q_OBJECT
public:
    explicit frmCanvasZaishituDlg(QWidget *parent = nullptr);

    int16_t KeitouNum = 0;
    int16_t MeisaiNum = 0;

    QLabel *lblObjectSyurui = nullptr;
    QComboBox *cmbZaishiitu = nullptr;
    QPushButton *cmdClose = nullptr;

    // Fills the list for KeitouNum and MeisaiNum, the row's material chosen.
    void SetZaishituList();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    int16_t m_orgZaishituIndex = -1;
    bool m_applied = false;
};
