// The main window as a whole: its controls, created once here; its creation,
// load and first activation (locale, folders, command-line file, crash
// recovery); resizing; closing; files dropped on it; and the hand-over items
// a second instance pokes.
#include "shell/frmMain.h"
#include "shell/frmHelp.h"

#include "drawing/edit/modEditObject.h"
#include "drawing/editor/EditorCanvasHost.h"
#include "drawing/editor/frmCanvasMain.h"
#include "drawing/model/modCanvas.h"
#include "drawing/render/clsCanvas.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/CanvasLimits.h"
#include "foundation/WorkingCopyRecords.h"
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "foundation/modStartup.h"
#include "grid/KeitouMeisaiRules.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "grid/modUtilityForm.h"
#include "platform/dao/Database.h"
#include "platform/spread/Spread.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextEntry.h"
#include "platform/win32/Files.h"
#include "platform/win32/Shell.h"
#include "project/DocumentServices.h"
#include "project/clsBukkenData.h"
#include "shell/modHelp.h"
#include "shell/modMain.h"
#include "shell/modUtilityOther.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QPointer<frmMain> s_instance;

// Twips of the window layout to pixels.
constexpr int px(int twips)
{
    return twips / 15;
}

// The key code of a key as the window's key events give it (Enter 13,
// Tab 9, letters and digits their upper-case character code).
int16_t vbKeyCode(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_F2:
        return 113;
    default:
        return key >= 0x20 && key <= 0x7E ? static_cast<int16_t>(key) : 0;
    }
}

// Shift 1, Ctrl 2, Alt 4.
int16_t vbShift(Qt::KeyboardModifiers modifiers)
{
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

} // namespace

frmMain *frmMain::instance()
{
    if (!s_instance) {
        s_instance = new frmMain;
        s_instance->Form_Load();
    }
    return s_instance;
}

bool frmMain::isLoaded()
{
    return !s_instance.isNull();
}

void frmMain::unload()
{
    if (!s_instance)
        return;
    frmMain *window = s_instance;
    s_instance = nullptr;
    window->Form_Unload();
    delete window;
}

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    // Creation: the document object the window keeps for its whole life.
    m_bukkenData = std::make_unique<clsBukkenData>();
    gBukkenData = m_bukkenData.get();
    connectDocument(m_bukkenData.get());

    createMenus();
    createToolbar();
    createHeader();
    createStatusBar();
    connectControls();
    DocumentServices::ProgressBar = prgMain;
    ui::Application::setErrorRecovery([] {
        modUtilityForm::SetBusyPointer(false);
        if (frmMain::isLoaded())
            frmMain::instance()->RestoreAfterError();
    });
}

frmMain::~frmMain()
{
    if (DocumentServices::ProgressBar == prgMain)
        DocumentServices::ProgressBar = nullptr;
    if (gBukkenData == m_bukkenData.get() || gBukkenData == m_newBukkenData.get())
        gBukkenData = nullptr;
}

QAction *frmMain::tbrButton(const QString &key) const
{
    const auto actions = tbrToolbar->actions();
    for (QAction *action : actions) {
        if (action->objectName() == key)
            return action;
    }
    return nullptr;
}

