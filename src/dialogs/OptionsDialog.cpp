#include "dialogs/OptionsDialog.h"

#include "dialogs/DialogControls.h"
#include "dialogs/EditCommands.h"
#include "dialogs/MainRedisplay.h"
#include "fitting/MainWindowLink.h"
#include "foundation/clsINIFile.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "platform/VbFormat.h"
#include "platform/spread/Spread.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/EntryPolicy.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowFrame.h"
#include "project/clsBukkenData.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolBar>
#include <QTabBar>
#include <QVBoxLayout>

using namespace SekkeiJouken;

namespace {

// The help topic of each tab.
constexpr int32_t kTabHelp[3] = {42, 43, 44};

// Runs a handler when a watched widget gets or loses the focus.
class FocusWatch : public QObject
{
public:
    FocusWatch(QObject *parent, std::function<void()> gotFocus, std::function<void()> lostFocus)
        : QObject(parent), m_got(std::move(gotFocus)), m_lost(std::move(lostFocus))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return ui::guardedOr(true, [&] {
            if (event->type() == QEvent::FocusIn && m_got)
                m_got();
            else if (event->type() == QEvent::FocusOut && m_lost)
                m_lost();
            return QObject::eventFilter(watched, event);
        });
    }

private:
    std::function<void()> m_got;
    std::function<void()> m_lost;
};

