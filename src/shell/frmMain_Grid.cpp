// The main window's detail grid as a view of the selected system: the
// grid's designed cell settings, the full redisplay, the display of one row,
// the cell locks, the section labels and their carry-down, the subtotals and
// the total, the system selector and its previous / next buttons.
//
// Every cell is written from the project data object; nothing lives in the
// grid alone except what the section-mark carry-down reads back (the shown
// labels).
#include "shell/frmMain.h"

#include "calc/RowResults.h"
#include "dialogs/KeitouTouroku.h"
#include "foundation/modPublic.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "platform/Vb.h"
#include "platform/spread/Spread.h"
#include "platform/spread/SpreadColor.h"
#include "project/clsBukkenData.h"
#include "grid/KeitouMeisaiRules.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QSignalBlocker>
#include <QScopeGuard>
#include <QToolButton>

#include <utility>

using namespace frmMainGrid;

namespace {

// A line edit keeps this many pixels between its frame and its text on
// either side.
constexpr int kLineEditTextMargin = 2;

// Redrawing suspended for the lifetime of the object, restored as it was.
// Only for changes all over the grid: resuming repaints the whole grid,
// which costs more than the few cells a row's redisplay writes.
class RedrawPause
{
public:
    explicit RedrawPause(spread::Spread *grid) : m_grid(grid), m_was(grid->ReDraw())
    {
        if (m_was)
            m_grid->setReDraw(false);
    }
    ~RedrawPause()
    {
        if (m_was)
            m_grid->setReDraw(true);
    }
    RedrawPause(const RedrawPause &) = delete;
    RedrawPause &operator=(const RedrawPause &) = delete;

private:
    spread::Spread *m_grid;
    bool m_was;
};

// Points the grid's property cursor at a block of cells (-1: every line).
void cursorBlock(spread::Spread *grid, int32_t col, int32_t row, int32_t col2, int32_t row2)
{
    grid->setCol(col);
    grid->setRow(row);
    grid->setCol2(col2);
    grid->setRow2(row2);
    grid->setBlockMode(true);
}

void cursorCell(spread::Spread *grid, int32_t col, int32_t row)
{
    grid->setBlockMode(false);
    grid->setCol(col);
    grid->setRow(row);
}

bool isDrawingType(clsBukkenData *b)
{
    return b->EditTypeID() == 1;
}

// The designed cell settings of the 18 columns: width (twips), type, the
// most characters a cell takes and the alignment.
struct ColumnDesign
{
    int32_t width;
    int32_t maxLength; // 0: none set
    int16_t align;
};
constexpr ColumnDesign kColumnDesign[ColCount + 1] = {
    {720, 0, spread::HAlign::Left},    // row numbers
    {315, 2, spread::HAlign::Left},    // 1 section start
    {270, 0, spread::HAlign::Center},  // 2 "～"
    {315, 2, spread::HAlign::Left},    // 3 section end
    {360, 3, spread::HAlign::Right},   // 4 type number
    {2625, 50, spread::HAlign::Left},  // 5 type name
    {1140, 0, spread::HAlign::Left},   // 6 duct material
    {645, 7, spread::HAlign::Right},   // 7 air volume
    {525, 7, spread::HAlign::Right},   // 8 velocity
    {645, 7, spread::HAlign::Right},   // 9 diameter
    {645, 7, spread::HAlign::Right},   // 10 width
    {645, 7, spread::HAlign::Right},   // 11 height
    {675, 7, spread::HAlign::Right},   // 12 dynamic pressure
    {690, 7, spread::HAlign::Right},   // 13 coefficient
    {495, 7, spread::HAlign::Right},   // 14 unit resistance
    {645, 7, spread::HAlign::Right},   // 15 duct length
    {675, 7, spread::HAlign::Right},   // 16 resistance
    {735, 9, spread::HAlign::Right},   // 17 section resistance
    {2235, 255, spread::HAlign::Left}, // 18 remarks
};

// The numeric columns in the formats they show their values in (the length
// in both units). A typed value ranges over what its column accepts, a
// computed one over all that its format holds.
struct NumberColumn
{
    int32_t col;
    const char16_t *format;
    int32_t lengthUnit;
};
constexpr NumberColumn kNumberColumns[] = {
    {Col::SyuruiBangou, u"##0", 0}, {Col::Fuuryou, u"###,##0", 0},  {Col::Fuusoku, u"##0.00", 0},
    {Col::Cyokkei, u"###,##0", 0},  {Col::Haba, u"###,##0", 0},     {Col::Takasa, u"###,##0", 0},
    {Col::Douatu, u"###0.00", 0},   {Col::Keisuu, u"###0.00", 0},   {Col::TaniTeikou, u"##0.00", 0},
    {Col::Kancyou, u"##0.000", 0},  {Col::Kancyou, u"###,##0", 1},  {Col::Teikou, u"###0.00", 0},
    {Col::TeikouKei, u"####0.00", 0},
};

QString heading(const QString &line1, const QString &line2)
{
    return line1 + QStringLiteral("\r\n") + line2;
}

} // namespace

