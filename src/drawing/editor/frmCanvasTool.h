// The tool palette of the isometric editor: a small floating window owned by
// the editor with one button per mouse tool, the data-edit button, the route
// button, the paper and grid labels and the two zoom buttons. Which placement
// buttons are enabled follows the drawing: never a fan beside an
// air-handling unit (or the reverse), a second inlet or a second outlet.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class frmCanvasMain;

class frmCanvasTool : public QDialog
{
    Q_OBJECT
public:
    explicit frmCanvasTool(frmCanvasMain &editor);
    ~frmCanvasTool() override;

    // Buttons of the tools 1..25 (index = tool number; 0 unused) and the
    // data-edit button (tool 26).
    std::array<QToolButton *, 26> ToolbarTool{};
    // The group of those buttons, enabled as a whole (each button keeps
    // its own state inside it).
    QWidget *ToolbarToolGroup = nullptr;
    QToolButton *tlbObjectEdit = nullptr;
    QPushButton *cmdRoute = nullptr;
    QGroupBox *FramTool = nullptr;
    QLabel *lblPaperMode = nullptr;
    QLabel *lblGrid = nullptr;
    std::array<QPushButton *, 2> cmdScale{}; // 0 縮小, 1 拡大

    // The start tool, zoom and enabling for system K.
    void InitTool(bool Enabled, int16_t K);
    // The buttons that depend on the drawing's content.
    void RefreshToolButton();
    // The button of the current tool pressed, the others released.
    void ShowCurrentTool();
    void SavePalettePosition();

    void ToolbarTool_ButtonClick(int index);
    void tlbObjectEdit_ButtonClick();
    void cmdScale_Click(int index);
    void cmdRoute_Click();

    // The tool names by tool number (empty for 19 and other numbers).
    static QString ToolName(int16_t type);

    // Set while the editor unloads the palette: the close box only hides it
    // otherwise.
    bool Unloading = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmCanvasMain &m_editor;
    QButtonGroup *m_group = nullptr;
};
