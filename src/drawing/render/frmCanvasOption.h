// The drawing option dialog: the paper orientation and the number of grid
// columns, the nine drawing colours, the drawing font and whether section
// letters are drawn in a circle. 閉じる (or the close box) applies them to the
// drawing and writes the defaults of the next run to the settings file;
// キャンセル discards them. The editor then re-lays its view and redraws.
#pragma once

#include "platform/ui/CommonDialogs.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmCanvasOption : public QDialog
{
    Q_OBJECT

public:
    // The dialog is loaded for each opening and unloaded when it closes.
    static frmCanvasOption *instance();
    static void unload();
    ~frmCanvasOption() override;

    // ---- controls ----
    std::array<QRadioButton *, 2> optLayout{};
    std::array<QLabel *, 5> lblTitle{};
    std::array<QLabel *, 2> lblGrid{};
    QLineEdit *txtGrid = nullptr;
    std::array<QPushButton *, 9> cmdColor{};
    std::array<QLabel *, 9> lblColor{};
    QLabel *lblFont = nullptr;
    QPushButton *cmdFontSelect = nullptr;
    QCheckBox *chkKigouStrMode = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdCancel = nullptr;

    // ---- event procedures ----
    void optLayout_Click(int index);
    void txtGrid_GotFocus();
    // The grid-count box takes digits up to the largest count of the paper.
    void attachGridKeys();
    // Brings the grid count the box holds into the paper's range, without a
    // message, and shows it right-aligned.
    void txtGrid_LostFocus();
    void cmdColor_Click(int index);
    void lblColor_DblClick(int index);
    void cmdFontSelect_Click();
    void cmdClose_Click();
    void cmdCancel_Click();
    // Writes the font, the grid count and the colours to the settings file;
    // false when the file could not take them (none was written).
    bool SaveSettings();

    // The colour a swatch shows (&H00BBGGRR) and the sample's font.
    int32_t SwatchColor(int index) const { return m_colors[size_t(index)]; }
    const ui::FontChoice &SampleFont() const { return m_font; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit frmCanvasOption(QWidget *parent = nullptr);
    void showLimits();
    void showGridCount(int value);
    void paintSwatch(int index);
    void showFont();
    // Applies the settings and writes them; false when they were not written.
    bool apply();

    int m_min = 0;
    int m_max = 0;
    // The count the box last showed, inside the range.
    int m_gridCount = 0;
    std::array<int32_t, 9> m_colors{};
    ui::FontChoice m_font;
    bool m_closing = false;
};