void frmMain::SetupMeisaiGrid()
{
    spread::Spread *ss = ssKeitouMeisai;
    RedrawPause pause(ss);
    SetDesignedColumnWidths();
    for (int32_t c = 1; c <= ColCount; ++c) {
        const ColumnDesign &d = kColumnDesign[c];
        cursorBlock(ss, c, -1, c, -1);
        ss->setCellType(c == Col::Zaishitu ? spread::CellType::ComboBox : spread::CellType::Edit);
        ss->setTypeHAlign(d.align);
        if (d.maxLength > 0)
            ss->setTypeMaxEditLen(d.maxLength);
    }
    ss->setBlockMode(false);
    // Headings of the columns without a unit (the value columns' headings
    // are set with their units).
    const std::pair<int32_t, QString> fixed[] = {
        {Col::KukanStart, heading(QStringLiteral("区"), QStringLiteral("間"))},
        {Col::Kara, QStringLiteral("～")},
        {Col::KukanEnd, heading(QStringLiteral("区"), QStringLiteral("間"))},
        {Col::SyuruiBangou, heading(QStringLiteral("種類"), QStringLiteral("No"))},
        {Col::SyuruiMeisyou, QStringLiteral("種類")},
        {Col::Zaishitu, heading(QStringLiteral("ダクト"), QStringLiteral("材質"))},
        {Col::Bikou, QStringLiteral("備考")},
    };
    for (const auto &[col, text] : fixed)
        ss->SetText(col, 0, text);
    ss->setRowHeight(0, 540);
    // Until a project is shown the grid takes no input and its headings are
    // grey, as after a project is closed.
    ss->setShadowText(spread::SysColor::GrayText);
    ss->setEnabled(false);
}

void frmMain::SetDesignedColumnWidths()
{
    spread::Spread *ss = ssKeitouMeisai;
    for (int32_t c = 0; c <= ColCount; ++c)
        SetDesignedColWidth(c);
    for (const auto &[col, width] : m_draggedColWidths)
        ss->setColWidth(col, width);
    FitTextColumns();
}

void frmMain::SetDesignedColWidth(int32_t col)
{
    spread::Spread *ss = ssKeitouMeisai;
    ss->setColWidth(col, kColumnDesign[col].width);
    // Each number the grid can show is shown whole; the narrow designed
    // widths hold only five digits in the installed font.
    for (const NumberColumn &n : kNumberColumns) {
        if (n.col != col)
            continue;
        const QString format = QString::fromUtf16(n.format);
        const auto rule = NumericRuleOf(n.col, n.lengthUnit, 0);
        ss->FitColWidthToNumbers(n.col, format, rule ? rule->minimum : 0,
                                 rule ? rule->maximum : spread::Spread::FormatMaximum(format));
    }
    // A row of class 19 shows the system's air-handling-unit resistance in
    // brackets, as the system registration takes it.
    if (col == Col::Teikou) {
        const auto unit = KeitouTouroku::NumbersOf(KeitouTouroku::KuuchoukiTeikou);
        QStringList bracketed;
        for (const QString &text : spread::Spread::WidestNumberTexts(unit->format, unit->minimum, unit->maximum))
            bracketed << QLatin1Char('(') + text + QLatin1Char(')');
        ss->FitColWidthToTexts(Col::Teikou, bracketed);
    }
}

