// The dimension-display dialog: which parts of the dimension labels
// (number, name, size, length, air volume) show on which of the two lines,
// per component class, for the open project and, on request, as the master
// database's default for new projects.
//
// The caller loads it, centres and places it, shows it modally, reads
// ReturnValue and unloads it; after a true ReturnValue it rebuilds the label
// texts and redraws.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class clsBukkenData;

namespace spread {
class Spread;
}

class frmCanvasDuctSizeDspOption : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClassCount = 14;
    static constexpr int FlagCount = 10;

    static frmCanvasDuctSizeDspOption *instance();
    // Saves the placement and destroys the default instance.
    static void unload();
    ~frmCanvasDuctSizeDspOption() override;

    // True from loading on; false after キャンセル.
    bool ReturnValue = true;

    // ---- controls ----
    QTreeWidget *lvwList = nullptr;
    spread::Spread *ssDspItem = nullptr;
    QGroupBox *framImage = nullptr;
    QLabel *picImage = nullptr;
    QPushButton *cmdMasterUpdate = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdCancel = nullptr;

    // ---- event procedures ----
    void lvwList_ItemClick();
    void ssDspItem_ButtonClicked();
    void cmdClose_Click();
    void cmdCancel_Click();
    void cmdMasterUpdate_Click();

    // The class whose flags the grid shows (0: none) and the flags being
    // edited, for the caller's tests.
    int CurrentClass() const { return mCurBuzai; }
    bool EditedFlag(int buzai, int ordinal) const { return mHyoujiSettei[buzai][ordinal]; }
    // The two preview lines last drawn.
    const QString &PreviewLine(int line) const { return m_preview[line == 1 ? 0 : 1]; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit frmCanvasDuctSizeDspOption(QWidget *parent = nullptr);

    void SetBuzaiList();
    int GetSelectedBuzai() const;
    void LoadHyoujiSettei();
    void DispHyoujiSettei(int buzai);
    void GetHyoujiSettei(int buzai);
    void SaveHyoujiSettei();
    void UpdateMasterData();
    void DispImage();
    void writeFlags(clsBukkenData &project) const;

    std::array<std::array<bool, FlagCount + 1>, ClassCount + 1> mHyoujiSettei{};
    int mCurBuzai = 0;
    std::array<QString, 2> m_preview;
};