void frmMain::createMenus()
{
    auto item = [this](QMenu *menu, const QString &name, const QString &caption,
                       const QKeySequence &shortcut = {}) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        return action;
    };

    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = item(mnuFile, QStringLiteral("mnuFileNew"), QStringLiteral("新規作成(&N)..."));
    mnuFileOpen = item(mnuFile, QStringLiteral("mnuFileOpen"), QStringLiteral("開く(&O)..."));
    mnuFileSave = item(mnuFile, QStringLiteral("mnuFileSave"), QStringLiteral("上書き保存(&S)"));
    mnuFileSaveAs = item(mnuFile, QStringLiteral("mnuFileSaveAs"), QStringLiteral("名前を付けて保存(&A)..."));
    mnuFile->addSeparator();
    mnuFilePrint = item(mnuFile, QStringLiteral("mnuFilePrint"), QStringLiteral("印刷・Excel出力(&P)..."));
    mnuFile->addSeparator();
    mnuFileProperty = item(mnuFile, QStringLiteral("mnuFileProperty"), QStringLiteral("プロパティ(&I)"));
    mnuFileSep3 = mnuFile->addSeparator();
    mnuFileSep3->setObjectName(QStringLiteral("mnuFileSep3"));
    mnuFileSep3->setVisible(false);
    for (int16_t n = 1; n <= 5; ++n) {
        mnuFileHistry[n] = item(mnuFile, QStringLiteral("mnuFileHistry%1").arg(n), QString());
        mnuFileHistry[n]->setVisible(false);
    }
    mnuFile->addSeparator();
    mnuFileExit = item(mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("の終了(&X)"));
    // Says what the command is: it ends the program (and so this window).
    mnuFileExit->setMenuRole(QAction::QuitRole);
    for (QAction *action : {mnuFileSave, mnuFileSaveAs, mnuFilePrint, mnuFileProperty})
        action->setEnabled(false);

    mnuEdit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditCut = item(mnuEdit, QStringLiteral("mnuEditCut"), QStringLiteral("切り取り(&T)"),
                      QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy = item(mnuEdit, QStringLiteral("mnuEditCopy"), QStringLiteral("コピー(&C)"),
                       QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = item(mnuEdit, QStringLiteral("mnuEditPaste"), QStringLiteral("貼り付け(&P)"),
                        QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEdit->addSeparator();
    mnuEditRowCopy =
        item(mnuEdit, QStringLiteral("mnuEditRowCopy"), QStringLiteral("局部抵抗（行）コピー(&B)"));
    mnuEdit->addSeparator();
    mnuEditInsert = item(mnuEdit, QStringLiteral("mnuEditInsert"), QStringLiteral("行挿入(&I)"),
                         QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    mnuEditDelete = item(mnuEdit, QStringLiteral("mnuEditDelete"), QStringLiteral("削除(&D)"),
                         QKeySequence(Qt::Key_Delete));
    mnuEdit->addSeparator();
    mnuEditKyokubuTeikou =
        item(mnuEdit, QStringLiteral("mnuEditKyokubuTeikou"), QStringLiteral("局部抵抗の設定(&K)..."));
    mnuEditCellEdit = item(mnuEdit, QStringLiteral("mnuEditCellEdit"), QStringLiteral("セルの編集(&M)"),
                           QKeySequence(Qt::Key_F2));
    mnuEdit->addSeparator();
    mnuEdit風量_サイズ_ダクト材質の一括変更 =
        item(mnuEdit, QStringLiteral("mnuEdit風量_サイズ_ダクト材質の一括変更"),
             QStringLiteral("風量/サイズ/ダクト材質の一括変更(&R)..."));
    mnuEdit->addSeparator();
    mnuEditデータのチェック =
        item(mnuEdit, QStringLiteral("mnuEditデータのチェック"), QStringLiteral("データのチェック(&H)..."));

    mnuTool = menuBar()->addMenu(QStringLiteral("ツール(&T)"));
    mnuTool->setObjectName(QStringLiteral("mnuTool"));
    mnuToolKeitouTouroku =
        item(mnuTool, QStringLiteral("mnuToolKeitouTouroku"), QStringLiteral("系統の登録(&K)..."));
    mnuToolAisomeZu =
        item(mnuTool, QStringLiteral("mnuToolAisomeZu"), QStringLiteral("アイソメ図作成(&A)..."));
    mnuTool->addSeparator();
    mnuToolReCalc = item(mnuTool, QStringLiteral("mnuToolReCalc"), QStringLiteral("再計算(&R)..."));
    mnuTool->addSeparator();
    mnuToolSettingUserMaterial = item(mnuTool, QStringLiteral("mnuToolSettingUserMaterial"),
                                      QStringLiteral("ユーザー種類名の登録(&U)..."));
    mnuTool->addSeparator();
    mnuToolオプション =
        item(mnuTool, QStringLiteral("mnuToolオプション"), QStringLiteral("オプション(&O)..."));

    mnuHelp = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpFindTopic =
        item(mnuHelp, QStringLiteral("mnuHelpFindTopic"), QStringLiteral("目次とキーワード(&C)..."));
    mnuHelp->addSeparator();
    mnuHelpHomepage =
        item(mnuHelp, QStringLiteral("mnuHelpHomepage"), QStringLiteral("ヴォルラン ホームページ(&W)"));
    mnuHelp->addSeparator();
    mnuHelpAbout = item(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("バージョン情報(&A)..."));

    // Every Edit and Tool item starts disabled; the command-state refresh
    // enables them for the active cell.
    for (QMenu *menu : {mnuEdit, mnuTool}) {
        const auto actions = menu->actions();
        for (QAction *action : actions) {
            if (!action->isSeparator())
                action->setEnabled(false);
        }
    }

    // The pop-ups are not in the menu bar; their shortcuts belong to the
    // menu items, so the pop-up items carry none. Each pop-up item follows
    // the enabled state of its menu item.
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    auto popupItem = [this](const QString &name, QAction *twin) {
        QAction *action = mnuPopup->addAction(twin->text());
        action->setObjectName(name);
        followEnabledState(action, twin);
        return action;
    };
    mnuPopupCut = popupItem(QStringLiteral("mnuPopupCut"), mnuEditCut);
    mnuPopupCopy = popupItem(QStringLiteral("mnuPopupCopy"), mnuEditCopy);
    mnuPopupPaste = popupItem(QStringLiteral("mnuPopupPaste"), mnuEditPaste);
    mnuPopup->addSeparator();
    mnuPopupRowCopy = popupItem(QStringLiteral("mnuPopupRowCopy"), mnuEditRowCopy);
    mnuPopup->addSeparator();
    mnuPopupInsert = popupItem(QStringLiteral("mnuPopupInsert"), mnuEditInsert);
    mnuPopupDelete = popupItem(QStringLiteral("mnuPopupDelete"), mnuEditDelete);
    mnuPopup->addSeparator();
    mnuPopupKyokubuTeikou = popupItem(QStringLiteral("mnuPopupKyokubuTeikou"), mnuEditKyokubuTeikou);
    mnuPopupCellEdit = popupItem(QStringLiteral("mnuPopupCellEdit"), mnuEditCellEdit);
    mnuPopup->addSeparator();
    mnuPopup風量_サイズ_ダクト材質の一括変更 = popupItem(
        QStringLiteral("mnuPopup風量_サイズ_ダクト材質の一括変更"), mnuEdit風量_サイズ_ダクト材質の一括変更);
    mnuPopup->addSeparator();
    mnuPopupデータのチェック = popupItem(QStringLiteral("mnuPopupデータのチェック"), mnuEditデータのチェック);
    mnuPopup->addSeparator();
    mnuPopupAisomeZu = popupItem(QStringLiteral("mnuPopupAisomeZu"), mnuToolAisomeZu);

    mnuPopup2 = new QMenu(this);
    mnuPopup2->setObjectName(QStringLiteral("mnuPopup2"));
    mnuPopup2NameEdit = mnuPopup2->addAction(QStringLiteral("系統名の変更(&M)"));
    mnuPopup2NameEdit->setObjectName(QStringLiteral("mnuPopup2NameEdit"));
    mnuPopup2->addSeparator();
    mnuPopup2KeitouTouroku = mnuPopup2->addAction(QStringLiteral("系統の登録(&K)..."));
    mnuPopup2KeitouTouroku->setObjectName(QStringLiteral("mnuPopup2KeitouTouroku"));
    followEnabledState(mnuPopup2KeitouTouroku, mnuToolKeitouTouroku);
}

void frmMain::followEnabledState(QAction *twin, QAction *item)
{
    twin->setEnabled(item->isEnabled());
    connect(item, &QAction::enabledChanged, twin, &QAction::setEnabled);
}

void frmMain::createToolbar()
{
    tbrToolbar = addToolBar(QStringLiteral("tbrToolbar"));
    tbrToolbar->setObjectName(QStringLiteral("tbrToolbar"));
    tbrToolbar->setMovable(false);
    tbrToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each button runs the command of its menu item and follows that item's
    // enabled state, so the two never disagree.
    struct Button
    {
        const char *key;
        QString text;
        QString tip;
        QAction *item;
    };
    const Button buttons[] = {
        {"FileNew", QStringLiteral("新規"), QStringLiteral("新規作成"), mnuFileNew},
        {"FileOpen", QStringLiteral("開く"), QStringLiteral("開く"), mnuFileOpen},
        {"FileSave", QStringLiteral("保存"), QStringLiteral("上書き保存"), mnuFileSave},
        {"FilePrint", QStringLiteral("印刷"), QStringLiteral("印刷・Excel出力"), mnuFilePrint},
        {nullptr, {}, {}, nullptr},
        {"EditCut", QStringLiteral("切取"), QStringLiteral("切り取り"), mnuEditCut},
        {"EditCopy", QStringLiteral("コピー"), QStringLiteral("コピー"), mnuEditCopy},
        {"EditPaste", QStringLiteral("貼付"), QStringLiteral("貼り付け"), mnuEditPaste},
        {"EditRowCopy", QStringLiteral("行コピー"), QStringLiteral("局部抵抗（行）コピー"), mnuEditRowCopy},
        {"EditDelete", QStringLiteral("削除"), QStringLiteral("削除"), mnuEditDelete},
        {"EditInsert", QStringLiteral("行挿入"), QStringLiteral("行挿入"), mnuEditInsert},
        {nullptr, {}, {}, nullptr},
        {"Edit一括変更", QStringLiteral("一括変更"), QStringLiteral("風量/サイズ/ダクト材質の一括変更"),
         mnuEdit風量_サイズ_ダクト材質の一括変更},
        {"Editデータのチェック", QStringLiteral("チェック"), QStringLiteral("データのチェック"),
         mnuEditデータのチェック},
        {nullptr, {}, {}, nullptr},
        {"ToolKeitouTouroku", QStringLiteral("系統登録"), QStringLiteral("系統の登録"), mnuToolKeitouTouroku},
        {"ToolAisomeZu", QStringLiteral("アイソメ図"), QStringLiteral("アイソメ図作成"), mnuToolAisomeZu},
        {"ToolUserBuzaiSettei", QStringLiteral("ユーザー種類名"), QStringLiteral("ユーザー種類名の登録"),
         mnuToolSettingUserMaterial},
    };
    for (const Button &button : buttons) {
        if (!button.key) {
            tbrToolbar->addSeparator();
            continue;
        }
        QAction *action = tbrToolbar->addAction(button.text);
        const QString key = QString::fromUtf8(button.key);
        action->setObjectName(key);
        action->setToolTip(button.tip);
        followEnabledState(action, button.item);
        connect(action, &QAction::triggered, this, ui::guarded([this, key] { tbrToolbar_ButtonClick(key); }));
    }
}

void frmMain::createHeader()
{
    pctMain = new QWidget(this);
    pctMain->setObjectName(QStringLiteral("pctMain"));
    pctMain->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(pctMain);

    auto label = [this](const QString &name, const QString &text, int left, int top) {
        auto *l = new QLabel(text, pctMain);
        l->setObjectName(name);
        l->move(px(left), px(top));
        l->adjustSize();
        return l;
    };
    auto valueBox = [this](const QString &name, int left, int top, int width, Qt::Alignment alignment) {
        auto *box = new QLineEdit(pctMain);
        box->setObjectName(name);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);
        box->setAlignment(alignment);
        box->setGeometry(px(left), px(top), px(width), px(300));
        box->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFFC0; }"));
        QFont font = box->font();
        font.setPointSizeF(9.75);
        box->setFont(font);
        return box;
    };

    lblKeitou = label(QStringLiteral("lblKeitou"), QStringLiteral("系統:"), 120, 105);
    cmbKeitou = new QComboBox(pctMain);
    cmbKeitou->setObjectName(QStringLiteral("cmbKeitou"));
    cmbKeitou->setGeometry(px(120), px(360), px(3975), px(300));
    txtKeitouName = new QLineEdit(pctMain);
    txtKeitouName->setObjectName(QStringLiteral("txtKeitouName"));
    // The system name is stored in a text field of 255 bytes.
    ui::attachTextEntry(txtKeitouName, 255);
    txtKeitouName->setGeometry(px(240), px(480), px(3975), px(300));
    txtKeitouName->hide();
    cmdMaeKeitou = new QToolButton(pctMain);
    cmdMaeKeitou->setObjectName(QStringLiteral("cmdMaeKeitou"));
    cmdMaeKeitou->setArrowType(Qt::LeftArrow);
    cmdMaeKeitou->setGeometry(px(4140), px(315), px(350), px(335));
    cmdMaeKeitou->setEnabled(false);
    cmdTugiKeitou = new QToolButton(pctMain);
    cmdTugiKeitou->setObjectName(QStringLiteral("cmdTugiKeitou"));
    cmdTugiKeitou->setArrowType(Qt::RightArrow);
    cmdTugiKeitou->setGeometry(px(4485), px(315), px(350), px(335));
    cmdTugiKeitou->setEnabled(false);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    lblKeisanHouhou = label(QStringLiteral("lblKeisanHouhou"), QStringLiteral("計算方法:"), 5040, 120);
    txtKeisanHouhou = valueBox(QStringLiteral("txtKeisanHouhou"), 5040, 360, 1095, Qt::AlignCenter);
    lblOndoMidashi = label(QStringLiteral("lblOndoMidashi"), QStringLiteral("風温:"), 6540, 120);
    txtOndo = valueBox(QStringLiteral("txtOndo"), 6540, 360, 615, right);
    lblOndoTani = label(QStringLiteral("lblOndoTani"), QStringLiteral("℃"), 7200, 420);
    lblMitsudoMidashi = label(QStringLiteral("lblMitsudoMidashi"), QStringLiteral("密度:"), 7740, 120);
    txtMitsudo = valueBox(QStringLiteral("txtMitsudo"), 7740, 360, 735, right);
    lblMitsudoTani = label(QStringLiteral("lblMitsudoTani"), QStringLiteral("kg/m3"), 8520, 405);
    lblDounendoMidashi = label(QStringLiteral("lblDounendoMidashi"), QStringLiteral("動粘度:"), 9300, 120);
    txtDounendo = valueBox(QStringLiteral("txtDounendo"), 9300, 360, 675, right);
    lblDounendoTani = label(QStringLiteral("lblDounendoTani"), QStringLiteral("x10^-5m2/s"), 10020, 420);
    lblTeikouKeiMidashi = label(QStringLiteral("lblTeikouKeiMidashi"), QStringLiteral("抵抗計:"), 11220, 120);
    txtTeikouKei = valueBox(QStringLiteral("txtTeikouKei"), 11220, 360, 1035, right);
    m_teikouKeiDesignWidth = txtTeikouKei->width();
    lblTeikouKeiTani = label(QStringLiteral("lblTeikouKeiTani"), QStringLiteral("mmＨ2Ｏ"), 12300, 405);
    // Each heading stands right above its box: the Japanese font is taller
    // than the line the layout gives it, and its lower edge would be under
    // the box.
    for (auto [heading, box] : {std::pair<QLabel *, QWidget *>{lblKeisanHouhou, txtKeisanHouhou},
                                {lblOndoMidashi, txtOndo},
                                {lblMitsudoMidashi, txtMitsudo},
                                {lblDounendoMidashi, txtDounendo},
                                {lblTeikouKeiMidashi, txtTeikouKei}})
        heading->move(heading->x(), std::max(0, std::min(heading->y(), box->y() - heading->height())));

    linKeitouMeisaiSep = new QFrame(pctMain);
    linKeitouMeisaiSep->setObjectName(QStringLiteral("linKeitouMeisaiSep"));
    linKeitouMeisaiSep->setFrameShape(QFrame::HLine);
    linKeitouMeisaiSep->setFrameShadow(QFrame::Sunken);
    linKeitouMeisaiSep->setGeometry(0, px(780), px(7680), 2);

    ssKeitouMeisai = new spread::Spread(pctMain);
    ssKeitouMeisai->setObjectName(QStringLiteral("ssKeitouMeisai"));
    ssKeitouMeisai->move(0, px(795));

    clsesKeitouMeisai = new clsEditSpread(this);

    lblDDEActive = new QLabel(QStringLiteral("***"), this);
    lblDDEActive->setObjectName(QStringLiteral("lblDDEActive"));
    lblDDEActive->hide();
    lblDDEFileName = new QLabel(QStringLiteral("***"), this);
    lblDDEFileName->setObjectName(QStringLiteral("lblDDEFileName"));
    lblDDEFileName->hide();
}

void frmMain::createStatusBar()
{
    stsbarMain = new ui::StatusBar(this);
    stsbarMain->setObjectName(QStringLiteral("stsbarMain"));
    stsbarMain->addPanel(QStringLiteral("Message"), ui::StatusBar::AutoSize::Spring, 200);
    stsbarMain->addPanel(QStringLiteral("EditType"), ui::StatusBar::AutoSize::None, 110);
    stsbarMain->addPanel(QStringLiteral("Title"), ui::StatusBar::AutoSize::None, 240);
    setStatusBar(stsbarMain);
    prgMain = new ui::ProgressBar(stsbarMain);
    prgMain->setObjectName(QStringLiteral("prgMain"));
    prgMain->setTextVisible(false);
    prgMain->setFixedSize(150, 14);
    prgMain->hide();
}

void frmMain::connectControls()
{
    auto on = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this, ui::guarded([this, handler] { (this->*handler)(); }));
    };
    on(mnuFileNew, &frmMain::mnuFileNew_Click);
    on(mnuFileOpen, &frmMain::mnuFileOpen_Click);
    on(mnuFileSave, &frmMain::mnuFileSave_Click);
    on(mnuFileSaveAs, &frmMain::mnuFileSaveAs_Click);
    on(mnuFilePrint, &frmMain::mnuFilePrint_Click);
    on(mnuFileProperty, &frmMain::mnuFileProperty_Click);
    on(mnuFileExit, &frmMain::mnuFileExit_Click);
    for (int16_t n = 1; n <= 5; ++n)
        connect(mnuFileHistry[n], &QAction::triggered, this, ui::guarded([this, n] { mnuFileHistry_Click(n); }));

    connect(mnuEdit, &QMenu::aboutToShow, this, ui::guarded([this] { mnuEdit_Click(); }));
    on(mnuEditCut, &frmMain::mnuEditCut_Click);
    on(mnuEditCopy, &frmMain::mnuEditCopy_Click);
    on(mnuEditPaste, &frmMain::mnuEditPaste_Click);
    on(mnuEditRowCopy, &frmMain::mnuEditRowCopy_Click);
    on(mnuEditInsert, &frmMain::mnuEditInsert_Click);
    on(mnuEditDelete, &frmMain::mnuEditDelete_Click);
    on(mnuEditKyokubuTeikou, &frmMain::mnuEditKyokubuTeikou_Click);
    on(mnuEditCellEdit, &frmMain::mnuEditCellEdit_Click);
    on(mnuEdit風量_サイズ_ダクト材質の一括変更, &frmMain::mnuEdit風量_サイズ_ダクト材質の一括変更_Click);
    on(mnuEditデータのチェック, &frmMain::mnuEditデータのチェック_Click);
    on(mnuToolKeitouTouroku, &frmMain::mnuToolKeitouTouroku_Click);
    on(mnuToolAisomeZu, &frmMain::mnuToolAisomeZu_Click);
    on(mnuToolReCalc, &frmMain::mnuToolReCalc_Click);
    on(mnuToolSettingUserMaterial, &frmMain::mnuToolSettingUserMaterial_Click);
    on(mnuToolオプション, &frmMain::mnuToolオプション_Click);

    on(mnuPopupCut, &frmMain::mnuEditCut_Click);
    on(mnuPopupCopy, &frmMain::mnuEditCopy_Click);
    on(mnuPopupPaste, &frmMain::mnuEditPaste_Click);
    on(mnuPopupRowCopy, &frmMain::mnuEditRowCopy_Click);
    on(mnuPopupInsert, &frmMain::mnuEditInsert_Click);
    on(mnuPopupDelete, &frmMain::mnuEditDelete_Click);
    on(mnuPopupKyokubuTeikou, &frmMain::mnuEditKyokubuTeikou_Click);
    on(mnuPopupCellEdit, &frmMain::mnuEditCellEdit_Click);
    on(mnuPopup風量_サイズ_ダクト材質の一括変更, &frmMain::mnuEdit風量_サイズ_ダクト材質の一括変更_Click);
    on(mnuPopupデータのチェック, &frmMain::mnuEditデータのチェック_Click);
    on(mnuPopupAisomeZu, &frmMain::mnuToolAisomeZu_Click);
    on(mnuPopup2NameEdit, &frmMain::mnuEditCellEdit_Click);
    on(mnuPopup2KeitouTouroku, &frmMain::mnuToolKeitouTouroku_Click);

    on(mnuHelpFindTopic, &frmMain::mnuHelpFindTopic_Click);
    on(mnuHelpHomepage, &frmMain::mnuHelpHomepage_Click);
    on(mnuHelpAbout, &frmMain::mnuHelpAbout_Click);

    connect(stsbarMain, &ui::StatusBar::PanelDblClick, this,
            ui::guarded([this](const QString &key) { stsbarMain_PanelDblClick(key); }));
    connect(cmbKeitou, qOverload<int>(&QComboBox::activated), this, ui::guarded([this] { cmbKeitou_Click(); }));
    connect(cmdMaeKeitou, &QToolButton::clicked, this, ui::guarded([this] { cmdMaeKeitou_Click(); }));
    connect(cmdTugiKeitou, &QToolButton::clicked, this, ui::guarded([this] { cmdTugiKeitou_Click(); }));
    for (QWidget *watched : {static_cast<QWidget *>(pctMain), static_cast<QWidget *>(cmbKeitou),
                             static_cast<QWidget *>(cmdMaeKeitou), static_cast<QWidget *>(cmdTugiKeitou)})
        watched->installEventFilter(this);
    connectGridEvents();
}