void frmMain::FitTextColumns()
{
    // The type names and the remarks are never cut shorter than designed:
    // where the window is narrower than the columns, the grid scrolls
    // sideways. Where it is wider, the remarks take the room left over
    // instead of leaving it empty.
    spread::Spread *ss = ssKeitouMeisai;
    const auto baseWidth = [&](int32_t col) {
        const auto dragged = m_draggedColWidths.find(col);
        return dragged != m_draggedColWidths.end() ? dragged->second : kColumnDesign[col].width;
    };
    ss->setColWidth(Col::SyuruiMeisyou, baseWidth(Col::SyuruiMeisyou));
    int32_t others = 0;
    for (int32_t c = 1; c < Col::Bikou; ++c)
        others += ss->ColWidth(c);
    ss->setColWidth(Col::Bikou, std::max(baseWidth(Col::Bikou), ss->ViewWidth() - others));
}

void frmMain::ZentaiKoushin()
{
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    const int32_t K = cmbKeitou->currentIndex() + 1;
    const bool drawing = isDrawingType(b);
    {
        RedrawPause pause(ss);
        cursorBlock(ss, -1, -1, -1, -1);
        ss->setAction(spread::Action::DeselectBlock);

        cursorBlock(ss, Col::KukanStart, 1, Col::KukanEnd, RowCount);
        ss->setLock(drawing);
        ss->setBackColor(drawing ? LockBackColor : WhiteColor);

        cursorBlock(ss, 1, 1, ColCount, RowCount);
        ss->setAction(spread::Action::ClearText);

        if (drawing) {
            cursorBlock(ss, Col::SyuruiBangou, 1, ColCount, RowCount);
            ss->setLock(true);
        } else {
            cursorBlock(ss, Col::SyuruiBangou, 1, Col::SyuruiMeisyou, RowCount);
            ss->setLock(false);
            cursorBlock(ss, Col::Zaishitu, 1, ColCount, RowCount);
            ss->setLock(true);
        }
        cursorBlock(ss, Col::SyuruiBangou, 1, Col::Kancyou, RowCount);
        ss->setBackColor(WhiteColor);
        ss->setBlockMode(false);

        const bool enabled = b->KeitouSuu() > 0;
        ss->setEnabled(enabled);
        ss->setShadowText(enabled ? spread::SysColor::ButtonText : spread::SysColor::GrayText);
        ss->setOperationMode(enabled ? spread::OperationMode::Normal : spread::OperationMode::ReadOnly);

        SetDuctMaterialList();

        if (K >= 1) {
            m_materialFlags.emplace();
            m_materialFlags->fill(-1);
            const auto forget = qScopeGuard([this] { m_materialFlags.reset(); });
            const int32_t n = b->MeisaiSuu(K);
            for (int32_t i = 0; i < n; ++i) {
                const int32_t M = b->MeisaiBangouByIndex(K, i);
                if (M < 1 || M > RowCount)
                    continue;
                const int32_t T = b->KyokubuTeikouBangou(K, M);
                if (T != 0) {
                    ss->SetText(Col::SyuruiBangou, M, vb::Trim(vb::Format(T, QStringLiteral("##0"))));
                    ss->SetText(Col::SyuruiMeisyou, M, b->KyokubuTeikouMeisyou(K, M));
                }
                KeitouMeisai_SetLock(K, M);
                BubunKoushin(K, M);
            }
        }
        Hyouji_Kukan(1);

        if (isVisible()) {
            ss->setLeftCol(1);
            ss->setTopRow(1);
            if (vb::Trim(ss->GetText(Col::KukanStart, 1)).isEmpty())
                clsesKeitouMeisai->SetActiveCell(Col::KukanStart, 1);
            else
                clsesKeitouMeisai->SetActiveCell(Col::SyuruiMeisyou, 1);
        }
        Hyouji_Meisai_TeikouKei();
    }
}

