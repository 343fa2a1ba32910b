// The file properties dialog, also the new-project dialog. Mode 1 shows and
// edits the open project's header and four calculation options and, when an
// option changed, redisplays the main window and recalculates every system;
// any other mode collects the name, author, input type and options of a
// project that the main window then creates, and remembers the author and
// the input type as the next proposal. The dialog never creates or closes a
// project itself.
#pragma once

#include "dialogs/SekkeiJouken.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

// Not a Q_OBJECT: the meta-object compiler does not read identifiers beyond
// ASCII, and the dialog declares no signals or slots of its own.
class frmファイルのプロパティ : public QDialog
{
public:
    explicit frmファイルのプロパティ(QWidget *owner = nullptr);
    ~frmファイルのプロパティ() override;

    // 1 properties, anything else (2) new project; fills the dialog.
    void setMode(int32_t m);
    // Closed with its OK button (or the window's close box).
    bool ReturnValue() const { return m_returnValue; }

    QTabBar *tabMain = nullptr;
    QLineEdit *txtTitle = nullptr;
    QLineEdit *txtMaker = nullptr;
    std::array<QRadioButton *, 2> optFuusokuSansyutuHouhou{};
    std::array<QRadioButton *, 2> optAturyokuTani{};
    std::array<QRadioButton *, 2> optKancyouTani{};
    std::array<QRadioButton *, 2> optSyukusyouFuusoku{};
    std::array<QRadioButton *, 2> optEditType{};
    QLabel *lblCreateDate = nullptr;
    QLabel *lblFileVersion = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdCancel = nullptr;

    void Hyouji_Settei();
    void SaveSettei();
    void CheckKeisanJoukenHenkou();
    void cmdClose_Click();

    // For File > New: option (0) of each of the four groups.
    void selectFirstOptions();
    // The index (0, 1) of the selected option of a group.
    static int32_t selected(const std::array<QRadioButton *, 2> &group);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int32_t m_mode = 0;
    bool m_returnValue = false;
    bool m_closing = false;
    int32_t m_fuusokuSansyutuHouhou = 0;
    int32_t m_aturyokuTani = 0;
    int32_t m_kancyouTani = 0;
    int32_t m_syukusyouFuusoku = 0;
};
