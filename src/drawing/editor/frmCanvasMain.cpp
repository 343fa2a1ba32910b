// The editor window's life cycle in both modes, its controls, menus and
// toolbar, the system selector and renaming, and the commands.
#include "drawing/editor/frmCanvasMain.h"

#include "drawing/edit/modEditObject.h"
#include "drawing/editor/CanvasTools.h"
#include "drawing/editor/EditorCanvasHost.h"
#include "drawing/editor/frmCanvasTool.h"
#include "drawing/model/modCanvas.h"
#include "drawing/render/clsCanvas.h"
#include "drawing/render/frmCanvasDuctSizeDspOption.h"
#include "drawing/render/frmCanvasOption.h"
#include "fitting/MainWindowLink.h"
#include "foundation/FormPlacement.h"
#include "foundation/clsINIFile.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "grid/modPublic_Controls.h"
#include "grid/modUtilityForm.h"
#include "platform/VbError.h"
#include "platform/ZelAssert.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextEntry.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"

#include <QApplication>
#include <QDebug>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <tuple>

frmCanvasMain *frmCanvasMain::s_instance = nullptr;

namespace {

// The busy pointer for the length of a scope.
struct Busy
{
    Busy() { modUtilityForm::SetBusyPointer(true); }
    ~Busy() { modUtilityForm::SetBusyPointer(false); }
};

constexpr int kDesignWidth = 11880 / 15;
constexpr int kDesignHeight = 8310 / 15;

} // namespace

// ---------------------------------------------------------------- life cycle

frmCanvasMain::frmCanvasMain(QWidget *owner)
    // A dialog window, modeless: window managers keep it above the main
    // window it belongs to (which it disables while it is open); a plain
    // window went behind the main window at that window's first click.
    : QMainWindow(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("frmCanvasMain"));
    setWindowTitle(QStringLiteral("アイソメ図作成"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(kDesignWidth, kDesignHeight);

    buildMenus();
    buildToolbar();

    m_canvasArea = new QWidget(this);
    m_canvasArea->setObjectName(QStringLiteral("canvasArea"));
    setCentralWidget(m_canvasArea);
    // The canvas follows the area left between the toolbar and the status
    // bar, whichever of them changed it.
    m_canvasArea->installEventFilter(this);
    picMain = new CanvasView(*this, m_canvasArea);
    picMain->hide();
    sclhMain = new QScrollBar(Qt::Horizontal, m_canvasArea);
    sclhMain->setObjectName(QStringLiteral("sclhMain"));
    sclvMain = new QScrollBar(Qt::Vertical, m_canvasArea);
    sclvMain->setObjectName(QStringLiteral("sclvMain"));
    sclhMain->hide();
    sclvMain->hide();
    for (QScrollBar *bar : {sclhMain, sclvMain}) {
        connect(bar, &QScrollBar::valueChanged, this, ui::guarded([this, bar] {
                    if (bar->isSliderDown())
                        scrollMoved(bar);
                    else
                        scrollChanged(bar);
                }));
        // The thumb let go: the full picture replaces the quick one.
        connect(bar, &QScrollBar::sliderReleased, this, ui::guarded([this, bar] {
                    if (RedrawPendingFlg)
                        scrollChanged(bar);
                }));
        bar->installEventFilter(this);
    }
    for (auto [line, name, color] : {std::tuple{&linStatusBlack, "linStatusBlack", Qt::black},
                                      std::tuple{&linStatusWhite, "linStatusWhite", Qt::white}}) {
        *line = new QWidget(m_canvasArea);
        (*line)->setObjectName(QString::fromLatin1(name));
        (*line)->setAutoFillBackground(true);
        QPalette palette = (*line)->palette();
        palette.setColor(QPalette::Window, color);
        (*line)->setPalette(palette);
    }
    txtTemp = new QLineEdit(picMain);
    txtTemp->setObjectName(QStringLiteral("txtTemp"));
    // A free text holds at most 40 bytes of the drawing's code page.
    ui::attachTextEntry(txtTemp, 40);
    txtTemp->hide();

    StBarMain = new ui::StatusBar(this);
    StBarMain->setObjectName(QStringLiteral("StBarMain"));
    StBarMain->addPanel(QStringLiteral("Zahyou"), ui::StatusBar::AutoSize::None, 110);
    StBarMain->addPanel(QStringLiteral("Message"), ui::StatusBar::AutoSize::Spring, 200);
    StBarMain->addPanel(QStringLiteral("Temp"), ui::StatusBar::AutoSize::None, 150);
    StBarMain->setFont(MapCanvasFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, false, false));
    setStatusBar(StBarMain);
    prgCanvasMain = new ui::ProgressBar(StBarMain);
    prgCanvasMain->setObjectName(QStringLiteral("prgCanvasMain"));
    prgCanvasMain->setTextVisible(false);
    prgCanvasMain->setFixedSize(150, 14);
    prgCanvasMain->hide();

    m_tools = MakeCanvasTools(*this);
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(cmbKeitou),
                       static_cast<QWidget *>(txtKeitouName), static_cast<QWidget *>(ToolbarMain),
                       static_cast<QWidget *>(StBarMain)})
        w->installEventFilter(this);
}