GridRows readGrid(const spread::Spread *grid)
{
    GridRows rows = EmptyGrid();
    for (int32_t r = 1; r <= kGridRows; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            rows[size_t(r - 1)][size_t(c - 1)] = grid->GetText(c, r);
    return rows;
}

void writeGrid(spread::Spread *grid, const GridRows &rows)
{
    const bool redraw = grid->ReDraw();
    grid->setReDraw(false);
    for (int32_t r = 1; r <= kGridRows; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            grid->SetText(c, r, rows[size_t(r - 1)][size_t(c - 1)]);
    grid->setReDraw(redraw);
}

QRadioButton *checkedOf(const std::array<QRadioButton *, 2> &pair)
{
    return pair[0]->isChecked() ? pair[0] : pair[1];
}

int32_t codeOf(const std::array<QRadioButton *, 2> &pair)
{
    return checkedOf(pair) == pair[0] ? 0 : 1;
}

void setCode(const std::array<QRadioButton *, 2> &pair, int32_t code)
{
    pair[code == 0 ? 0 : 1]->setChecked(true);
}

} // namespace

frmオプション::frmオプション(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmオプション"));
    setWindowTitle(QStringLiteral("オプション"));
    ui::setFixedDialogFrame(this);
    createControls();
    Hyouji_Settei();
    showTab(0);
}

frmオプション::~frmオプション()
{
    // A box that has the focus loses it while the window is torn down, after
    // the state its handler writes is gone: the focus handlers end first.
    for (QLineEdit *box : {txtAsupekutoHi, txtFuusokuKyoyouHani})
        for (QObject *child : QObjectList(box->children()))
            if (dynamic_cast<FocusWatch *>(child))
                delete child;
}

void frmオプション::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edit = new dialogs::EditCommands(this, false, [this](dialogs::EditCommand c) { runCommand(int(c)); });
    layout->addWidget(edit->tbrToolbar);

    tab設計条件 = new QTabBar(this);
    tab設計条件->setObjectName(QStringLiteral("tab設計条件"));
    tab設計条件->addTab(QStringLiteral("全般"));
    tab設計条件->addTab(QStringLiteral("ダクト材質"));
    tab設計条件->addTab(QStringLiteral("空気の密度・動粘度"));
    tab設計条件->setDrawBase(true);
    layout->addWidget(tab設計条件);
    pages = new QStackedWidget(this);
    pages->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(pages);

    // ---- first tab
    framNyuuryokuSettei = new QWidget(pages);
    framNyuuryokuSettei->setObjectName(QStringLiteral("framNyuuryokuSettei"));
    auto *first = new QGridLayout(framNyuuryokuSettei);
    auto *limits = new QGroupBox(QStringLiteral("入力値の許容範囲"), framNyuuryokuSettei);
    auto *limitsLayout = new QGridLayout(limits);
    txtAsupekutoHi = new QLineEdit(limits);
    txtAsupekutoHi->setObjectName(QStringLiteral("txtAsupekutoHi"));
    txtAsupekutoHi->setMaxLength(5);
    txtFuusokuKyoyouHani = new QLineEdit(limits);
    txtFuusokuKyoyouHani->setObjectName(QStringLiteral("txtFuusokuKyoyouHani"));
    txtFuusokuKyoyouHani->setMaxLength(6);
    // Only keys that keep a number of the box's format pass, and Enter moves
    // on as Tab does. The velocity's lower limit of 2 is checked when the box
    // is left, not per key: a key check would refuse the 1 of 15. A paste
    // is held to the whole range at once.
    modPublic::AttachNumKeyPress(txtAsupekutoHi, QStringLiteral("##0.0"), kAsupekutoHiMinimum,
                                 kAsupekutoHiMaximum, true, QStringLiteral("アスペクト比の許容範囲"));
    modPublic::AttachNumKeyPress(txtFuusokuKyoyouHani, QStringLiteral("##0.00"), 0, kFuusokuKyoyouHaniMaximum,
                                 true, QStringLiteral("風速の許容範囲"), kFuusokuKyoyouHaniMinimum);
    for (QLineEdit *box : {txtAsupekutoHi, txtFuusokuKyoyouHani}) {
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(70);
        box->installEventFilter(new FocusWatch(
            box, [this, box] { textBox_GotFocus(box); }, [this, box] { textBox_LostFocus(box); }));
    }
    limitsLayout->addWidget(new QLabel(QStringLiteral("アスペクト比:"), limits), 0, 0);
    limitsLayout->addWidget(txtAsupekutoHi, 0, 1);
    limitsLayout->addWidget(new QLabel(QStringLiteral("風速:"), limits), 1, 0);
    limitsLayout->addWidget(txtFuusokuKyoyouHani, 1, 1);
    limitsLayout->addWidget(new QLabel(QStringLiteral("m/s"), limits), 1, 2);
    first->addWidget(limits, 0, 0);

    first->addWidget(dialogs::OptionGroup(framNyuuryokuSettei, QStringLiteral("長方形ダクトの風速算出方法"),
                                          QStringLiteral("optFuusokuSansyutuHouhou"), optFuusokuSansyutuHouhou,
                                          QStringLiteral("円形に換算"), QStringLiteral("長方形のまま"), Qt::Vertical),
                     0, 1);

    QGroupBox *units = dialogs::UnitsGroup(framNyuuryokuSettei, optAturyokuTani, optKancyouTani);
    first->addWidget(units, 1, 0);
    first->addWidget(dialogs::OptionGroup(framNyuuryokuSettei, QStringLiteral("局部抵抗「縮小」の抵抗計算時の風速"),
                                          QStringLiteral("optSyukusyouFuusoku"), optSyukusyouFuusoku,
                                          QStringLiteral("入口側の風速で計算 （国交省・工学会便覧方式）"),
                                          QStringLiteral("出口側の風速で計算"), Qt::Vertical),
                     1, 1);

    auto *boxes = new QGroupBox(QStringLiteral("ボックスの計算方法"), framNyuuryokuSettei);
    auto *boxesLayout = new QGridLayout(boxes);
    const QString boxLabels[2] = {QStringLiteral("チャンバー:"), QStringLiteral("制気口ボックス:")};
    for (int i = 0; i < 2; ++i) {
        auto *combo = new QComboBox(boxes);
        combo->setObjectName(QStringLiteral("cmbBoxCalcProcess(%1)").arg(i));
        combo->addItems({QStringLiteral("ボックス"), QStringLiteral("２行展開"), QStringLiteral("３行展開")});
        cmbBoxCalcProcess[size_t(i)] = combo;
        boxesLayout->addWidget(new QLabel(boxLabels[i], boxes), i, 0);
        boxesLayout->addWidget(combo, i, 1);
    }
    first->addWidget(boxes, 2, 0, 1, 2);
    pages->addWidget(framNyuuryokuSettei);

    // ---- the two grids
    const auto gridPage = [&](QWidget *&frame, const QString &frameName, spread::Spread *&grid,
                              const QString &gridName, clsEditSpread *&editObject, Table table) {
        frame = new QWidget(pages);
        frame->setObjectName(frameName);
        auto *l = new QVBoxLayout(frame);
        grid = new spread::Spread(frame);
        grid->setObjectName(gridName);
        setupGrid(grid, editObject, table);
        l->addWidget(grid);
        pages->addWidget(frame);
    };
    gridPage(framDakutoZaishitu, QStringLiteral("framDakutoZaishitu"), ssDakutoZaishitu,
             QStringLiteral("ssDakutoZaishitu"), clsesDakutoZaishitu, Table::Zaishitu);
    gridPage(framKuukiNoMitudoDounendo, QStringLiteral("framKuukiNoMitudoDounendo"), ssKuukiNoMitudoDounendo,
             QStringLiteral("ssKuukiNoMitudoDounendo"), clsesKuukiNoMitudoDounendo, Table::Kuuki);

    // ---- buttons
    layout->addLayout(dialogs::MasterButtonRow(this, cmdMasterUpdate, cmdClose, cmdCancel));
    connect(cmdMasterUpdate, &QPushButton::clicked, this, ui::guarded([this] { cmdMasterUpdate_Click(); }));

    connect(tab設計条件, &QTabBar::currentChanged, this, ui::guarded([this](int index) { showTab(index); }));
    const auto tabKey = [this](const QString &keys, bool forward) {
        auto *shortcut = new QShortcut(QKeySequence(keys), this);
        connect(shortcut, &QShortcut::activated, this,
                ui::guarded([this, forward] { modPublic::SelectNextTab(tab設計条件, forward); }));
    };
    tabKey(QStringLiteral("Ctrl+Tab"), true);
    tabKey(QStringLiteral("Ctrl+Shift+Tab"), false);
    tabKey(QStringLiteral("Ctrl+PgDown"), true);
    tabKey(QStringLiteral("Ctrl+PgUp"), false);
}