void frmMain::connectDocument(clsBukkenData *document)
{
    // The same handlers serve the document being opened (NewBukkenData).
    connect(document, &clsBukkenData::GetNewFullPath, this, &frmMain::BukkenData_GetNewFullPath);
    connect(document, &clsBukkenData::CreateTempFile, this, &frmMain::BukkenData_CreateTempFile);
    connect(document, &clsBukkenData::KillTempFile, this, &frmMain::BukkenData_KillTempFile);
    connect(document, &clsBukkenData::BeforeOpen, this, &frmMain::BukkenData_BeforeOpen);
    connect(document, &clsBukkenData::AfterOpen, this, &frmMain::BukkenData_AfterOpen);
    connect(document, &clsBukkenData::OpenError, this, &frmMain::BukkenData_OpenError);
    connect(document, &clsBukkenData::BeforeUpdate, this, &frmMain::BukkenData_BeforeUpdate);
    connect(document, &clsBukkenData::AfterUpdate, this, &frmMain::BukkenData_AfterUpdate);
    connect(document, &clsBukkenData::UpdateError, this, &frmMain::BukkenData_UpdateError);
    connect(document, &clsBukkenData::CloseFile, this, &frmMain::BukkenData_CloseFile);
    connect(document, &clsBukkenData::WritesUndone, this, [this] { m_showStoredAfterError = true; });
}