frmCanvasMain::~frmCanvasMain()
{
    // Destroyed with its owner without unloading (the program ends).
    if (s_instance == this) {
        s_instance = nullptr;
        modPublic::CanvasMainOpenFlg = false;
    }
}

void frmCanvasMain::buildMenus()
{
    auto item = [this](QMenu *menu, const QString &name, const QString &text, auto handler) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, ui::guarded(handler));
        return a;
    };
    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mnuFileClose = item(mnuFile, QStringLiteral("mnuFileClose"), QStringLiteral("閉じる(&C)"), [this] { close(); });
    mnuEdit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    mnuEditKeitouName = item(mnuEdit, QStringLiteral("mnuEditKeitouName"), QStringLiteral("系統名の変更(&M)"),
                             [this] { StartKeitouRename(); });
    mnuEditKeitouName->setShortcut(Qt::Key_F2);
    mnuEditKeitouName->setShortcutContext(Qt::WindowShortcut);
    connect(mnuEdit, &QMenu::aboutToShow, this, ui::guarded([this] { RefreshEditMenu(); }));
    // F2 opens the name box only while the selector has the focus.
    addAction(mnuEditKeitouName);
    mnuView = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    mnuViewKigou = item(mnuView, QStringLiteral("mnuViewKigou"), QStringLiteral("区間記号(&M)"),
                        [this] { mnuViewKigou_Click(); });
    mnuViewKigou->setCheckable(true);
    mnuViewKigou->setChecked(true);
    mnuViewTool = item(mnuView, QStringLiteral("mnuViewTool"), QStringLiteral("作画ツールウィンドウ(&T)"),
                       [this] { mnuViewTool_Click(); });
    mnuViewTool->setCheckable(true);
    mnuViewTool->setChecked(true);
    mnuCalc = menuBar()->addMenu(QStringLiteral("計算(&C)"));
    mnuCalcRoute = item(mnuCalc, QStringLiteral("mnuCalcRoute"), QStringLiteral("経路計算(&C)..."),
                        [this] { RouteCalc(); });
    mnuTool = menuBar()->addMenu(QStringLiteral("ツール(&T)"));
    mnuToolBuzaiDisp = item(mnuTool, QStringLiteral("mnuToolBuzaiDisp"), QStringLiteral("寸法表示設定(&B)..."),
                            [this] { mnuToolBuzaiDisp_Click(); });
    mnuToolOption = item(mnuTool, QStringLiteral("mnuToolOption"), QStringLiteral("アイソメ図オプション(&O)..."),
                         [this] { mnuToolOption_Click(); });
    mnuHelp = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    mnuHelpHomePage = item(mnuHelp, QStringLiteral("mnuHelpHomePage"), QStringLiteral("ヴォルラン ホームページ(&W)..."),
                           [] {
                               if (HelpHomePage)
                                   HelpHomePage();
                           });
    mnuHelpAbout = item(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("バージョン情報(&A)..."), [this] {
        if (HelpAbout)
            HelpAbout(this);
    });
    mnuPopup2 = new QMenu(this);
    mnuPopupKeitouName = item(mnuPopup2, QStringLiteral("mnuPopupKeitouName"), QStringLiteral("系統名の変更(&M)"),
                              [this] { StartKeitouRename(); });
}