void frmオプション::setupGrid(spread::Spread *grid, clsEditSpread *&editObject, Table table)
{
    const bool zaishitu = table == Table::Zaishitu;
    grid->setMaxCols(3);
    grid->setMaxRows(kGridRows);
    grid->setSelectBlockOptions(spread::BlockOptions::Rows | spread::BlockOptions::Blocks);
    const QString headings[2][3] = {
        {QStringLiteral("省略名"), QStringLiteral("ダクト材質"), QStringLiteral("絶対粗度|[mm]")},
        {QStringLiteral("温度|[℃]"), QStringLiteral("密度|[kg/m3]"), QStringLiteral("動粘度|[10^-5m2/s]")}};
    const int32_t widths[2][3] = {{1400, 3600, 1100}, {1100, 1300, 1500}};
    const int32_t lengths[2][3] = {{10, 25, 4}, {5, 6, 5}};
    grid->setColWidth(0, 600);
    for (int32_t c = 1; c <= 3; ++c) {
        grid->setColWidth(c, widths[zaishitu ? 0 : 1][c - 1]);
        grid->setCol(c);
        grid->setRow(-1);
        grid->setCellType(spread::CellType::Edit);
        grid->setTypeMaxEditLen(lengths[zaishitu ? 0 : 1][c - 1]);
        if (!zaishitu || c == 3)
            grid->setTypeHAlign(spread::HAlign::Right);
        // Every value the column accepts is shown whole in the installed font.
        KeyRule numbers;
        if (CellNumbers(table, c, numbers))
            grid->FitColWidthToNumbers(c, numbers.format, numbers.minimum, numbers.maximum);
    }
    grid->setRowHeight(0, 540);
    if (!zaishitu)
        grid->setEditModeReplace(true);

    // Connect turns the "|" of the headings into line breaks.
    for (int32_t c = 1; c <= 3; ++c)
        grid->SetText(c, 0, headings[zaishitu ? 0 : 1][c - 1]);
    editObject = new clsEditSpread(this);
    edit->bindGrid(grid, editObject, QStringLiteral("No"), [this] { SetMenuEnabled(); }, false, true);
    int32_t width = 0;
    for (int32_t c = 0; c <= 3; ++c)
        width += grid->ColWidth(c);
    grid->setMinimumWidth(width / 15 + 24);
    grid->setMinimumHeight(300);

    connect(grid, spread::Spread::editModeSignal(), this,
            ui::guarded([this](int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade) {
                grid_EditMode(Col, Row, Mode, ChangeMade);
            }));
    connect(grid, &spread::Spread::KeyPress, this, ui::guarded([grid, table](int16_t &KeyAscii) {
                KeyRule rule;
                if (CellKeyRule(table, grid->ActiveCol(), rule))
                    modPublic::GridNumKeyPress(grid, KeyAscii, rule.format, rule.minimum, rule.maximum, true);
            }));
    // A pasted value is read through the same key rule.
    editObject->NumberCell = [table](int32_t Col, int32_t) -> std::optional<clsEditSpread::NumberEntry> {
        KeyRule rule;
        if (!CellKeyRule(table, Col, rule))
            return std::nullopt;
        return clsEditSpread::NumberEntry{rule.format, rule.minimum, rule.maximum};
    };

    // The framework's events; they act on the grid of the visible tab.
    connect(editObject, &clsEditSpread::AfterDelete, this, [this, editObject, zaishitu](int32_t Index) {
        if (zaishitu && editObject->SelType() != 0)
            m_shiyou.Deleted(Index);
    });
    connect(editObject, &clsEditSpread::AfterInsert, this, [this, zaishitu](int32_t Index) {
        if (zaishitu)
            m_shiyou.Inserted(Index);
    });
    connect(editObject, &clsEditSpread::BeforeDeleteCell, this,
            [this, editObject, grid](int32_t Col, int32_t Row, bool &) {
                if (editObject->SelType() == 0)
                    m_henkouMaeText = grid->GetText(Col, Row);
            });
    connect(editObject, &clsEditSpread::AfterDeleteCell, this, [this, editObject](int32_t Col, int32_t Row) {
        if (editObject->SelType() == 0)
            editEnd(Col, Row);
    });
    connect(editObject, &clsEditSpread::BeforePasteCell, this,
            [this, editObject, grid](int32_t Col, int32_t Row, int32_t, int32_t, bool &) {
                if (editObject->BufType() == 0)
                    m_henkouMaeText = grid->GetText(Col, Row);
            });
    connect(editObject, &clsEditSpread::AfterPasteCell, this, [this, editObject](int32_t Col, int32_t Row) {
        if (editObject->BufType() == 0)
            editEnd(Col, Row);
    });
    connect(editObject, &clsEditSpread::PasteItemData, this,
            [](int32_t, int32_t, bool &Cancel) { Cancel = true; });
}