void frmMain::Form_Load()
{
    modHelp::SetHelpContextID(this, 8);
    setAcceptDrops(true);
    setWindowTitle(modMain::AppTitle());
    mnuFileExit->setText(modMain::AppTitle() + QStringLiteral("の終了(&X)"));
    // The hidden row calculator of the whole program.
    frmKyokubuTeikouSettei::instance();

    resize(px(15360), px(10500));
    modUtilityForm::CenterForm(this, nullptr, false);
    const clsINIFile ini;
    ini.LoadWindowPosition(this, true);
    modUtilityForm::FitFormToScreen(this);

    // Process-wide folders, each ending with "/".
    auto folder = [](QString path) {
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        return path;
    };
    modPublic::DocumentFolder = folder(ini.DocumentFileFolder());
    modPublic::TextFolder = folder(ini.TextFileFolder());
    modPublic::MasterFolder = folder(modStartup::MasterFolder());
    modPublic::Picture1Folder = ini.Picture1Folder();
    modPublic::Picture2Folder = ini.Picture2Folder();
    // The user's own temporary folder; the program folder serves under the
    // same rule when there is none. It is looked at again before each use.
    modPublic::TempFolder.clear();
    modPublic::CheckedTempFolder();
    modPublic::CanvasMainOpenFlg = false;
    // The drawing's limits of its grid line count, for landscape paper.
    modCanvas::GridLineCntMax = 150;
    modCanvas::GridLineCntMin = 30;
    // The drawing's settings: grid column count, colours and font.
    modCanvas::LoadCanvasOption(ini);
    gCanvas().LoadFont(ini);

    // Recent files.
    bool anyHistory = false;
    for (int16_t n = 1; n <= 5; ++n) {
        const QString path = ini.FileHistry(n);
        mnuFileHistry[n]->setVisible(!path.isEmpty());
        if (!path.isEmpty()) {
            mnuFileHistry[n]->setText(FileHistoryCaption(n, path));
            anyHistory = true;
        }
    }
    mnuFileSep3->setVisible(anyHistory);

    // The grid: read-only until a project is shown.
    ssKeitouMeisai->setMaxRows(clsBukkenData::MaxMeisai);
    ssKeitouMeisai->setMaxCols(18);
    ssKeitouMeisai->setEditModeReplace(true);
    ssKeitouMeisai->setOperationMode(spread::OperationMode::ReadOnly);
    ssKeitouMeisai->setCol(-1);
    ssKeitouMeisai->setRow(-1);
    ssKeitouMeisai->setLockBackColor(frmMainGrid::LockBackColor);
    clsesKeitouMeisai->Connect(ssKeitouMeisai, QString());
    clsesKeitouMeisai->setOperationMode(0);
    clsesKeitouMeisai->EditModeReplaceChangeCancel = true;
    clsesKeitouMeisai->AllowDifferDestPos = true;
    clsesKeitouMeisai->PasteTextOnly = true;
    clsesKeitouMeisai->LockCellPasteCancel = true;
    clsesKeitouMeisai->LockCellDeleteCancel = true;
    // A pasted value goes into a numeric column as if its keys were typed
    // there, through the column's key filter.
    clsesKeitouMeisai->NumberCell = [](int32_t Col, int32_t) -> std::optional<clsEditSpread::NumberEntry> {
        clsBukkenData *b = gBukkenData;
        const auto rule =
            frmMainGrid::NumericRuleOf(Col, b ? b->KancyouTaniBangou() : 0, b ? b->AturyokuTaniBangou() : 0);
        if (!rule)
            return std::nullopt;
        return clsEditSpread::NumberEntry{rule->format, rule->keyMinimum, rule->keyMaximum};
    };
    SetupMeisaiGrid();

    prgMain->hide();
    modPublic::StatusMessage(QString(), this, stsbarMain);

    modPublic::SetComboDropDownHeight(cmbKeitou, 20);
    modPublic::SetControlEnabled(cmbKeitou, false);

    const struct
    {
        int32_t col;
        const char *first;
        const char *second;
    } headings[] = {{7, "風量", "[m3/h]"}, {8, "風速", "[m/s]"}, {9, "直径", "[mm]"}, {10, "幅", "[mm]"},
                    {11, "高さ", "[mm]"},  {13, "抵抗", "係数"}, {14, "単位", "抵抗"}};
    for (const auto &heading : headings)
        ssKeitouMeisai->SetText(heading.col, 0,
                                QString::fromUtf8(heading.first) + QStringLiteral("\r\n") +
                                    QString::fromUtf8(heading.second));
    Hyouji_TaniMidasi(false);
    RefreshCaption();

}