void frmCanvasMain::buildToolbar()
{
    ToolbarMain = addToolBar(QStringLiteral("ToolbarMain"));
    ToolbarMain->setObjectName(QStringLiteral("ToolbarMain"));
    ToolbarMain->setMovable(false);
    ToolbarMain->addSeparator();
    tbrClose = ToolbarMain->addAction(QStringLiteral("閉じる"), this, ui::guarded([this] { close(); }));
    tbrClose->setObjectName(QStringLiteral("Close"));
    tbrClose->setToolTip(QStringLiteral("一覧表示画面に戻る"));
    ToolbarMain->addSeparator();
    tbrBuzaiDisp = ToolbarMain->addAction(QStringLiteral("寸法"), this,
                                          ui::guarded([this] { mnuToolBuzaiDisp_Click(); }));
    tbrBuzaiDisp->setObjectName(QStringLiteral("BuzaiDisp"));
    tbrBuzaiDisp->setToolTip(QStringLiteral("寸法表示設定"));
    tbrDisplay = ToolbarMain->addAction(QStringLiteral("オプション"), this,
                                        ui::guarded([this] { mnuToolOption_Click(); }));
    tbrDisplay->setObjectName(QStringLiteral("Display"));
    tbrDisplay->setToolTip(QStringLiteral("アイソメ図オプション"));
    ToolbarMain->addSeparator();

    cmbKeitou = new QComboBox(ToolbarMain);
    cmbKeitou->setObjectName(QStringLiteral("cmbKeitou"));
    cmbKeitou->setMinimumWidth(260);
    cmbKeitou->setContextMenuPolicy(Qt::NoContextMenu);
    ToolbarMain->addWidget(cmbKeitou);
    connect(cmbKeitou, qOverload<int>(&QComboBox::currentIndexChanged), this, ui::guarded([this](int) {
                if (!m_unloading)
                    cmbKeitou_Click();
            }));
    cmdKeitouArrowPrevious = new QToolButton(ToolbarMain);
    cmdKeitouArrowPrevious->setObjectName(QStringLiteral("cmdKeitouArrowPrevious"));
    cmdKeitouArrowPrevious->setArrowType(Qt::LeftArrow);
    ToolbarMain->addWidget(cmdKeitouArrowPrevious);
    connect(cmdKeitouArrowPrevious, &QToolButton::clicked, this,
            ui::guarded([this] { cmdKeitouArrowPrevious_Click(); }));
    cmdKeitouArrowNext = new QToolButton(ToolbarMain);
    cmdKeitouArrowNext->setObjectName(QStringLiteral("cmdKeitouArrowNext"));
    cmdKeitouArrowNext->setArrowType(Qt::RightArrow);
    ToolbarMain->addWidget(cmdKeitouArrowNext);
    connect(cmdKeitouArrowNext, &QToolButton::clicked, this,
            ui::guarded([this] { cmdKeitouArrowNext_Click(); }));

    txtKeitouName = new QLineEdit(ToolbarMain);
    txtKeitouName->setObjectName(QStringLiteral("txtKeitouName"));
    ui::attachTextEntry(txtKeitouName, 255);
    txtKeitouName->hide();
}

frmCanvasMain *frmCanvasMain::Load(QWidget *owner, bool interactive)
{
    if (s_instance)
        return s_instance;
    auto *form = new frmCanvasMain(owner);
    s_instance = form;
    form->NoInsatuFlag = interactive;
    try {
        form->FormLoad();
    } catch (...) {
        unload();
        throw;
    }
    // The system to open with could not be loaded (the user was told).
    if (form->m_loadFailed) {
        unload();
        return nullptr;
    }
    return form;
}

void frmCanvasMain::FormLoad()
{
    Busy busy;
    modHelp::SetHelpContextID(this, 19);
    modPublic::CanvasMainOpenFlg = true;
    modCanvas::TwipsPerPixelX = 15;
    modCanvas::TwipsPerPixelY = 15;
    modCanvas::ZoomLevel = 0;
    m_prevKeitouIndex = -1;
    m_firstActivate = true;
    m_loading = true;
    m_loadedCopy = modCanvas::Host().Bukken().WorkingCopyId();
    gCanvas().ShowPaletteLabels = [this](const QString &paper, const QString &grid) {
        if (m_palette) {
            m_palette->lblPaperMode->setText(paper);
            m_palette->lblGrid->setText(grid);
        }
    };

    modCanvas::SetPaperLayout();
    txtTemp->setFont(MapCanvasFont(gCanvas().Font.Name, gCanvas().Font.Size, false, false));
    SetKeitouList();

    // Right of and below the main window by the height of its frame. A
    // window not shown yet is placed by its inside, so the main window's
    // inside is the reference: the editor's frame then stands that far from
    // the main window's frame, whose title stays in view.
    const clsINIFile ini;
    int titleHeight = 0;
    if (m_owner) {
        const QMargins frame = FormPlacement::FrameMargins(m_owner);
        const QRect inside = m_owner->geometry();
        titleHeight = frame.top();
        move(inside.left() + frame.top() + frame.bottom(), inside.top() + frame.top() + frame.bottom());
    }
    ini.LoadWindowPosition(this, true);
    modUtilityForm::FitFormToScreen(this);

    // The palette's frame at the top right of the canvas, below the menus
    // and the toolbar (laid out first: the window is not shown yet).
    m_palette = new frmCanvasTool(*this);
    m_palette->hide();
    layout()->activate();
    m_palette->move(mapToGlobal(QPoint(width() - sclvMain->sizeHint().width() - m_palette->width(),
                                       m_canvasArea->y() + titleHeight)));
    ini.LoadWindowPosition(m_palette, false);
    modUtilityForm::FitFormToScreen(m_palette);

    modPublic::SetComboDropDownHeight(cmbKeitou, 20);
    ResizeCanvas();
    // Editing opens on the main window's system. A printout selects the
    // system it draws itself: loading the main window's one as well would
    // let a damaged drawing of that system stop the printing of another.
    if (NoInsatuFlag)
        SetKeitou(int16_t(fitting::mainWindow().cmbKeitouListIndex() + 1));
    m_loading = false;
}