// ------------------------------------------------------------------ filling

void frmオプション::Hyouji_Settei()
{
    clsBukkenData &b = *gBukkenData;
    const NyuuryokuSettei s = NyuuryokuSettei::Read(b);
    txtAsupekutoHi->setText(s.AsupekutoHi);
    txtFuusokuKyoyouHani->setText(s.FuusokuKyoyouHani);
    setCode(optFuusokuSansyutuHouhou, s.FuusokuSansyutuHouhou);
    setCode(optSyukusyouFuusoku, s.SyukusyouFuusoku);
    setCode(optKancyouTani, s.KancyouTani);
    setCode(optAturyokuTani, s.AturyokuTani);
    m_opening = {s.FuusokuSansyutuHouhou, s.KancyouTani, s.SyukusyouFuusoku};
    cmbBoxCalcProcess[0]->setCurrentIndex(s.BoxCalcProcessChamber);
    cmbBoxCalcProcess[1]->setCurrentIndex(s.BoxCalcProcessSilentBox);
    const Tables t = ReadTables(b);
    showTables(t);
    m_kuukiChanged = false;
}

SekkeiJouken::NyuuryokuSettei frmオプション::nyuuryokuSettei() const
{
    NyuuryokuSettei s;
    s.AsupekutoHi = txtAsupekutoHi->text();
    s.FuusokuKyoyouHani = txtFuusokuKyoyouHani->text();
    s.FuusokuSansyutuHouhou = codeOf(optFuusokuSansyutuHouhou);
    s.SyukusyouFuusoku = codeOf(optSyukusyouFuusoku);
    s.KancyouTani = codeOf(optKancyouTani);
    s.AturyokuTani = codeOf(optAturyokuTani);
    s.BoxCalcProcessChamber = int16_t(std::max(0, cmbBoxCalcProcess[0]->currentIndex()));
    s.BoxCalcProcessSilentBox = int16_t(std::max(0, cmbBoxCalcProcess[1]->currentIndex()));
    return s;
}