void frmMain::Form_FirstActivate()
{
    if (m_activated)
        return;
    // Set before any check: an activation while a check's message box
    // closes must not start the checks again.
    m_activated = true;
    modUtilityForm::SetBusyPointer(false);

    if (!modMain::IsJapaneseLocale()) {
        ui::MsgBox(QStringLiteral("ロケールを日本語 (例: ") + modMain::JapaneseLocaleSetting() +
                       QStringLiteral(") に設定してから再起動してください。"),
                   ui::vbOKOnly | ui::vbCritical);
        unloadSelf();
        return;
    }
    if (CheckFolders()) {
        unloadSelf();
        return;
    }
    pctMain_Resize();
    if (!Hyouji_TaniMidasi(true)) {
        unloadSelf();
        return;
    }
    if (!m_commandLine.isEmpty())
        OpenFromCommandLine();
    recoverWorkingDatabases();
    // Runs that were killed leave their working databases behind. The
    // recorded ones stay: each is another window's (or this one's), or waits
    // to be offered at a later start; so do the ones that carry a document's
    // mark. The others hold nothing to lose and are removed. The records are
    // read now, after the questions: a window may have recorded another
    // working database meanwhile.
    QStringList recorded;
    for (const WorkingCopyRecords::Record &record : WorkingCopyRecords().List())
        recorded << record.working;
    clsBukkenData::RemoveLeftoverWorkFiles(recorded);
}