void frmCanvasMain::changeEvent(QEvent *event)
{
    ui::guarded([&] {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow())
            modHelp::SetHelpContextID(this, 19);
        // The palette is shown at the first activation, not when the window is
        // shown: by then the window manager has the editor, so it keeps the
        // palette, which the editor owns, above it.
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstActivate && NoInsatuFlag) {
            FormActivate();
            return;
        }
        // Another window took the mouse: a gesture under way ends cleanly.
        if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !m_dispatching &&
            QApplication::activeWindow() != m_palette)
            EndGesture();
    })();
}

void frmCanvasMain::FormActivate()
{
    m_firstActivate = false;
    // The editor keeps the keyboard: Escape on the canvas must reach the
    // tool without a click into the window first.
    m_palette->setAttribute(Qt::WA_ShowWithoutActivating);
    m_palette->show();
    m_palette->RefreshToolButton();
    m_palette->InitTool(true, int16_t(fitting::mainWindow().cmbKeitouListIndex() + 1));
    activateWindow();
    picMain->setFocus();
}

void frmCanvasMain::FormResize()
{
    if (m_loading || isMinimized() || !s_instance)
        return;
    ResizeCanvas();
    Redraw(false);
    picMain->show();
    if (cmbKeitou->isVisible())
        cmbKeitou->setFocus();
}

bool frmCanvasMain::QueryUnload()
{
    if (!NoInsatuFlag || !modCanvas::Keiro.empty())
        return true;
    QString text;
    const bool terminal = !modCanvas::gSuikomiguchi.empty() || !modCanvas::gFukidashiguchi.empty();
    if (terminal && !modCanvas::gKuuchouki.empty())
        text = QStringLiteral("経路が計算されていません。経路を計算しないと明細データが作成されません。");
    else if (modCanvas::GetObjectCount() == 0)
        return true;
    else
        text = QStringLiteral("作図中のため明細データは作成されません。");
    return ui::MsgBox(text + QStringLiteral("\nこのままアイソメ図を終了してよろしいですか？"),
                      ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1) == ui::vbYes;
}

bool frmCanvasMain::LoadedProjectOpen() const
{
    // What the editor holds (the drawing, the state its changes are counted
    // from, the rows its objects name) is the loaded project's: written into
    // another, it would overwrite that project's drawing with this one's
    // objects. The main window closes the editor before it closes or
    // replaces its project.
    ZEL_ASSERT(modCanvas::Host().Bukken().WorkingCopyId() == m_loadedCopy, return false);
    return true;
}

void frmCanvasMain::closeEvent(QCloseEvent *event)
{
    ui::guardedClose(event, [&] {
        if (m_unloading) {
            event->accept();
            return;
        }
        if (!QueryUnload()) {
            event->ignore();
            return;
        }
        // The drawing is stored before the window goes. When it cannot be (the
        // save said why), the user chooses between staying and dropping the
        // changes of the drawing.
        const int16_t K = CurrentKeitou();
        if (NoInsatuFlag && K > 0) {
            CommitKeitouName();
            if (!SaveDrawing(K) &&
                ui::MsgBox(QStringLiteral("アイソメ図を保存せずに閉じますか？\n閉じると、この系統のアイソメ図の変更は失われます。"),
                           ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2) != ui::vbYes) {
                event->ignore();
                return;
            }
            m_closeSaved = true;
        }
        event->accept();
        unload();
    });
}