SekkeiJouken::Tables frmオプション::tables() const
{
    Tables t;
    t.Zaishitu = readGrid(ssDakutoZaishitu);
    t.Kuuki = readGrid(ssKuukiNoMitudoDounendo);
    t.Shiyou = m_shiyou;
    return t;
}

void frmオプション::showTables(const SekkeiJouken::Tables &t)
{
    writeGrid(ssDakutoZaishitu, t.Zaishitu);
    writeGrid(ssKuukiNoMitudoDounendo, t.Kuuki);
    m_shiyou = t.Shiyou;
}

// ------------------------------------------------------------------ tabs

void frmオプション::showTab(int index)
{
    if (index == m_shownTab || index < 0)
        return;
    for (spread::Spread *grid : {ssDakutoZaishitu, ssKuukiNoMitudoDounendo}) {
        if (grid->SelectionCount() > 0)
            grid->SetSelection(grid->ActiveCol(), grid->ActiveRow(), grid->ActiveCol(), grid->ActiveRow());
    }
    pages->setCurrentIndex(index);
    modHelp::SetHelpContextID(this, kTabHelp[index]);
    clses設計条件 = index == 1 ? clsesDakutoZaishitu : index == 2 ? clsesKuukiNoMitudoDounendo : nullptr;
    // A tab chosen with the arrow keys on the focused strip keeps the focus
    // there; otherwise the page's first control takes it, also at every
    // activation of the window. The dialog's own focus child: while the
    // window comes to the front the application has no focus widget yet.
    if (isVisible() && focusWidget() != tab設計条件) {
        QWidget *firstControl = index == 0   ? static_cast<QWidget *>(txtAsupekutoHi)
                                : index == 1 ? static_cast<QWidget *>(ssDakutoZaishitu)
                                             : static_cast<QWidget *>(ssKuukiNoMitudoDounendo);
        firstControl->setFocus();
    }
    SetMenuEnabled();
    m_shownTab = index;
}

void frmオプション::showEvent(QShowEvent *event)
{
    ui::guarded([&] {
        QDialog::showEvent(event);
        const int index = tab設計条件->currentIndex();
        m_shownTab = -1;
        showTab(index);
    })();
}

bool frmオプション::event(QEvent *event)
{
    // Each activation shows the visible tab anew: its grid's editing object
    // is chosen again and the commands are refreshed, so that text another
    // program put on the clipboard meanwhile can be pasted at once. The
    // window coming back from a message about the open edit's input is no
    // new activation: the edit keeps the focus, and the commands it
    // disabled stay so.
    if (event->type() == QEvent::WindowActivate && !ui::isReturnFromEntryMessage(this)) {
        ui::guarded([this] {
            m_shownTab = -1;
            showTab(tab設計条件->currentIndex());
        })();
    }
    return QDialog::event(event);
}

void frmオプション::SetMenuEnabled()
{
    using dialogs::EditCommand;
    const bool grid = clses設計条件 != nullptr;
    for (EditCommand c : {EditCommand::Cut, EditCommand::Copy, EditCommand::Insert, EditCommand::Delete,
                          EditCommand::CellEdit})
        edit->setEnabled(c, grid);
    // The switches follow the clipboard as a paste would set them, so that
    // text copied elsewhere is offered whatever was pasted last.
    if (grid)
        dialogs::PreparePaste(*clses設計条件);
    edit->setEnabled(EditCommand::Paste, grid && clses設計条件->IsPaste());
}

bool frmオプション::isZaishitu() const
{
    return clses設計条件 == clsesDakutoZaishitu;
}

SekkeiJouken::Table frmオプション::currentTable() const
{
    return isZaishitu() ? Table::Zaishitu : Table::Kuuki;
}

// ------------------------------------------------------------------ editing

void frmオプション::grid_EditMode(int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade)
{
    if (!clses設計条件)
        return;
    clses設計条件->EditMode(Mode, Col, Row);
    using dialogs::EditCommand;
    for (EditCommand c :
         {EditCommand::Cut, EditCommand::Copy, EditCommand::Paste, EditCommand::Insert, EditCommand::Delete})
        edit->setEnabled(c, Mode == 0);
    if (Mode != 0) {
        spread::Spread *grid = clses設計条件->ConnectedSpread();
        m_henkouMaeText = grid->GetText(Col, Row);
        if (isZaishitu())
            grid->setEditModeReplace(true);
        return;
    }
    SetMenuEnabled();
    if (ChangeMade)
        editEnd(Col, Row);
}

