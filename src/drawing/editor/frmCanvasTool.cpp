#include "drawing/editor/frmCanvasTool.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include "drawing/edit/modEditObject.h"
#include "drawing/editor/ToolPictures.h"
#include "drawing/editor/frmCanvasMain.h"
#include "drawing/model/modCanvas.h"
#include "foundation/clsINIFile.h"
#include "foundation/modHelp.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Tool names by tool number: the buttons' tips and the status bar's text.
const QString &toolNameOf(int16_t type)
{
    static const QString names[27] = {
        QStringLiteral("吸込口チャンバー"), QStringLiteral("空調機"),   QStringLiteral("ファン"),
        QStringLiteral("チャンバー"),       QStringLiteral("吸込口"),   QStringLiteral("吹出口"),
        QStringLiteral("ダクト"),           QStringLiteral("フランジ止め"), QStringLiteral("省略"),
        QStringLiteral("拡大"),             QStringLiteral("縮小"),     QStringLiteral("消音エルボ"),
        QStringLiteral("ボックス"),         QStringLiteral("消音セル"), QStringLiteral("ダンパー"),
        QStringLiteral("変形"),             QStringLiteral("オリフィス"), QStringLiteral("ユーザー登録局部抵抗"),
        QStringLiteral("一般線"),           QString(),                  QStringLiteral("材質変更"),
        QStringLiteral("区間記号"),         QStringLiteral("寸法"),     QStringLiteral("テキスト"),
        QStringLiteral("スケール移動"),     QStringLiteral("消しゴム"), QStringLiteral("データ編集"),
    };
    static const QString none;
    return type >= 0 && type <= 26 ? names[type] : none;
}

} // namespace

QString frmCanvasTool::ToolName(int16_t type)
{
    return toolNameOf(type);
}