void frmCanvasMain::unload()
{
    frmCanvasMain *form = s_instance;
    if (!form || form->m_unloading)
        return;
    form->m_unloading = true;
    // The window goes whatever happens while it saves: the main window and
    // the next load must not find it half alive.
    struct Finish
    {
        frmCanvasMain *form;
        ~Finish()
        {
            s_instance = nullptr;
            modPublic::CanvasMainOpenFlg = false;
            form->hide();
            form->deleteLater();
            Q_EMIT form->Unloaded();
        }
    } finish{form};
    form->FormUnload();
}

void frmCanvasMain::FormUnload()
{
    Busy busy;
    CommitKeitouName();
    const int16_t K = CurrentKeitou();
    if (NoInsatuFlag) {
        SaveCanvasSetting();
        if (K > 0) {
            // Closed by the user, the drawing was stored already.
            if (!m_closeSaved)
                SaveDrawing(K);
            if (KeitouReturned)
                KeitouReturned(K);
        }
    }
    setSelectModeFlg(false);
    m_picSave = QImage();
    gCanvas().ShowPaletteLabels = nullptr;
    gCanvas().ClearSymbolCache();
    if (m_palette) {
        m_palette->SavePalettePosition();
        m_palette->Unloading = true;
        m_palette->close();
        delete m_palette;
        m_palette = nullptr;
    }
    if (NoInsatuFlag && m_owner) {
        m_owner->setEnabled(true);
        m_owner->show();
    }
}

void frmCanvasMain::SaveCanvasSetting()
{
    const clsINIFile ini;
    ini.SaveWindowPosition(this);
    ini.setGridLineCnt(modCanvas::GridLineCnt);
}

QImage frmCanvasMain::PrintKeitouPicture(QWidget *owner, int16_t K, QSize size, bool grid, int pixelRatio,
                                         QImage reuse)
{
    const bool ownLoad = !loaded();
    try {
        frmCanvasMain *form = ownLoad ? Load(owner, false) : s_instance;
        form->SetKeitou(K);
        if (size.isEmpty())
            size = QSize(std::max(1, int(std::ceil(modCanvas::PaperWidth))),
                         std::max(1, int(std::ceil(modCanvas::PaperHeight))));
        // The page fitted into the size asked for, at one scale and at the
        // zoom of the whole page, whatever the canvas shows.
        CanvasSurface picture(size.width(), size.height(), pixelRatio, std::move(reuse));
        // The repaint clears the page first, except in select mode: pixels
        // lent by an earlier picture are whitened here then.
        if (gCanvas().SelectModeFlg)
            picture.Cls();
        const double scale = std::min(size.width() / double(modCanvas::PaperWidth),
                                      size.height() / double(modCanvas::PaperHeight));
        picture.setScale(0, 0, size.width() / scale, size.height() / scale);
        const int16_t zoom = modCanvas::ZoomLevel;
        modCanvas::ZoomLevel = 0;
        gCanvas().Redraw(picture, grid, false);
        modCanvas::ZoomLevel = zoom;
        // Shared with the surface, which goes now: the picture keeps its
        // pixels without a copy.
        QImage image = picture.image();
        if (ownLoad && s_printSessions == 0)
            unload();
        return image;
    } catch (...) {
        // Unloaded and the open flag cleared, so that the main window can
        // close and the next printout starts clean.
        unload();
        throw;
    }
}

frmCanvasMain::PrintSession::~PrintSession()
{
    if (--s_printSessions == 0 && s_instance && !s_instance->NoInsatuFlag)
        unload();
}

// ---------------------------------------------------------------- systems

void frmCanvasMain::SetKeitouList()
{
    clsBukkenData &b = modCanvas::Host().Bukken();
    const QSignalBlocker block(cmbKeitou);
    cmbKeitou->clear();
    for (int16_t K = 1; K <= 100; ++K)
        if (!b.KeitouMei(K).isEmpty())
            cmbKeitou->addItem(b.KeitouTitle(K), int(K));
    cmbKeitou->setCurrentIndex(-1);
    cmdKeitouArrowPrevious->setEnabled(false);
    cmdKeitouArrowNext->setEnabled(cmbKeitou->count() > 1);
}