void frmオプション::editEnd(int32_t Col, int32_t Row)
{
    spread::Spread *grid = clses設計条件->ConnectedSpread();
    bool beep = false;
    const QString text = CellText(currentTable(), Col, grid->GetText(Col, Row), m_henkouMaeText, beep);
    if (beep)
        ui::Beep();
    grid->SetText(Col, Row, text);
    if (text != m_henkouMaeText) {
        markChanged();
        SetMenuEnabled();
    }
}

void frmオプション::markChanged()
{
    m_changed = true;
    if (!isZaishitu())
        m_kuukiChanged = true;
}

void frmオプション::CommitCellEdit()
{
    if (!clses設計条件)
        return;
    spread::Spread *grid = clses設計条件->ConnectedSpread();
    if (!grid->EditMode())
        return;
    const int32_t col = grid->ActiveCol();
    const int32_t row = grid->ActiveRow();
    grid->setEditMode(false);
    editEnd(col, row);
}

bool frmオプション::CheckZaishituNotInUse(int32_t Row1, int32_t Row2, const QString &action)
{
    const int32_t row = m_shiyou.FirstInUse(Row1, Row2);
    if (row == 0)
        return true;
    ui::MsgBox(ShiyouChuuMessage(row, action), ui::vbOKOnly | ui::vbExclamation);
    return false;
}

bool frmオプション::DeleteRows(bool NoCheckFlg)
{
    return clses設計条件 && clses設計条件->Delete(NoCheckFlg);
}

void frmオプション::runCommand(int command)
{
    using dialogs::EditCommand;
    if (!clses設計条件)
        return;
    clsEditSpread *e = clses設計条件;
    spread::Spread *grid = e->ConnectedSpread();
    const int32_t row1 = grid->SelBlockRow() < 1 ? grid->ActiveRow() : grid->SelBlockRow();
    const int32_t row2 = grid->SelBlockRow2() < 1 ? grid->ActiveRow() : grid->SelBlockRow2();
    switch (EditCommand(command)) {
    case EditCommand::Cut:
        CommitCellEdit();
        if (isZaishitu() && !CheckZaishituNotInUse(row1, row2, QStringLiteral("の切り取り")))
            return;
        if (e->Cut())
            markChanged();
        SetMenuEnabled();
        break;
    case EditCommand::Copy:
        CommitCellEdit();
        e->Copy();
        SetMenuEnabled();
        break;
    case EditCommand::Paste:
        dialogs::PreparePaste(*e);
        if (isZaishitu() && e->SelType() != 0 && !CheckZaishituNotInUse(row1, row2, QStringLiteral("への貼り付け")))
            return;
        e->Paste();
        markChanged();
        SetMenuEnabled();
        break;
    case EditCommand::Insert:
        e->Insert();
        markChanged();
        SetMenuEnabled();
        break;
    case EditCommand::Delete:
        if (isZaishitu() && !CheckZaishituNotInUse(row1, row2, QStringLiteral("の行削除")))
            return;
        DeleteRows(false);
        markChanged();
        break;
    case EditCommand::CellEdit:
        e->Edit();
        break;
    case EditCommand::RowCopy:
        break;
    }
}

// ------------------------------------------------------------------ first tab

void frmオプション::textBox_GotFocus(QLineEdit *box)
{
    if (box == txtAsupekutoHi) {
        m_asupekutoBefore = box->text();
        box->setText(vb::Format(modPublic::ValZenkaku(box->text()), QStringLiteral("##0.0")));
    } else {
        m_fuusokuBefore = box->text();
        const double v = modPublic::ValZenkaku(box->text());
        box->setText(v == 0 ? QString() : vb::Format(v, QStringLiteral("##0.00")));
    }
    box->selectAll();
}

void frmオプション::textBox_LostFocus(QLineEdit *box)
{
    // A value outside the range (a typed 0 the key filter lets through, an
    // emptied box) gets back the text the box held when it got the focus,
    // without a word; the focus moves on.
    const QString typed = box->text();
    if (box == txtAsupekutoHi)
        box->setText(AsupekutoHiText(typed, m_asupekutoBefore.isEmpty() ? typed : m_asupekutoBefore));
    else
        box->setText(FuusokuKyoyouHaniText(typed, m_fuusokuBefore.isEmpty() ? typed : m_fuusokuBefore));
}