frmCanvasTool::frmCanvasTool(frmCanvasMain &editor)
    : QDialog(&editor)
    , m_editor(editor)
{
    ui::setFixedDialogFrame(this, Qt::Tool);
    setObjectName(QStringLiteral("frmCanvasTool"));
    modHelp::SetHelpContextID(this, 20);
    setWindowTitle(QStringLiteral("作画ツール"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    ToolbarToolGroup = new QWidget(this);
    ToolbarToolGroup->setObjectName(QStringLiteral("ToolbarTool"));
    auto *grid = new QGridLayout(ToolbarToolGroup);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(false);
    for (int index = 1; index <= 25; ++index) {
        auto *button = new QToolButton(ToolbarToolGroup);
        button->setObjectName(QStringLiteral("ToolbarTool%1").arg(index));
        button->setIcon(ToolPicture(int16_t(index)));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(toolNameOf(int16_t(index)));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(30, 30);
        ToolbarTool[size_t(index)] = button;
        grid->addWidget(button, (index - 1) / 4, (index - 1) % 4);
        connect(button, &QToolButton::clicked, this,
                ui::guarded([this, index] { ToolbarTool_ButtonClick(index); }));
    }
    layout->addWidget(ToolbarToolGroup);
    tlbObjectEdit = new QToolButton(this);
    tlbObjectEdit->setObjectName(QStringLiteral("tlbObjectEdit"));
    tlbObjectEdit->setIcon(ToolPicture(26));
    tlbObjectEdit->setIconSize(QSize(24, 24));
    tlbObjectEdit->setText(QStringLiteral("データ編集"));
    tlbObjectEdit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tlbObjectEdit->setToolTip(QStringLiteral("データ編集"));
    tlbObjectEdit->setCheckable(true);
    tlbObjectEdit->setAutoRaise(true);
    tlbObjectEdit->setFixedHeight(30);
    tlbObjectEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(tlbObjectEdit);
    connect(tlbObjectEdit, &QToolButton::clicked, this, ui::guarded([this] { tlbObjectEdit_ButtonClick(); }));

    cmdRoute = new QPushButton(QStringLiteral("経路計算..."), this);
    cmdRoute->setObjectName(QStringLiteral("cmdRoute"));
    cmdRoute->setAutoDefault(false);
    layout->addWidget(cmdRoute);
    connect(cmdRoute, &QPushButton::clicked, this, ui::guarded([this] { cmdRoute_Click(); }));

    FramTool = new QGroupBox(QStringLiteral("表示"), this);
    FramTool->setObjectName(QStringLiteral("FramTool"));
    auto *frame = new QGridLayout(FramTool);
    frame->setContentsMargins(4, 2, 4, 2);
    frame->addWidget(new QLabel(QStringLiteral("用紙の向き:"), FramTool), 0, 0);
    lblPaperMode = new QLabel(FramTool);
    lblPaperMode->setObjectName(QStringLiteral("lblPaperMode"));
    lblPaperMode->setStyleSheet(QStringLiteral("color: blue"));
    frame->addWidget(lblPaperMode, 0, 1);
    frame->addWidget(new QLabel(QStringLiteral("グリッド数:"), FramTool), 1, 0);
    lblGrid = new QLabel(FramTool);
    lblGrid->setObjectName(QStringLiteral("lblGrid"));
    lblGrid->setStyleSheet(QStringLiteral("color: blue"));
    frame->addWidget(lblGrid, 1, 1);
    frame->addWidget(new QLabel(QStringLiteral("本"), FramTool), 1, 2);
    cmdScale[0] = new QPushButton(QStringLiteral("縮小"), FramTool);
    cmdScale[0]->setObjectName(QStringLiteral("cmdScale0"));
    cmdScale[1] = new QPushButton(QStringLiteral("拡大"), FramTool);
    cmdScale[1]->setObjectName(QStringLiteral("cmdScale1"));
    for (int i = 0; i < 2; ++i) {
        cmdScale[size_t(i)]->setAutoDefault(false);
        frame->addWidget(cmdScale[size_t(i)], 2, i == 0 ? 0 : 1, 1, i == 0 ? 1 : 2);
        connect(cmdScale[size_t(i)], &QPushButton::clicked, this,
                ui::guarded([this, i] { cmdScale_Click(i); }));
    }
    layout->addWidget(FramTool);
    lblGrid->clear();
    // Every move over the palette, its buttons included, is seen here.
    QList<QWidget *> watched = findChildren<QWidget *>();
    watched << this;
    for (QWidget *w : watched) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    adjustSize();
    setFixedSize(sizeHint());
}

frmCanvasTool::~frmCanvasTool() = default;

void frmCanvasTool::ShowCurrentTool()
{
    const int16_t current = modCanvas::CurrentToolType;
    for (int index = 1; index <= 25; ++index)
        ToolbarTool[size_t(index)]->setChecked(index == current);
    tlbObjectEdit->setChecked(current == 26);
}

void frmCanvasTool::InitTool(bool Enabled, int16_t K)
{
    clsBukkenData &b = modCanvas::Host().Bukken();
    if (K > 0 && b.AisomeZuObjectSuu(K) > 0) {
        tlbObjectEdit_ButtonClick();
    } else {
        modCanvas::CurrentToolType = 1;
        ShowCurrentTool();
    }
    m_editor.DispToolName();
    cmdScale[0]->setEnabled(false);
    cmdScale[1]->setEnabled(true);
    modCanvas::ZoomLevel = 0;
    ToolbarToolGroup->setEnabled(Enabled);
    tlbObjectEdit->setEnabled(Enabled);
    cmdRoute->setEnabled(Enabled);
    FramTool->setEnabled(Enabled);
    ToolbarTool[17]->setEnabled(b.KikiSuu() != 0);
}

void frmCanvasTool::RefreshToolButton()
{
    using namespace modCanvas;
    ToolbarTool[1]->setEnabled(FanCount == 0);
    ToolbarTool[2]->setEnabled(gKuuchouki.empty());
    ToolbarTool[3]->setEnabled(true);
    ToolbarTool[4]->setEnabled(gSuikomiguchi.empty());
    ToolbarTool[5]->setEnabled(gFukidashiguchi.empty());
    ToolbarTool[21]->setEnabled(!Keiro.empty());
    ToolbarTool[24]->setEnabled(GetObjectCount() > 0);
    m_editor.mnuViewKigou->setChecked(KigouDispFlg);
}

void frmCanvasTool::ToolbarTool_ButtonClick(int index)
{
    modCanvas::CurrentToolType = int16_t(index);
    ShowCurrentTool();
    m_editor.DispToolName();
    m_editor.StatusText(QString());
    if (index == 21 && modCanvas::Keiro.empty()) {
        if (ui::MsgBox(QStringLiteral("経路を検索し区間記号を配置します。\nよろしいですか?"),
                       ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1) == ui::vbYes) {
            m_editor.Act([this] {
                modEditObject::SearchKeiro(1);
                modEditObject::HaichiKukanKigouAuto();
                modEditObject::CheckTogireDuct();
                m_editor.Redraw(true);
            });
        }
    }
    if (index == 24)
        modCanvas::GetObjectRange();
    if (m_editor.SelectModeFlg()) {
        m_editor.setSelectModeFlg(false);
        m_editor.Redraw(true);
    }
}

void frmCanvasTool::tlbObjectEdit_ButtonClick()
{
    modCanvas::CurrentToolType = 26;
    ShowCurrentTool();
    m_editor.DispToolName();
}

void frmCanvasTool::cmdScale_Click(int index)
{
    int16_t &zoom = modCanvas::ZoomLevel;
    if (index == 1 && zoom < 3)
        ++zoom;
    else if (index == 0 && zoom > 0)
        --zoom;
    cmdScale[0]->setEnabled(zoom > 0);
    cmdScale[1]->setEnabled(zoom < 3);
    m_editor.ResizeCanvas();
    m_editor.Redraw(true);
}

void frmCanvasTool::cmdRoute_Click()
{
    m_editor.RouteCalc();
}

void frmCanvasTool::SavePalettePosition()
{
    clsINIFile().SaveWindowPosition(this);
}

void frmCanvasTool::closeEvent(QCloseEvent *event)
{
    if (Unloading) {
        event->accept();
        return;
    }
    // The close box only hides the palette; the View menu shows it again.
    event->ignore();
    hide();
    m_editor.mnuViewTool->setChecked(false);
}

bool frmCanvasTool::eventFilter(QObject *watched, QEvent *event)
{
    // The mouse over the palette while the editor is the active window
    // makes the palette active (the editor does the reverse).
    if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) &&
        QApplication::activeWindow() == &m_editor)
        activateWindow();
    return QDialog::eventFilter(watched, event);
}

void frmCanvasTool::reject()
{
    // Escape in the palette does not close it.
}