void frmCanvasMain::SetKeitou(int16_t K)
{
    for (int i = 0; i < cmbKeitou->count(); ++i)
        if (cmbKeitou->itemData(i).toInt() == K) {
            // The list is set quietly and the system loaded from here, not
            // from the list's signal: a load that fails for a printout
            // throws to the caller, and the list's own code, built without
            // exception handling, would be unwound without destroying its
            // locals (the entry's text leaked).
            {
                const QSignalBlocker block(cmbKeitou);
                cmbKeitou->setCurrentIndex(i);
            }
            cmbKeitou_Click();
            return;
        }
}

bool frmCanvasMain::SaveDrawing(int16_t K)
{
    if (!LoadedProjectOpen())
        return false;
    // Stored by the last action already.
    if (m_storedState && *m_storedState == modCanvas::State)
        return true;
    // A paint at another zoom rewrites where symbols and letters stand; a
    // drawing that differs from the stored one in that alone is not saved,
    // so that opening and closing the editor leaves the project unchanged.
    auto records = modCanvas::MakeAisomeZuRecordsWithoutView(modCanvas::Host().Bukken().AisomeZuDataSize());
    if (m_storedRecords && records == *m_storedRecords)
        return true;
    m_writtenRecords.reset();
    m_storedState.reset();
    if (!modCanvas::SaveAisomeZu(K, true))
        return false;
    m_storedRecords = std::move(records);
    return true;
}

void frmCanvasMain::Act(const std::function<void()> &action)
{
    // An action writes the rows and the drawing of the loaded project only.
    if (NoInsatuFlag && !LoadedProjectOpen())
        return;
    const int16_t K = CurrentKeitou();
    clsBukkenData &b = modCanvas::Host().Bukken();
    if (!NoInsatuFlag || K <= 0 || m_acting || !b.Database()) {
        action();
        return;
    }
    m_acting = true;
    const auto done = qScopeGuard([this] { m_acting = false; });
    StoreAllOrNothing(
        b, QStringLiteral("アイソメ図の編集"),
        [&] {
            action();
            storeShownDrawing(K);
        },
        [&] { showStoredDrawing(K); });
}

void frmCanvasMain::storeShownDrawing(int16_t K)
{
    // A drawing whose load failed is not stored (the store holds another
    // system's drawing); paints at another zoom change nothing stored.
    if (modCanvas::State.SaveBlocked || (m_storedState && *m_storedState == modCanvas::State))
        return;
    const int32_t dataSize = modCanvas::Host().Bukken().AisomeZuDataSize();
    // The objects that differ from the store as last stored are the changes.
    const auto changes = m_storedState ? modCanvas::ChangesSince(*m_storedState, dataSize) : std::nullopt;
    if (changes) {
        if (changes->Stored) {
            modCanvas::StoreAisomeZuChanges(K, *changes);
            m_storedRecords.reset();
            m_writtenRecords.reset();
        }
        m_storedState = modCanvas::State;
        return;
    }
    auto records = modCanvas::MakeAisomeZuRecordsWithoutView(dataSize);
    if (!m_storedRecords || records != *m_storedRecords) {
        m_writtenRecords = modCanvas::StoreAisomeZu(K, m_writtenRecords ? &*m_writtenRecords : nullptr);
        m_storedRecords = std::move(records);
    }
    m_storedState = modCanvas::State;
}

void frmCanvasMain::showStoredDrawing(int16_t K)
{
    // A gesture under way belonged to the drawing that is gone.
    DragFlg = false;
    setSelectModeFlg(false);
    m_writtenRecords.reset();
    m_storedState.reset();
    try {
        modCanvas::LoadAisomeZu(K, false);
        m_storedRecords =
            modCanvas::MakeAisomeZuRecordsWithoutView(modCanvas::Host().Bukken().AisomeZuDataSize());
    } catch (const VbError &e) {
        // The error of the action is the one told; the drawing shown stays,
        // and closing stores it as it is shown.
        qWarning().noquote() << "the stored drawing could not be shown again:" << e.description();
        m_storedRecords.reset();
    }
    modCanvas::SetPaperLayout();
    ResizeCanvas();
    Redraw(true);
    if (m_storedRecords)
        m_storedState = modCanvas::State;
}

int16_t frmCanvasMain::CurrentKeitou() const
{
    const int i = cmbKeitou->currentIndex();
    return i < 0 ? 0 : int16_t(cmbKeitou->itemData(i).toInt());
}