bool frmMain::asksMaterial(int32_t T)
{
    if (T < 1 || T > 200)
        return false;
    if (!m_materialFlags)
        return RowResults::AsksMaterial(*gBukkenData, T);
    int8_t &flag = (*m_materialFlags)[size_t(T)];
    if (flag < 0)
        flag = RowResults::AsksMaterial(*gBukkenData, T) ? 1 : 0;
    return flag == 1;
}

bool frmMain::showsRow(int32_t K, int32_t M) const
{
    return IsGridRow(M) && K == cmbKeitou->currentIndex() + 1;
}

void frmMain::BubunKoushin(int32_t K, int32_t M)
{
    // A row parked by the drawing (the fitting dialog commits one when an
    // object off the route is edited), or a row of another system than the
    // one shown (a data edit in the drawing editor on another system), has
    // no cells to show it in.
    if (!showsRow(K, M))
        return;
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    const int32_t T = b->KyokubuTeikouBangou(K, M);
    const int32_t pressureUnit = b->AturyokuTaniBangou();
    const int32_t lengthUnit = b->KancyouTaniBangou();

    cursorCell(ss, Col::Zaishitu, M);
    ss->setTypeComboBoxCurSel(
        int16_t(asksMaterial(T) ? b->DakutoZaishituBangou(K, M) - 1 : -1));
    if (T == 0)
        return;

    // What the row holds that stands for nothing (a row no one filled in,
    // a velocity an earlier program computed from an empty ratio) is blank,
    // as on paper: -1 shows as blank in every column below.
    const RowResults::Shown shown = RowResults::Of(*b, K, M);
    const auto entered = [&](int32_t value) { return shown.entered ? value : -1; };
    ss->SetText(Col::Fuuryou, M, SizeText(entered(b->Fuuryou(K, M))));
    ss->SetText(Col::Cyokkei, M, SizeText(entered(b->DakutoSunpou_Cyokkei(K, M))));
    ss->SetText(Col::Haba, M, SizeText(entered(b->DakutoSunpou_Haba(K, M))));
    ss->SetText(Col::Takasa, M, SizeText(entered(b->DakutoSunpou_Takasa(K, M))));
    const bool kancyouLocked = ss->data().cell(Col::Kancyou, M).lock;
    ss->SetText(Col::Kancyou, M, KancyouText(entered(b->Kancyou(K, M)), kancyouLocked, lengthUnit));
    ss->SetText(Col::Fuusoku, M, FuusokuText(shown.velocity ? b->Fuusoku(K, M) : -1));
    ss->SetText(Col::Douatu, M, DouatuText(shown.dynamicPressure ? b->Douatu(K, M) : -1, pressureUnit));

    QString kigou;
    bool kensetusyou = false;
    const bool hasTable = !b->KeisuuTableName(T, kigou, kensetusyou).isEmpty();
    const double keisuu = shown.resistance ? b->TeikouKeisuu(K, M) : -1;
    if (hasTable && keisuu != -1) {
        cursorCell(ss, Col::Keisuu, M);
        ss->setForeColor(b->TeikouKeisuuEditFlag(K, M) ? EditedKeisuuColor : spread::SysColor::WindowText);
    }
    ss->SetText(Col::Keisuu, M, KeisuuText(hasTable, keisuu));
    ss->SetText(Col::TaniTeikou, M,
                TaniTeikouText(shown.resistance ? b->TaniTeikou(K, M) : -1, kancyouLocked, pressureUnit));

    cursorCell(ss, Col::Teikou, M);
    if (b->Bunrui_ID2(T) == 19) {
        ss->SetText(Col::Teikou, M, KuuchoukiTeikouText(b->KuuchoukiTeikou(K), pressureUnit));
        ss->setTypeMaxEditLen(8);
    } else {
        ss->SetText(Col::Teikou, M, TeikouText(shown.resistance ? b->Teikou(K, M) : -1, pressureUnit));
        ss->setTypeMaxEditLen(7);
    }
    ss->SetText(Col::Bikou, M, b->Bikou(K, M));
}