void frmMain::recoverWorkingDatabases()
{
    // What a killed run may have left unsaved and no running window holds:
    // the recorded working databases first, in the order of their records,
    // then those that carry a document's mark and that no record names (it
    // was lost, or could not be written), in the working folder and in the
    // folders of the recorded ones (the temporary folder may have changed
    // since the crash). Each is asked about only while this window holds it
    // (dao::FileHold), and what decides the question is read under that
    // hold: a working database another window holds (a running one, a
    // stopped one, one between the closes and opens of a save), another
    // user's, or one that is gone by now is left alone unasked.
    struct Left
    {
        QString path;
        // The records that name it, each with the path as it is written
        // there; none when no record names it.
        std::vector<std::pair<int32_t, QString>> records;
        QString project; // as first recorded
    };
    const WorkingCopyRecords records;
    const std::vector<WorkingCopyRecords::Record> recorded = records.List();
    std::vector<Left> left;
    QStringList seen;
    QStringList folders{QDir::cleanPath(modPublic::TempFolder)};
    for (int32_t n = 1; n <= int32_t(recorded.size()); ++n) {
        const WorkingCopyRecords::Record &record = recorded[size_t(n - 1)];
        if (record.working.isEmpty())
            continue;
        const QFileInfo file(record.working);
        if (!folders.contains(QDir::cleanPath(file.absolutePath())))
            folders << QDir::cleanPath(file.absolutePath());
        // A failure of the test counts as "does not exist".
        if (!win32::FileExists(record.working)) {
            records.Forget(n, record.working);
            continue;
        }
        // A working database recorded twice is asked about once.
        const qsizetype at = seen.indexOf(file.absoluteFilePath());
        if (at >= 0) {
            left[size_t(at)].records.emplace_back(n, record.working);
            continue;
        }
        seen << file.absoluteFilePath();
        left.push_back({record.working, {{n, record.working}}, record.project});
    }
    // Only folders of the user's alone are looked through: in a folder that
    // others can write or take away (the shared temporary folder where older
    // versions worked) the names may be anyone's, and only the recorded ones
    // are the user's to look at.
    for (const QString &folder : folders) {
        if (!win32::IsPrivateFolder(folder))
            continue;
        QStringList names = win32::FindFiles(folder + QLatin1Char('/'), QStringLiteral("ZEL*.tmp"));
        names.sort();
        for (const QString &name : names) {
            const QString path = folder + QLatin1Char('/') + name;
            if (seen.contains(QFileInfo(path).absoluteFilePath()))
                continue;
            seen << QFileInfo(path).absoluteFilePath();
            left.push_back({path, {}, QString()});
        }
    }

    for (const Left &copy : left) {
        // Only a regular file of the user's own is looked at. A file this
        // process holds is not probed: closing the probe's descriptor would
        // drop the engine's locks of this process on it.
        struct stat st;
        if (::lstat(QFile::encodeName(copy.path).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || dao::Database::IsHeld(copy.path))
            continue;
        dao::FileHold hold = dao::FileHold::Take(copy.path);
        if (!hold.IsHeld())
            continue;
        // The working database names its project itself; older versions'
        // name it in the record alone, and one that no record names is
        // offered only with its mark. One in a folder that others can write
        // is not opened where it lies (the engine would take the companions
        // that lie beside it): its record tells.
        const std::optional<QString> marked = win32::IsPrivateFolder(QFileInfo(copy.path).absolutePath())
                                                  ? clsBukkenData::WorkingCopyOf(copy.path)
                                                  : std::nullopt;
        if (copy.records.empty() && !marked)
            continue;
        const QString project = marked && !marked->isEmpty() ? *marked : copy.project;
        QString prompt = QStringLiteral("削除されていないテンポラリファイルを見つけました。\r\n"
                                        "このファイルは以前、編集途中だった");
        if (!project.isEmpty())
            prompt += QStringLiteral(" '") + project + QStringLiteral("' である");
        prompt += QStringLiteral("可能性があります。\r\n\r\nこのテンポラリファイルを使用しますか?");
        if (ui::MsgBox(prompt, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2) == ui::vbYes) {
            const bool restored = takeOverWorkingDatabase(std::move(hold));
            // Moved into the working folder, it is recorded there now.
            if (!QFileInfo::exists(copy.path))
                for (const auto &[n, named] : copy.records)
                    records.Forget(n, named);
            // A window holds one project: once one is restored, the others
            // stay, to be offered at a later start. One whose restoring
            // failed stays as well.
            if (restored)
                return;
        } else {
            // With its log and the log's index: a later working database
            // that gets the same name must not find them.
            hold.DeleteFiles();
            for (const auto &[n, named] : copy.records)
                records.Forget(n, named);
        }
    }
}

bool frmMain::takeOverWorkingDatabase(dao::FileHold hold)
{
    // An editor opened on the project of the command line closes before
    // that project does; when the user keeps it, the working database
    // stays, to be offered at a later start.
    if (!closeDrawingEditor())
        return false;
    // A project opened from the command line is closed first, so that its
    // working database and lock are released properly.
    if (m_bukkenData->IsOpen()) {
        bool saved = false;
        if (m_bukkenData->FileClose(true, true, false, QString(), saved))
            return false;
    }
    // A document's working database lies in the working folder: one left
    // while the temporary folder was another is moved there first.
    const QString path = hold.Path();
    if (QDir(QFileInfo(path).absolutePath()) != QDir(modPublic::CheckedTempFolder())) {
        QString failure;
        hold = clsBukkenData::TakeIntoWorkingFolder(hold, &failure);
        if (!hold.IsHeld()) {
            ui::MsgBox(
                QStringLiteral("テンポラリファイル '") + path + QStringLiteral("' をワークフォルダ '") +
                    modPublic::TempFolder + QStringLiteral("' に移せないため、使用できません。") +
                    (failure.isEmpty() ? QString() : QStringLiteral("\r\n(") + failure + QStringLiteral(")")),
                ui::vbOKOnly | ui::vbExclamation);
            return false;
        }
    }
    const QString name = QFileInfo(hold.Path()).fileName();
    m_bukkenData->AdoptWorkingHold(std::move(hold));
    if (m_bukkenData->FileNew(QString(), QString(), QString(), 0, name))
        return false;
    // Older versions could leave a drawing and its rows out of step.
    modEditObject::BringDrawingsInStep(InstallEditorCanvasHost());
    RefreshAfterOpen(1);
    return true;
}

bool frmMain::CheckFolders()
{
    // The fitting figures (folder 1) and the drawing symbols (folder 2).
    const struct
    {
        const QString *folder;
        QString message;
    } pictures[] = {{&modPublic::Picture1Folder, QStringLiteral("ピクチャー１フォルダが見つかりません。")},
                    {&modPublic::Picture2Folder, QStringLiteral("ピクチャー２フォルダが見つかりません。")}};
    for (const auto &picture : pictures) {
        const QString folder = *picture.folder;
        if (folder.trimmed().isEmpty() || win32::FindFiles(folder, QStringLiteral("*.BMP")).isEmpty()) {
            ui::MsgBox(picture.message + QStringLiteral("\r\nプログラムを終了します。"),
                       ui::vbOKOnly | ui::vbCritical);
            return true;
        }
    }

    for (;;) {
        QString probe;
        bool failed = modPublic::CheckedTempFolder().trimmed().isEmpty();
        if (!failed) {
            failed = win32::GetTempFileName(modPublic::TempFolder, QStringLiteral("ZEL"), 0, probe) == 0 ||
                     !win32::FileExists(probe) || !win32::FolderExists(modPublic::TempFolder);
        }
        if (!probe.isEmpty())
            win32::DeleteFile(probe);
        if (!failed)
            return false;
        if (ui::MsgBox(
                QStringLiteral("ワークフォルダが見つかりません。\r\nワークフォルダを指定してください。"),
                ui::vbYesNo | ui::vbExclamation) != ui::vbYes)
            return true;
        // The chosen folder under the same rule as the temporary folder: one
        // that others can write gives a folder of the user's own in it.
        QString folder = BrowseForFolder();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        modPublic::TempFolder = win32::OwnTemporaryFolder(folder);
    }
}

QString frmMain::BrowseForFolder()
{
    return ui::BrowseForFolder(QStringLiteral("設定するフォルダを選んでください。")).value_or(QString());
}

bool frmMain::Form_QueryUnload()
{
    // The drawing editor closes first, as its own 閉じる closes it: the
    // project it shows is closed next.
    if (!closeDrawingEditor())
        return true;
    CommitPendingEdits();
    // Hidden windows go first (the hidden row calculator among them; it is
    // loaded again on its next use). A visible one left over refuses the
    // quit before the project is touched, so the user keeps it open.
    unloadHiddenWindows();
    if (otherVisibleWindows() > 0) {
        ui::MsgBox(modMain::AppTitle() + QStringLiteral("を終了できません。"),
                   ui::vbOKOnly | ui::vbInformation);
        return true;
    }
    if (m_bukkenData->IsOpen()) {
        modUtilityForm::SetBusyPointer(true);
        bool saved = false;
        const bool refused = m_bukkenData->FileClose(true, true, false, QString(), saved);
        modUtilityForm::SetBusyPointer(false);
        if (refused) {
            showIfDocumentLost();
            return true;
        }
    }
    return false;
}

void frmMain::unloadHiddenWindows()
{
    if (gKyokubuTeikouSettei && !gKyokubuTeikouSettei->isVisible())
        frmKyokubuTeikouSettei::unload();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this && !window->isVisible() && qobject_cast<QDialog *>(window) &&
            window->objectName().startsWith(QStringLiteral("frm")))
            window->deleteLater();
    }
}