void frmCanvasMain::cmbKeitou_Click()
{
    const int16_t position = int16_t(cmbKeitou->currentIndex());
    cmdKeitouArrowPrevious->setEnabled(position > 0);
    cmdKeitouArrowNext->setEnabled(position < cmbKeitou->count() - 1);
    if (position != m_prevKeitouIndex && position >= 0) {
        const int16_t previous = m_prevKeitouIndex;
        // A free text being typed belongs to the drawing shown: the switch
        // ends it as leaving the box does, dropping the entry (the box keeps
        // its text for the next one). Left open, Enter would store it in the
        // next system's drawing.
        txtTemp->hide();
        // The drawing shown is stored under its system first. When that
        // cannot be done (the save said why), the list goes back to it, so
        // that its edits are not dropped by the switch.
        if (NoInsatuFlag && previous >= 0 && !SaveDrawing(int16_t(cmbKeitou->itemData(previous).toInt()))) {
            ShowKeitouIndex(previous);
            return;
        }
        m_prevKeitouIndex = position;
        setSelectModeFlg(false);
        // The records of the drawing shown stay until the next one is in:
        // a load that fails keeps that drawing, and closing it unedited then
        // still finds it as stored and writes nothing.
        try {
            modCanvas::LoadAisomeZu(int16_t(cmbKeitou->itemData(position).toInt()), true);
        } catch (const VbError &e) {
            // A printout reports the failure with its print item.
            if (!NoInsatuFlag)
                throw;
            ui::MsgBox(e.description(), ui::vbOKOnly | ui::vbExclamation);
            KeitouLoadFailed(previous);
            return;
        }
        m_storedRecords = modCanvas::MakeAisomeZuRecordsWithoutView(modCanvas::Host().Bukken().AisomeZuDataSize());
        m_writtenRecords.reset();
        modCanvas::SetPaperLayout();
        ResizeCanvas();
        Redraw(true);
        m_storedState = modCanvas::State;
    }
    m_prevKeitouIndex = position;
}

void frmCanvasMain::KeitouLoadFailed(int16_t previous)
{
    // The store still holds the drawing shown before. The list goes back to
    // its system, so that the list, the drawing shown and the rows that
    // edits reach are one system's again.
    if (previous < 0) {
        // Nothing was shown before: the editor has no system to show and
        // closes when it was opening.
        ShowKeitouIndex(-1);
        m_storedRecords.reset();
        m_loadFailed = true;
        return;
    }
    modCanvas::KeepShownDrawing();
    ShowKeitouIndex(previous);
    m_palette->InitTool(true, CurrentKeitou());
    m_palette->RefreshToolButton();
    modCanvas::SetPaperLayout();
    ResizeCanvas();
    Redraw(true);
}

void frmCanvasMain::ShowKeitouIndex(int16_t position)
{
    const QSignalBlocker block(cmbKeitou);
    cmbKeitou->setCurrentIndex(position);
    m_prevKeitouIndex = position;
    cmdKeitouArrowPrevious->setEnabled(position > 0);
    cmdKeitouArrowNext->setEnabled(position >= 0 && position < cmbKeitou->count() - 1);
}

void frmCanvasMain::cmdKeitouArrowPrevious_Click()
{
    const int p = cmbKeitou->currentIndex();
    if (p > 0)
        cmbKeitou->setCurrentIndex(p - 1);
}

void frmCanvasMain::cmdKeitouArrowNext_Click()
{
    const int p = cmbKeitou->currentIndex();
    if (p < cmbKeitou->count() - 1)
        cmbKeitou->setCurrentIndex(p + 1);
}

void frmCanvasMain::RefreshEditMenu()
{
    mnuEditKeitouName->setEnabled(QApplication::focusWidget() == cmbKeitou);
}

void frmCanvasMain::StartKeitouRename()
{
    // F2 reaches here through the shortcut; it acts only from the selector.
    if (QApplication::focusWidget() != cmbKeitou && !mnuPopup2->isVisible())
        return;
    const int16_t K = CurrentKeitou();
    if (K <= 0)
        return;
    txtKeitouName->setGeometry(cmbKeitou->geometry());
    txtKeitouName->setText(modCanvas::Host().Bukken().KeitouMei(K));
    txtKeitouName->show();
    txtKeitouName->raise();
    txtKeitouName->setFocus();
    txtKeitouName->selectAll();
    cmbKeitou->setEnabled(false);
    cmbKeitou->lower();
}