bool frmオプション::CheckNyuuryokuSetteiHenkou()
{
    for (QLineEdit *box : {txtAsupekutoHi, txtFuusokuKyoyouHani})
        if (box->hasFocus())
            textBox_LostFocus(box);
    if (NyuuryokuSetteiHenkou(*gBukkenData, nyuuryokuSettei()))
        m_changed = true;
    return m_changed;
}

// ------------------------------------------------------------------ closing

bool frmオプション::CheckTableData()
{
    Tables t = tables();
    const auto showTable = [&](Table table) {
        const int tab = table == Table::Zaishitu ? 1 : 2;
        showTables(t);
        tab設計条件->setCurrentIndex(tab);
        showTab(tab);
        return table == Table::Zaishitu ? ssDakutoZaishitu : ssKuukiNoMitudoDounendo;
    };
    TableCheckUi checkUi;
    checkUi.Discard = [&](const TableProblem &p) {
        spread::Spread *grid = showTable(p.table);
        grid->SetSelection(-1, p.row, -1, p.row);
        ui::Beep();
        const bool yes = ui::MsgBox(p.question, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2) == ui::vbYes;
        grid->SetSelection(grid->ActiveCol(), grid->ActiveRow(), grid->ActiveCol(), grid->ActiveRow());
        if (!yes) {
            (p.table == Table::Zaishitu ? clsesDakutoZaishitu : clsesKuukiNoMitudoDounendo)
                ->SetActiveCell(p.col, p.row);
            grid->setFocus();
        }
        return yes;
    };
    checkUi.Empty = [&](Table table, const QString &text) {
        showTable(table);
        ui::MsgBox(text, ui::vbOKOnly | ui::vbExclamation);
    };
    const bool stay = SekkeiJouken::CheckTableData(t, checkUi);
    showTables(t);
    return stay;
}

void frmオプション::cmdMasterUpdate_Click()
{
    CommitCellEdit();
    if (CheckTableData())
        return;
    if (ui::MsgBox(MasterUpdateQuestion(), ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1) != ui::vbYes)
        return;
    for (QLineEdit *box : {txtAsupekutoHi, txtFuusokuKyoyouHani})
        if (box->hasFocus())
            textBox_LostFocus(box);
    const NyuuryokuSettei s = nyuuryokuSettei();
    const Tables t = tables();
    UpdateMaster([&](clsBukkenData &master) { return SaveSettei(master, s, t, true); });
}

void frmオプション::reject()
{
    m_cancelled = true;
    close();
}

void frmオプション::closeEvent(QCloseEvent *event)
{
    ui::guardedClose(event, [&] {
        if (m_closed || closing()) {
            m_closed = true;
            event->accept();
            done(m_cancelled ? QDialog::Rejected : QDialog::Accepted);
            return;
        }
        m_cancelled = false;
        event->ignore();
    });
}

// The closing sequence; false keeps the dialog open.
bool frmオプション::closing()
{
    CommitCellEdit();
    clsINIFile().SaveWindowPosition(this);
    if (QWidget *main = fitting::mainWindow().Form())
        main->repaint();
    if (m_cancelled)
        return true;
    if (!m_changed && !CheckNyuuryokuSetteiHenkou())
        return true;
    if (CheckTableData())
        return false;
    clsBukkenData &b = *gBukkenData;
    if (b.ReadOnly()) {
        ui::MsgBox(ReadOnlyMessage(), ui::vbOKOnly | ui::vbExclamation);
        return true;
    }
    const NyuuryokuSettei s = nyuuryokuSettei();
    const Tables t = tables();
    const bool kuukiSave = m_kuukiChanged;
    const OpeningCodes opening = m_opening;
    dialogs::RecalculateAllWithProgress([&](ui::Progress *progress) {
        return Store(b, s, t, kuukiSave, opening, dialogs::RowCalculatorCommit(), progress);
    });
    // The recalculation has redrawn the rows in the new units already.
    dialogs::ShowUnitsAndConditions(false);
    return true;
}