int frmMain::otherVisibleWindows() const
{
    int count = 0;
    const auto windows = QApplication::topLevelWidgets();
    // The help is a viewer beside the program, not a window with work in it.
    const QWidget *help = frmHelp::existing();
    for (QWidget *window : windows) {
        if (window != this && window != help && window->isVisible() &&
            window->objectName().startsWith(QStringLiteral("frm")))
            ++count;
    }
    return count;
}

void frmMain::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    frmKyokubuTeikouSettei::unload();
    clsINIFile().SaveWindowPosition(this);
    setAcceptDrops(false);
}

void frmMain::unloadSelf()
{
    if (s_instance == this)
        s_instance = nullptr;
    Form_Unload();
    hide();
    deleteLater();
}

void frmMain::endProgram()
{
    unloadSelf();
    // The running event loop ends the program; before it runs (the
    // start-up), the unloaded window is enough, since the start-up then
    // returns that no window is shown. An exit with no loop running would
    // only make the next loop end at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void frmMain::changeEvent(QEvent *event)
{
    ui::guarded([&] {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated)
            Form_FirstActivate();
    })();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    ui::guardedClose(event, [&] {
        if (Form_QueryUnload()) {
            event->ignore();
            return;
        }
        event->accept();
        unloadSelf();
    });
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    linKeitouMeisaiSep->resize(pctMain->width(), linKeitouMeisaiSep->height());
}

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent *event)
{
    ui::guarded([&] {
        // Of several dropped files only the last one is opened.
        const auto urls = event->mimeData()->urls();
        for (auto it = urls.crbegin(); it != urls.crend(); ++it) {
            if (it->isLocalFile()) {
                event->acceptProposedAction();
                OpenFileByPath(it->toLocalFile(), true);
                return;
            }
        }
    })();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    return ui::guardedOr(true, [&] {
        if (watched == pctMain) {
            if (event->type() == QEvent::Resize)
                pctMain_Resize();
            else if (event->type() == QEvent::FocusIn)
                pctMain_GotFocus();
        } else if (watched == cmbKeitou && event->type() == QEvent::FocusIn) {
            cmbKeitou_GotFocus();
        } else if (watched == cmbKeitou && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            int16_t keyCode = vbKeyCode(key->key());
            cmbKeitou_KeyDown(keyCode, vbShift(key->modifiers()));
            if (keyCode == 0)
                return true;
        } else if (watched == cmbKeitou && event->type() == QEvent::ContextMenu) {
            // The right button on the selector offers its own pop-up.
            cmbKeitou->setFocus();
            mnuPopup2->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        } else if (watched == cmdMaeKeitou && event->type() == QEvent::FocusIn) {
            cmdMaeKeitou_GotFocus();
        } else if (watched == cmdTugiKeitou && event->type() == QEvent::FocusIn) {
            cmdTugiKeitou_GotFocus();
        }
        return QMainWindow::eventFilter(watched, event);
    });
}