void frmMain::KeitouMeisai_SetLock(int32_t K, int32_t M)
{
    if (!showsRow(K, M))
        return;
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    LockSource row;
    row.type = b->KyokubuTeikouBangou(K, M);
    row.hasRecord = b->MeisaiUmu(K, M);
    row.asksMaterial = asksMaterial(row.type);
    if (row.type >= 1 && row.type <= 200) {
        for (int32_t j = 0; j < 4; ++j)
            for (int32_t i = 0; i < 4; ++i)
                row.labels[size_t(4 * j + i)] = b->NyuuryokuKoumoku(row.type, j, i, K, M);
        QString kigou;
        bool kensetusyou = false;
        row.hasKeisuuTable = !b->KeisuuTableName(row.type, kigou, kensetusyou).isEmpty();
        row.keisuu = b->TeikouKeisuu(K, M);
    }
    const auto unlocked = UnlockedColumns(row);
    for (int32_t c = Col::SyuruiBangou; c <= ColCount; ++c) {
        cursorCell(ss, c, M);
        ss->setLock(!unlocked[size_t(c)]);
    }
}

void frmMain::Hyouji_Kukan(int32_t FromRow)
{
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    const int32_t K = cmbKeitou->currentIndex() + 1;
    if (FromRow < 1)
        FromRow = 1;
    // From a parked row down there is no grid row to label.
    if (FromRow > RowCount)
        return;
    cursorBlock(ss, Col::KukanStart, FromRow, Col::KukanEnd, RowCount);
    ss->setAction(spread::Action::ClearText);
    ss->setBlockMode(false);
    if (K < 1)
        return;
    const std::vector<KukanRow> rows = KukanRowsOf(*b, K);
    for (int32_t M : KukanLabelRows(rows, FromRow)) {
        const KukanRow &row = rows[size_t(M - 1)];
        ss->SetText(Col::KukanStart, M, row.start);
        ss->SetText(Col::Kara, M, QStringLiteral("～"));
        ss->SetText(Col::KukanEnd, M, row.end);
    }
}

void frmMain::Kukan_Hikitugi(int32_t K, int32_t M)
{
    // The carry-down follows the runs the grid shows. A parked row is in
    // no run: the rows numbered just below it belong to other objects, and
    // it takes its marks from the drawing's section marks once it is on
    // the route.
    if (!IsGridRow(M))
        return;
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    // It runs to the next row that shows a label. The grid shows the labels
    // of the selected system, and as the project holds them except while
    // the drawing editor is open (the editor changes rows; the grid shows
    // them again when it closes). A data edit in the editor, on whichever
    // system, takes the labels the grid would show for system K, from its
    // rows before the carry-down changes any: the labels of another system,
    // or stale ones, would let the marks run on over sections of their own.
    std::vector<bool> labelled(size_t(RowCount) + 1, false);
    if (showsRow(K, M) && !modPublic::CanvasMainOpenFlg) {
        for (int32_t r = M + 1; r <= RowCount; ++r)
            labelled[size_t(r)] = !vb::Trim(ss->GetText(Col::KukanStart, r)).isEmpty() ||
                                  !vb::Trim(ss->GetText(Col::KukanEnd, r)).isEmpty();
    } else {
        for (int32_t r : KukanLabelRows(KukanRowsOf(*b, K), 1))
            labelled[size_t(r)] = true;
    }
    QString S = b->KukanStart(K, M);
    QString E = b->KukanEnd(K, M);
    if (S.isEmpty() && E.isEmpty()) {
        for (int32_t r = M - 1; r >= 1; --r) {
            if (!b->MeisaiUmu(K, r))
                continue;
            S = b->KukanStart(K, r);
            E = b->KukanEnd(K, r);
            if (b->MeisaiUmu(K, M)) {
                b->setKukanStart(K, M, S);
                b->setKukanEnd(K, M, E);
            }
            break;
        }
    }
    for (int32_t r = M + 1; r <= RowCount; ++r) {
        if (labelled[size_t(r)])
            break;
        if (b->MeisaiUmu(K, r)) {
            b->setKukanStart(K, r, S);
            b->setKukanEnd(K, r, E);
        }
    }
}