void frmCanvasMain::CommitKeitouName()
{
    if (!txtKeitouName->isVisible())
        return;
    const QString text = txtKeitouName->text();
    const int position = cmbKeitou->currentIndex();
    if (!text.trimmed().isEmpty() && position >= 0 && LoadedProjectOpen()) {
        clsBukkenData &b = modCanvas::Host().Bukken();
        const int16_t K = CurrentKeitou();
        b.setKeitouMei(K, text);
        cmbKeitou->setItemText(position, b.KeitouTitle(K));
        if (KeitouRenamed)
            KeitouRenamed(position, b.KeitouTitle(K));
    }
    txtKeitouName->hide();
    cmbKeitou->setEnabled(true);
    cmbKeitou->raise();
}

bool frmCanvasMain::eventFilter(QObject *watched, QEvent *event)
{
    return ui::guardedOr(true, [&] {
        if (watched == m_canvasArea) {
            if (event->type() == QEvent::Resize)
                FormResize();
            return QMainWindow::eventFilter(watched, event);
        }
        if (watched == sclhMain || watched == sclvMain) {
            // The bars take no keyboard focus, so that Escape stays with the
            // canvas: a press or a wheel on one stands for its taking the
            // focus, and comes before the bar scrolls. The pointer moving
            // over a bar, as it does while the thumb is dragged, leaves the
            // quick picture in place.
            const QEvent::Type type = event->type();
            if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::Wheel)
                sclMain_GotFocus();
            return QMainWindow::eventFilter(watched, event);
        }
        if (watched == txtKeitouName) {
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    CommitKeitouName();
                    cmbKeitou->setFocus();
                    return true;
                }
            } else if (event->type() == QEvent::FocusOut) {
                CommitKeitouName();
            }
        } else if (watched == cmbKeitou) {
            if (event->type() == QEvent::ContextMenu) {
                cmbKeitou->setFocus();
                mnuPopup2->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
                return true;
            }
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    focusNextChild();
                    return true;
                }
            }
        }
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            TakeActivationFromPalette();
        if (watched != txtKeitouName && watched != cmbKeitou && event->type() == QEvent::MouseMove) {
            // Outside the canvas the pointer is the default one, after the full
            // picture that a scroll left pending.
            if (RedrawPendingFlg) {
                Redraw(true);
                RedrawPendingFlg = false;
            }
            if (!DragFlg)
                setMousePointer(0);
        }
        return QMainWindow::eventFilter(watched, event);
    });
}

// ---------------------------------------------------------------- commands

void frmCanvasMain::placeDialog(QWidget *dialog)
{
    modUtilityForm::PlaceDialog(dialog, this);
}

void frmCanvasMain::mnuViewKigou_Click()
{
    // The checkable item has toggled its tick before this runs: the marks
    // follow the tick.
    Act([this] {
        modCanvas::KigouDispFlg = mnuViewKigou->isChecked();
        if (!modCanvas::gKukanKigou.empty())
            Redraw(true);
    });
}

void frmCanvasMain::mnuViewTool_Click()
{
    // The action toggled its tick already; the palette follows it.
    m_palette->setVisible(mnuViewTool->isChecked());
    m_palette->RefreshToolButton();
}

void frmCanvasMain::mnuToolOption_Click()
{
    frmCanvasOption *dialog = nullptr;
    {
        Busy busy;
        dialog = frmCanvasOption::instance();
        placeDialog(dialog);
    }
    // The page and the marks' style are stored with the drawing.
    Act([this, dialog] {
        dialog->exec();
        frmCanvasOption::unload();
        ResizeCanvas();
        Redraw(true);
    });
}

void frmCanvasMain::mnuToolBuzaiDisp_Click()
{
    frmCanvasDuctSizeDspOption *dialog = nullptr;
    {
        Busy busy;
        dialog = frmCanvasDuctSizeDspOption::instance();
        placeDialog(dialog);
    }
    dialog->exec();
    if (dialog->ReturnValue)
        Act([this] {
            Busy busy;
            modCanvas::Host().MakeSunpouText(0, 0);
            Redraw(true);
        });
    frmCanvasDuctSizeDspOption::unload();
}

void frmCanvasMain::RouteCalc()
{
    if (ui::MsgBox(QStringLiteral("経路を計算し区間記号を配置します。\nよろしいですか?"),
                   ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1) != ui::vbYes)
        return;
    // The repaint places the new section marks, which are stored with them.
    Act([this] {
        modEditObject::SearchKeiro(1);
        modEditObject::HaichiKukanKigouAuto();
        modEditObject::CheckTogireDuct();
        Redraw(true);
    });
}