void frmMain::RestoreAfterError()
{
    modUtilityForm::SetBusyPointer(false);
    prgMain->setVisible(false);
    modPublic::StatusMessage(QString(), this, stsbarMain);
    ssKeitouMeisai->setReDraw(true);
    // An operation whose writes could not be stored leaves the grid and the
    // system list showing what it did; they show the file's contents again.
    if (std::exchange(m_showStoredAfterError, false) && m_bukkenData->Database()) {
        const int32_t K = std::clamp(cmbKeitou->currentIndex() + 1, 1, std::max(1, m_bukkenData->KeitouSuu()));
        RefreshAfterOpen(int16_t(m_bukkenData->KeitouSuu() > 0 ? K : 0));
    }
    // The isometric-drawing command disables the window while its editor
    // is open; an error before the editor showed must not leave it so.
    if (!modPublic::CanvasMainOpenFlg)
        setEnabled(true);
}

void frmMain::lblDDEActive_Change()
{
    if (lblDDEActive->text().isEmpty())
        return;
    modUtilityOther::ForceForegroundWindow(this);
    pokeDDEItem(lblDDEActive, QString());
}

void frmMain::lblDDEFileName_Change()
{
    const QString path = lblDDEFileName->text();
    if (path.isEmpty())
        return;
    // A path that arrives while a dialog of this program or the drawing
    // editor is in front is not opened behind it. With no window of the
    // program in front, the editor closes first, as its 閉じる closes it;
    // the user may keep it. Either way the user is told what must close
    // first, so that the path is not lost unseen.
    const auto notOpened = [&path](const QString &inFront) {
        ui::MsgBox(QStringLiteral("'") + path + QStringLiteral("' を開けませんでした。\r\n開いている") +
                       inFront + QStringLiteral("を閉じてから、もう一度開いてください。"),
                   ui::vbOKOnly | ui::vbExclamation);
    };
    const auto editorWindow = [] {
        return QStringLiteral("「") + frmCanvasMain::instance()->windowTitle() +
               QStringLiteral("」ウィンドウ");
    };
    const QWidget *active = QApplication::activeWindow();
    // The editor's palette is a window of the editor's own.
    const QWidget *editor = frmCanvasMain::instance();
    const bool editorInFront = editor && active && (active == editor || active->parentWidget() == editor);
    if (QApplication::activeModalWidget() || (active && active != this && !editorInFront))
        notOpened(QStringLiteral("ダイアログボックス"));
    else if (editorInFront || !closeDrawingEditor())
        notOpened(editorWindow());
    else
        OpenFileByPath(path, true);
    pokeDDEItem(lblDDEFileName, QString());
}

void frmMain::pokeDDEItem(QLabel *item, const QString &text)
{
    item->setText(text);
    if (item == lblDDEActive)
        lblDDEActive_Change();
    else if (item == lblDDEFileName)
        lblDDEFileName_Change();
}