void frmMain::Hyouji_Meisai_TeikouKei()
{
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    const int32_t K = cmbKeitou->currentIndex() + 1;
    const int32_t pressureUnit = b->AturyokuTaniBangou();
    cursorBlock(ss, Col::TeikouKei, 1, Col::TeikouKei, RowCount);
    ss->setAction(spread::Action::ClearText);
    ss->setBlockMode(false);
    if (K >= 1) {
        for (int32_t M : SubtotalRows(KukanRowsOf(*b, K)))
            ss->SetText(Col::TeikouKei, M, TeikouKeiText(b->TeikouKei(K, M), pressureUnit));
    }
    if (b->KeitouSuu() <= 0 || K < 1)
        txtTeikouKei->setText(QString());
    else
        txtTeikouKei->setText(KeitouTeikouKeiText(b->KeitouTeikouKei(K), pressureUnit));
    FitTeikouKeiBox();
}

void frmMain::FitTeikouKeiBox()
{
    // The system total is never shown with its leading digits cut off: a
    // total wider than the box widens the box to the right, where the header
    // has room, and its unit moves along; it never gets narrower than designed.
    const int frame = txtTeikouKei->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, txtTeikouKei);
    const QMargins margins = txtTeikouKei->textMargins();
    const int needed = QFontMetrics(txtTeikouKei->font()).horizontalAdvance(txtTeikouKei->text()) + 2 * frame +
                       margins.left() + margins.right() + 2 * kLineEditTextMargin + 1;
    const int unitGap = lblTeikouKeiTani->x() - txtTeikouKei->geometry().right();
    txtTeikouKei->resize(std::max(m_teikouKeiDesignWidth, needed), txtTeikouKei->height());
    lblTeikouKeiTani->move(txtTeikouKei->geometry().right() + unitGap, lblTeikouKeiTani->y());
}

void frmMain::FillSystemCombo()
{
    clsBukkenData *b = gBukkenData;
    {
        const QSignalBlocker blocker(cmbKeitou);
        cmbKeitou->clear();
        if (b && b->IsOpen()) {
            for (int32_t K = 1; K <= clsBukkenData::MaxKeitou; ++K)
                if (!b->KeitouMei(K).isEmpty())
                    cmbKeitou->addItem(b->KeitouTitle(K));
        }
        cmbKeitou->setCurrentIndex(-1);
    }
    modPublic::SetControlEnabled(cmbKeitou, cmbKeitou->count() > 0);
}

void frmMain::cmdMaeKeitou_Click()
{
    ssKeitouMeisai->setFocus();
    HyoujiKeitouIndex = -1;
    cmbKeitou->setCurrentIndex(cmbKeitou->currentIndex() - 1);
    cmbKeitou_Click();
}

void frmMain::cmdTugiKeitou_Click()
{
    ssKeitouMeisai->setFocus();
    HyoujiKeitouIndex = -1;
    cmbKeitou->setCurrentIndex(cmbKeitou->currentIndex() + 1);
    cmbKeitou_Click();
}
