// The fitting dialog as a window: its controls, the buttons 閉じる,
// キャンセル, 前行 and 次行, the close box and activation.
#include "fitting/frmKyokubuTeikouSettei.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include "calc/modKeisan.h"
#include "fitting/InputPanel.h"
#include "fitting/MainWindowLink.h"
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "platform/VbFormat.h"
#include "platform/VbString.h"
#include "platform/spread/Spread.h"
#include "platform/ui/ButtonKeys.h"
#include "platform/ui/TextEntry.h"
#include "project/clsBukkenData.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Twips to pixels, 15 twips a pixel.
constexpr int px(int twips)
{
    // Integer division drops the remainder: px(375) is 25, but px(1400) is 93.
    return twips / 15;
}

// Where the cells lie on the input panel: captions of the left blocks
// (0 upper, 1 lower) start at kLeftCaptionX, those of the right blocks at
// kRightCaptionX; the entry boxes at kLeftEntryX / kRightEntryX of the window.
constexpr int kPanelX = px(420);
constexpr int kPanelY = px(1500);
constexpr int kLeftCaptionX = 6;
constexpr int kRightCaptionX = 314;
// These two are measured from the window's edge, unlike the caption positions, which count from
// the panel's edge; createControls converts between them with kPanelX.
constexpr int kLeftEntryX = px(1920);
constexpr int kRightEntryX = px(6600);
constexpr int kEntryWidth = px(735);
constexpr int kCaptionHeight = 18;
constexpr int kLineStep = 22;
// Four lines of 22 pixels from 6 end at 94, so the lower block at 98 leaves 4 pixels between the
// blocks.
constexpr int kBlockTop[2] = {6, 98};

QFont cellFont()
{
    // The fixed-pitch Japanese font of the cells (ＭＳ ゴシック 9 pt).
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"), 9);
    // The hint and the fixed pitch guide Qt's substitute when the named family is not installed,
    // so that the cells keep equal character widths.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace

frmKyokubuTeikouSettei &frmKyokubuTeikouSettei::instance()
{
    // The dialog is made at the first call, without a parent, and reused until unload() or its own
    // destructor clears the pointer.
    if (!gKyokubuTeikouSettei)
        gKyokubuTeikouSettei = new frmKyokubuTeikouSettei();
    return *gKyokubuTeikouSettei;
}

void frmKyokubuTeikouSettei::unload()
{
    // References obtained from instance() are dead after this; the next instance() call builds a
    // fresh dialog with none of the old state.
    delete gKyokubuTeikouSettei;
    gKyokubuTeikouSettei = nullptr;
}

frmKyokubuTeikouSettei::frmKyokubuTeikouSettei(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKyokubuTeikouSettei"));
    setWindowTitle(QStringLiteral("局部抵抗の設定"));
    ui::setFixedDialogFrame(this);
    // The size must be set before createControls, which reads the height again and enlarges it
    // when the frame had to grow. The design size is 534 by 323 pixels.
    setFixedSize(px(8010), px(4845));
    createControls();
    // The connections and event filters need the controls, so this follows createControls.
    connectEvents();
    ui::EnterPressesFocusedButton(this);
    m_ReturnValue = false;
    // -1 means that no input cell is being edited; closeEvent checks a cell's value only from 0
    // upwards.
    FocusIndex = -1;
}

frmKyokubuTeikouSettei::~frmKyokubuTeikouSettei()
{
    // The test keeps the shared pointer intact when the dialog being destroyed is not the shared
    // one.
    if (gKyokubuTeikouSettei == this)
        gKyokubuTeikouSettei = nullptr;
}

void frmKyokubuTeikouSettei::createControls()
{
    // This helper takes pixels, whereas arrow and button below take twips and convert them
    // themselves.
    auto label = [this](const QString &text, int x, int y, QWidget *parent = nullptr) {
        auto *l = new QLabel(text, parent ? parent : this);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    auto arrow = [this](Qt::ArrowType type, int x, int y) {
        auto *b = new QToolButton(this);
        b->setArrowType(type);
        b->setGeometry(px(x), px(y), px(375), px(375));
        // An arrow that takes no focus leaves the cursor in the box being edited, so clicking it
        // raises no FocusOut there.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    lbl明細行No = label(QStringLiteral("明細行 No."), px(240), px(210));
    lbl明細行No->setFixedWidth(px(1400));

    Frame1 = new QGroupBox(QStringLiteral("データ区分"), this);
    Frame1->setGeometry(px(1680), px(60), px(5415), px(555));
    optSyubetu[0] = new QRadioButton(QStringLiteral("標準局部抵抗"), Frame1);
    optSyubetu[1] = new QRadioButton(QStringLiteral("ユーザー登録局部抵抗"), Frame1);
    // The options sit inside the frame below its caption: the frame grows
    // when the installed font needs more height than it was designed with
    // (the controls below it move down by as much, at the end), and the
    // options are centred in what lies below the caption.
    const int frameBottom = Frame1->geometry().bottom();
    const int optionHeight = optSyubetu[0]->sizeHint().height();
    // The 2 extra pixels leave one above and one below the options. An option 20 high in a space
    // of 15 makes the frame grow by 7, to 22, and the centring below then starts 1 pixel down.
    const int frameGrowth = std::max(0, optionHeight + 2 - Frame1->contentsRect().height());
    Frame1->resize(Frame1->width(), Frame1->height() + frameGrowth);
    const QRect inside = Frame1->contentsRect();
    const int optionTop = inside.top() + (inside.height() - optionHeight) / 2;
    optSyubetu[0]->move(px(120), optionTop);
    optSyubetu[1]->move(px(1740), optionTop);
    for (QRadioButton *option : optSyubetu)
        option->adjustSize();

    lblSyurui = label(QStringLiteral("種類No.:"), px(1680), px(750));
    txtBangouNyuuryoku = new QLineEdit(this);
    txtBangouNyuuryoku->setObjectName(QStringLiteral("txtBangouNyuuryoku"));
    txtBangouNyuuryoku->setGeometry(px(2400), px(720), px(375) + 4, px(270));
    txtBangouNyuuryoku->setAlignment(Qt::AlignRight);
    // Three characters are enough for the largest number that boxNumbers allows, 300.
    txtBangouNyuuryoku->setMaxLength(3);

    lblBunruiSentaku = label(QStringLiteral("分類:"), px(3885), px(750));
    cmbBunruiSentaku = new QComboBox(this);
    cmbBunruiSentaku->setGeometry(px(4365), px(690), px(2775), 22);
    cmdMaeSentaku = arrow(Qt::LeftArrow, 7140, 660);
    cmdTugiSentaku = arrow(Qt::RightArrow, 7515, 660);

    lblMeisyou = label(QStringLiteral("種類:"), px(1680), px(1140));
    cmbMeisyou = new QComboBox(this);
    cmbMeisyou->setGeometry(px(2400), px(1080), px(4740), 22);
    cmdMaeMeisyou = arrow(Qt::LeftArrow, 7140, 1050);
    cmdTugiMeisyou = arrow(Qt::RightArrow, 7515, 1050);
    modPublic::SetComboDropDownHeight(cmbBunruiSentaku, 20);
    modPublic::SetComboDropDownHeight(cmbMeisyou, 20);

    pctKyokubuTeikouSettei = new fitting::InputPanel(this);
    pctKyokubuTeikouSettei->setGeometry(kPanelX, kPanelY, px(7095), px(2775));
    pctKyokubuTeikouSettei->setFont(cellFont());
    imgZu = new QLabel(pctKyokubuTeikouSettei);
    imgZu->setGeometry(px(2400), px(240), px(2250), px(2250));
    imgZu->setScaledContents(true);
    imgZu->hide();

    // Cell i stands for item l = i % 4 of block b = i / 4, with blocks 0 and 1 on the left and 2
    // and 3 on the right. Cell 6 is b = 1, l = 2: left column, lower block, top at 98 + 2 * 22 =
    // 142.
    for (int i = 0; i < 16; ++i) {
        const int b = i / 4;
        const int l = i % 4;
        const bool right = b >= 2;
        const int top = kBlockTop[b % 2] + l * kLineStep;
        auto *caption = new QLabel(pctKyokubuTeikouSettei);
        caption->setObjectName(QStringLiteral("lblNyuuryokuKoumoku%1").arg(i));
        caption->setFont(cellFont());
        caption->setFrameShape(QFrame::Box);
        // The entry box's window position less kPanelX gives its place on the panel; 6 pixels are
        // kept free before it. The widths come to 128 - 28 - 6 - 6 = 88 on the left and 440 - 28 -
        // 6 - 314 = 92 on the right.
        caption->setGeometry(right ? kRightCaptionX : kLeftCaptionX, top,
                             (right ? kRightEntryX : kLeftEntryX) - kPanelX - 6 -
                                 (right ? kRightCaptionX : kLeftCaptionX),
                             kCaptionHeight);
        lblNyuuryokuKoumoku[size_t(i)] = caption;

        // Each entry box lies beside its caption, two pixels below the
        // caption's top; each list lies on its box, two pixels wider.
        auto *entry = new QLineEdit(this);
        entry->setObjectName(QStringLiteral("txtNyuuryokuchi%1").arg(i));
        entry->setFont(cellFont());
        entry->setAlignment(Qt::AlignRight);
        entry->setMaxLength(8);
        // The box is a child of the window, not of the panel, so kPanelY is added: cell 0 lies at
        // 6 + 100 + 2 = 108. Being created after the panel, it is stacked above it.
        entry->setGeometry(right ? kRightEntryX : kLeftEntryX, top + kPanelY + 2, kEntryWidth,
                           kCaptionHeight + 2);
        txtNyuuryokuchi[size_t(i)] = entry;

        // The list keeps this place whatever its items: an item longer than
        // the box shows whole in the dropped-down part (fitted per type).
        auto *list = new QComboBox(this);
        list->setObjectName(QStringLiteral("cmbNyuuryokuchi%1").arg(i));
        list->setFont(cellFont());
        const QRect box = entry->geometry();
        list->setGeometry(box.x(), box.y(), box.width() + 2, box.height());
        cmbNyuuryokuchi[size_t(i)] = list;

        // Box and list share one place, so both start hidden along with the caption.
        caption->hide();
        entry->hide();
        list->hide();
    }

    // The user-kind boxes, in place of the cells.
    lbl風量 = label(QStringLiteral("風量:"), px(1680), 0);
    txt風量 = new QLineEdit(this);
    txt風量->setObjectName(QStringLiteral("txt風量"));
    txt風量->setGeometry(px(2400), cmbMeisyou->geometry().bottom() + px(120), px(1000), 20);
    txt風量->setAlignment(Qt::AlignRight);
    txt風量->setMaxLength(7);
    txt抵抗 = new QLineEdit(this);
    txt抵抗->setObjectName(QStringLiteral("txt抵抗"));
    txt抵抗->setGeometry(px(2400), txt風量->geometry().bottom() + px(120), px(1000), 20);
    txt抵抗->setAlignment(Qt::AlignRight);
    txt抵抗->setMaxLength(7);
    lbl抵抗 = label(QStringLiteral("抵抗:"), px(1680), 0);
    // The labels were made at y = 0 because their height is known only after adjustSize; here they
    // are centred on their boxes. The unit labels below copy the y set here, so they must come
    // later.
    lbl風量->move(px(1680), txt風量->y() + (txt風量->height() - lbl風量->height()) / 2);
    lbl抵抗->move(px(1680), txt抵抗->y() + (txt抵抗->height() - lbl抵抗->height()) / 2);
    lbl風量単位 = label(QStringLiteral("m3/h"), txt風量->geometry().right() + 1 + px(60), lbl風量->y());
    lbl抵抗単位 = label(QStringLiteral("Pa"), txt抵抗->geometry().right() + 1 + px(60), lbl抵抗->y());
    lbl抵抗単位->setFixedWidth(60);
    cmdKikiHensyuu = new QPushButton(QStringLiteral("種類名の登録..."), this);
    cmdKikiHensyuu->adjustSize();
    // The button's right edge is lined up with that of the name list, whatever width its text
    // needs.
    cmdKikiHensyuu->move(cmbMeisyou->geometry().right() + 1 - cmdKikiHensyuu->width(), txt風量->y());
    for (QWidget *w : std::initializer_list<QWidget *>{lbl風量, txt風量, lbl風量単位, lbl抵抗, txt抵抗,
                                                       lbl抵抗単位, cmdKikiHensyuu})
        w->hide();

    auto button = [this](const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(px(x), px(4380), px(1335), px(315) + 2);
        // In a QDialog push buttons are auto-default and would be clicked by Enter in a text box;
        // here Enter moves the focus, as eventFilter decides.
        b->setAutoDefault(false);
        return b;
    };
    // The array index is the direction that moveToRow receives: 0 for the row before, 1 for the
    // row after.
    cmd別の明細に移動[0] = button(QStringLiteral("前行"), 1860);
    cmd別の明細に移動[1] = button(QStringLiteral("次行"), 3300);
    cmdClose = button(QStringLiteral("閉じる"), 4740);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdCancel = button(QStringLiteral("キャンセル"), 6180);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    lblMessage = new QLabel(this);
    lblMessage->setGeometry(px(120), px(4380) - 8, px(1455), px(405));
    lblMessage->setWordWrap(true);
    lblMessage->hide();
    lblKyokubuTeikouZubanFileName = new QLabel(this);
    lblKyokubuTeikouZubanFileName->hide();

    // This must stay behind the creation of the controls, since one added later would not be
    // moved. Only direct children are shifted: the captions and the picture travel with the panel,
    // the options with Frame1.
    if (frameGrowth > 0) {
        const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *child : children)
            if (child != Frame1 && child->y() > frameBottom)
                child->move(child->x(), child->y() + frameGrowth);
        // The window grows by the same amount, so the buttons keep their distance from the bottom
        // edge.
        setFixedSize(width(), height() + frameGrowth);
    }
}

void frmKyokubuTeikouSettei::connectEvents()
{
    // Qt sends activated for a choice by the user, not for an index set by code. Code that sets an
    // index therefore has to call the handler itself, as eventFilter does for the cell lists.
    connect(cmbBunruiSentaku, &QComboBox::activated, this, ui::guarded([this] { cmbBunruiSentaku_Click(); }));
    connect(cmbMeisyou, &QComboBox::activated, this, ui::guarded([this] { cmbMeisyou_Click(); }));
    auto step = [this](QComboBox *list, int by, bool bunrui) {
        const int next = list->currentIndex() + by;
        // The arrows stop at either end without wrapping. With nothing chosen the index is -1, so
        // the right arrow goes to 0 and the left one, giving -2, does nothing.
        if (next < 0 || next >= list->count())
            return;
        if (bunrui)
            selectBunrui(next);
        else
            selectMeisyou(next);
    };
    connect(cmdMaeSentaku, &QToolButton::clicked, this,
            ui::guarded([=, this] { step(cmbBunruiSentaku, -1, true); }));
    connect(cmdTugiSentaku, &QToolButton::clicked, this,
            ui::guarded([=, this] { step(cmbBunruiSentaku, 1, true); }));
    connect(cmdMaeMeisyou, &QToolButton::clicked, this,
            ui::guarded([=, this] { step(cmbMeisyou, -1, false); }));
    connect(cmdTugiMeisyou, &QToolButton::clicked, this,
            ui::guarded([=, this] { step(cmbMeisyou, 1, false); }));
    for (int i = 0; i < 2; ++i) {
        connect(optSyubetu[size_t(i)], &QRadioButton::clicked, this,
                ui::guarded([this, i] { optSyubetu_Click(i); }));
        connect(cmd別の明細に移動[size_t(i)], &QPushButton::clicked, this,
                ui::guarded([this, i] { cmd別の明細に移動_Click(i); }));
    }
    connect(cmdClose, &QPushButton::clicked, this, ui::guarded([this] { cmdClose_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, ui::guarded([this] { cmdCancel_Click(); }));
    connect(cmdKikiHensyuu, &QPushButton::clicked, this, ui::guarded([this] { cmdKikiHensyuu_Click(); }));
    connect(txt風量, &QLineEdit::textChanged, this, ui::guarded([this] { UpdateCloseButton(); }));
    connect(txt抵抗, &QLineEdit::textChanged, this, ui::guarded([this] { UpdateCloseButton(); }));
    for (int i = 0; i < 16; ++i) {
        // Unlike the lists' activated, textChanged is also sent when code sets the text, so the
        // handler runs while a row is being loaded too.
        connect(txtNyuuryokuchi[size_t(i)], &QLineEdit::textChanged, this,
                ui::guarded([this, i] { txtNyuuryokuchi_Change(i); }));
        connect(cmbNyuuryokuchi[size_t(i)], &QComboBox::activated, this,
                ui::guarded([this, i] { cmbNyuuryokuchi_Click(i); }));
        // This signal also comes from changes made by code; LoadingFlg keeps the button from being
        // worked out again for each list while they are filled.
        connect(cmbNyuuryokuchi[size_t(i)], &QComboBox::currentIndexChanged, this, ui::guarded([this] {
                    if (!LoadingFlg)
                        UpdateCloseButton();
                }));
        txtNyuuryokuchi[size_t(i)]->installEventFilter(this);
        cmbNyuuryokuchi[size_t(i)]->installEventFilter(this);
    }
    for (QWidget *w :
         std::initializer_list<QWidget *>{txtBangouNyuuryoku, txt風量, txt抵抗, cmbBunruiSentaku, cmbMeisyou})
        w->installEventFilter(this);

    // Text pasted into a number box is read as a pasted grid cell is, or
    // refused with a message that names the box by its caption.
    std::vector<std::pair<QLineEdit *, QLabel *>> numberBoxes{
        {txtBangouNyuuryoku, lblSyurui}, {txt風量, lbl風量}, {txt抵抗, lbl抵抗}};
    // Box and caption are paired by the cell index, which is why the two arrays must stay in step.
    for (size_t i = 0; i < txtNyuuryokuchi.size(); ++i)
        numberBoxes.emplace_back(txtNyuuryokuchi[i], lblNyuuryokuKoumoku[i]);
    for (const auto &[box, caption] : numberBoxes) {
        // Box and caption are captured by value because the function outlives this loop. The
        // limits are looked up at each paste, so they follow the type selected at that moment.
        ui::readPastes(box, [this, box, caption](const QString &text) -> std::optional<QString> {
            QString format;
            double minimum = 0;
            double maximum = 0;
            bool range = false;
            // A cell that the selected type does not use has no number format, and the pasted text
            // goes in unchanged.
            if (!boxNumbers(box, format, minimum, maximum, range))
                return text;
            return modPublic::PastedNumber(box, text, format, minimum, maximum,
                                           modPublic::CaptionOf(caption));
        });
    }
}

// ---- focus and keys -------------------------------------------------------------

namespace {

// The nearest shown entry box or list above (up) or below cell i in the same
// column of the panel (cells 0..7 the left column, 8..15 the right).
int neighbourCell(const frmKyokubuTeikouSettei &d, int i, bool up)
{
    // The columns are kept apart: Down from cell 7 finds nothing and does not go on to cell 8.
    const int first = i < 8 ? 0 : 8;
    const int last = first + 7;
    // Hidden cells are passed over: Up from cell 5, with 4 and 3 hidden, lands on 2 if that is
    // shown. The result is -1 when the column ends first.
    for (int j = up ? i - 1 : i + 1; j >= first && j <= last; j += up ? -1 : 1)
        if (d.entryShown(j) || d.listShown(j))
            return j;
    return -1;
}

bool isEnter(const QKeyEvent *e)
{
    // Qt reports the main key as Key_Return and the one on the number pad as Key_Enter.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

// The one source of number format and limits for both typing and pasting, so that the two accept
// the same values. It returns false for a box without numbers, and format is then left untouched;
// callers must not use it in that case.
bool frmKyokubuTeikouSettei::boxNumbers(const QLineEdit *box, QString &format, double &minimum, double &maximum,
                                        bool &range) const
{
    minimum = 0;
    maximum = 0;
    range = true;
    if (box == txtBangouNyuuryoku) {
        format = QStringLiteral("##0");
        minimum = 1;
        maximum = 300;
        return true;
    }
    if (box == txt風量) {
        format = QStringLiteral("#####0");
        modPublic::Get_NyuuryokuHani(QStringLiteral("Q"), 0, minimum, maximum);
        return true;
    }
    if (box == txt抵抗) {
        format = QStringLiteral("###0.00");
        maximum = 9999.99;
        // The upper limit depends on the project's pressure unit: with a unit number other than 0
        // it is 9999.99 / 9.81, about 1019.37. Without a project the full 9999.99 holds.
        if (gBukkenData && gBukkenData->AturyokuTaniBangou() != 0)
            maximum = 9999.99 / 9.81;
        return true;
    }
    // The input cells filter no typed key; their numbers are those of the
    // selected type's item.
    for (int i = 0; i < 16; ++i) {
        if (box != txtNyuuryokuchi[size_t(i)])
            continue;
        // The limits of a cell belong to the selected type, so they are fetched anew at each call
        // and must not be kept across a change of type.
        const int32_t No = SelectedSyurui();
        const QString label = typeLabel(No, i);
        if (label.isEmpty())
            return false;
        format = modPublic::GetKoumokuFormat(label, false);
        modPublic::Get_NyuuryokuHani(label, No, minimum, maximum);
        // The two branches above leave range true, for boxes whose keys are filtered while typing.
        range = false;
        return true;
    }
    return false;
}

bool frmKyokubuTeikouSettei::eventFilter(QObject *watched, QEvent *event)
{
    return ui::guardedOr(true, [&] {
        const QEvent::Type type = event->type();
        // Past this test key is null exactly for the two focus events. The branches below test
        // FocusIn and FocusOut before they use key, and that order must be kept.
        if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::KeyPress)
            return QDialog::eventFilter(watched, event);
        auto *key = type == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;

        for (int i = 0; i < 16; ++i) {
            if (watched == txtNyuuryokuchi[size_t(i)]) {
                if (type == QEvent::FocusIn)
                    txtNyuuryokuchi_GotFocus(i);
                else if (type == QEvent::FocusOut)
                    txtNyuuryokuchi_LostFocus(i);
                else if (isEnter(key)) {
                    txtNyuuryokuchi_Enter(i);
                    // The Enter key is used up here; passed on, it would reach the box and then
                    // the dialog as well.
                    return true;
                } else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                    // Up and Down are used up even when no neighbour is found, so at the end of a
                    // column the focus simply stays.
                    const int j = neighbourCell(*this, i, key->key() == Qt::Key_Up);
                    if (j >= 0)
                        (entryShown(j) ? static_cast<QWidget *>(txtNyuuryokuchi[size_t(j)])
                                       : cmbNyuuryokuchi[size_t(j)])
                            ->setFocus();
                    return true;
                }
                // Returning false passes focus events and ordinary keys on to the box, which still
                // needs them to draw its cursor and take the text.
                return false;
            }
            if (watched == cmbNyuuryokuchi[size_t(i)]) {
                // Focus events of the lists come through here as well, with key null, hence the
                // first test.
                if (key && isEnter(key)) {
                    QComboBox *list = cmbNyuuryokuchi[size_t(i)];
                    // With nothing chosen, Enter picks the first item and opens the list, so the
                    // user can still change it; with a choice made, Enter is handled as in an
                    // entry box. The handler is called directly because setCurrentIndex sends no
                    // activated.
                    if (list->currentIndex() < 0) {
                        list->setCurrentIndex(0);
                        cmbNyuuryokuchi_Click(i);
                        list->showPopup();
                    } else {
                        txtNyuuryokuchi_Enter(i);
                    }
                    return true;
                }
                return false;
            }
        }
        if (watched == txtBangouNyuuryoku) {
            if (type == QEvent::FocusIn)
                txtBangouNyuuryoku_GotFocus();
            else if (type == QEvent::FocusOut)
                txtBangouNyuuryoku_LostFocus();
            else if (isEnter(key)) {
                SetNyuuryokuFocus();
                return true;
            } else if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
                // Digits only, and only while the number stays 0 or within 1..300.
                QString format;
                double minimum = 0;
                double maximum = 0;
                bool range = false;
                boxNumbers(txtBangouNyuuryoku, format, minimum, maximum, range);
                // NumKeyPress answers through keyAscii: 0 means the key is refused, the same code
                // lets the box take it normally, and another code is the character to enter
                // instead. Backspace, arrows and the like have no printable text and do not come
                // this far.
                int16_t keyAscii = vb::Asc(key->text());
                const int16_t typed = keyAscii;
                modPublic::NumKeyPress(txtBangouNyuuryoku, keyAscii, format, minimum, maximum, range);
                if (keyAscii == 0)
                    return true;
                // The replacement is inserted by hand and the original key used up, otherwise both
                // characters would end in the box.
                if (keyAscii != typed) {
                    txtBangouNyuuryoku->insert(QString(QChar(keyAscii)));
                    return true;
                }
            }
            return false;
        }
        if (watched == txt風量 || watched == txt抵抗) {
            const bool fuuryou = watched == txt風量;
            if (type == QEvent::FocusIn) {
                fuuryou ? txt風量_GotFocus() : txt抵抗_GotFocus();
            } else if (type == QEvent::FocusOut) {
                fuuryou ? txt風量_LostFocus() : txt抵抗_LostFocus();
            } else if (isEnter(key)) {
                // Enter goes from the air volume to the resistance. From there an empty air volume
                // sends the user back to the type number; otherwise the focus goes to 次行, or to
                // 閉じる when 次行 is disabled, or to the type number when both are.
                if (fuuryou)
                    txt抵抗->setFocus();
                else if (txt風量->text().trimmed().isEmpty())
                    txtBangouNyuuryoku->setFocus();
                else if (cmd別の明細に移動[1]->isEnabled())
                    cmd別の明細に移動[1]->setFocus();
                else if (cmdClose->isEnabled())
                    cmdClose->setFocus();
                else
                    txtBangouNyuuryoku->setFocus();
                return true;
            } else if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
                // Numbers only, within the air-volume or the resistance range.
                QLineEdit *box = fuuryou ? txt風量 : txt抵抗;
                QString format;
                double minimum = 0;
                double maximum = 0;
                bool range = false;
                boxNumbers(box, format, minimum, maximum, range);
                int16_t keyAscii = vb::Asc(key->text());
                const int16_t typed = keyAscii;
                // The answer in keyAscii is treated as for the type number above; only the box and
                // its limits differ.
                modPublic::NumKeyPress(box, keyAscii, format, minimum, maximum, range);
                if (keyAscii == 0)
                    return true;
                if (keyAscii != typed) {
                    box->insert(QString(QChar(keyAscii)));
                    return true;
                }
            }
            return false;
        }
        if (key && isEnter(key) && watched == cmbBunruiSentaku) {
            SetNyuuryokuFocus();
            return true;
        }
        if (key && isEnter(key) && watched == cmbMeisyou) {
            // Enter on the name list has three cases: an empty list leads to キャンセル, a list without
            // a choice takes its first name and opens, and a chosen name moves on to the air
            // volume or the cells, whichever is shown.
            if (cmbMeisyou->currentIndex() < 0) {
                if (cmbMeisyou->count() == 0) {
                    cmdCancel->setFocus();
                } else {
                    selectMeisyou(0);
                    cmbMeisyou->showPopup();
                }
            } else if (userBoxesShown()) {
                txt風量->setFocus();
            } else {
                SetNyuuryokuFocus();
            }
            return true;
        }
        return QDialog::eventFilter(watched, event);
    });
}

// ---- buttons ---------------------------------------------------------------------

void frmKyokubuTeikouSettei::saveWindowPosition()
{
    clsINIFile().SaveWindowPosition(this);
}

void frmKyokubuTeikouSettei::afterCommit()
{
    // Both callers run Kakutei first, so these steps work on the committed row. They use
    // m_MeisaiNum, which must therefore still name that row.
    fitting::mainWindow().Kukan_Hikitugi(m_KeitouNum, m_MeisaiNum);
    fitting::mainWindow().Hyouji_Kukan(m_MeisaiNum);
    modKeisan::Keisan_TeikouKei(m_KeitouNum);
}

void frmKyokubuTeikouSettei::cmdClose_Click()
{
    // While data is being checked, 閉じる takes a path of its own, and neither the commit nor the
    // result below is reached from here.
    if (DataCheckMode()) {
        cmdClose_Click_DataCheck();
        return;
    }
    Kakutei();
    afterCommit();
    saveWindowPosition();
    // The result is set before done(), so that it is already in place when the dialog ends. If the
    // window is not visible, m_ReturnValue alone carries the outcome.
    m_ReturnValue = true;
    if (isVisible())
        done(QDialog::Accepted);
}

void frmKyokubuTeikouSettei::cmdCancel_Click()
{
    // The position is kept even when cancelling, but Kakutei is not called, so the input of the
    // current row is not committed. Rows already left through 前行 or 次行 were committed by moveToRow
    // and stay so.
    saveWindowPosition();
    m_ReturnValue = false;
    if (isVisible())
        done(QDialog::Rejected);
}

// QDialog calls reject() for Escape; without this override the position would not be saved. There
// is no recursion, because cmdCancel_Click ends the dialog with done().
void frmKyokubuTeikouSettei::reject()
{
    ui::guarded([&] {
        // Escape is キャンセル.
        cmdCancel_Click();
    })();
}

void frmKyokubuTeikouSettei::closeEvent(QCloseEvent *event)
{
    ui::guardedClose(event, [&] {
        // The user cannot close the window from its title bar: the close box
        // acts as 閉じる when that is enabled and does nothing otherwise.
        if (!event->spontaneous() || m_closing) {
            QDialog::closeEvent(event);
            return;
        }
        // The event itself never closes the window from here on; if it closes, that is done by
        // cmdClose_Click.
        event->ignore();
        if (FocusIndex >= 0) {
            const int i = FocusIndex;
            // A click on the title bar does not take the focus from the cell, so its value has not
            // been checked by leaving it. When the check returns true the cursor goes back to that
            // cell and the window stays open.
            if (Check_NyuuryokuHani(i)) {
                txtNyuuryokuchi_GotFocus(i);
                return;
            }
        }
        m_ReturnValue = cmdClose->isEnabled();
        if (m_ReturnValue) {
            m_closing = true;
            cmdClose_Click();
            m_closing = false;
        }
    });
}

void frmKyokubuTeikouSettei::moveToRow(int Index)
{
    const int32_t K = m_KeitouNum;
    // The row being left is committed first, and its grid line and totals are brought up to date
    // while m_MeisaiNum still names it.
    Kakutei();
    afterCommit();

    fitting::MainWindowLink &main = fitting::mainWindow();
    clsBukkenData &B = *gBukkenData;
    // The main window may have no grid; the commit stands all the same. Columns 4 and 5 receive
    // the number and name as stored, not as shown in the dialog.
    if (spread::Spread *grid = main.ssKeitouMeisai()) {
        grid->SetText(4, m_MeisaiNum,
                      modPublic::FormatRightZeroBlank(double(B.KyokubuTeikouBangou(K, m_MeisaiNum)),
                                                      QStringLiteral("##0")));
        grid->SetText(5, m_MeisaiNum, B.KyokubuTeikouMeisyou(K, m_MeisaiNum));
    }
    main.KeitouMeisai_SetLock(K, m_MeisaiNum);
    main.BubunKoushin(K, m_MeisaiNum);
    main.Hyouji_Meisai_TeikouKei();

    // The steps above concern the old row, those below the new one, so this line must not be
    // moved. It relies on there being a row in the chosen direction.
    m_MeisaiNum += Index == 0 ? -1 : 1;
    // A row without data counts as type 0. That case and a stored 0 are treated alike: the main
    // window chooses the type for the new row.
    int32_t T = B.MeisaiUmu(K, m_MeisaiNum) ? B.KyokubuTeikouBangou(K, m_MeisaiNum) : 0;
    if (T == 0)
        T = main.新規明細に対する種類番号選定処理(K, m_MeisaiNum);
    if (clsEditSpread *edit = main.clsesKeitouMeisai()) {
        spread::Spread *grid = main.ssKeitouMeisai();
        // The active cell follows to the new row but keeps its column, or takes column 1 when
        // there is no grid.
        edit->SetActiveCell(grid ? grid->ActiveCol() : 1, m_MeisaiNum);
    }
    lbl明細行No->setText(QStringLiteral("明細行 No.") + vb::Format(m_MeisaiNum, QStringLiteral("##0")));
    SetMeisai(K, m_MeisaiNum, T, B.AisomeZuObjectSuu(K) == 0, QString());
    // The focus comes last, once SetMeisai has loaded the new row into the controls.
    SetNyuuryokuFocus();
}

void frmKyokubuTeikouSettei::cmd別の明細に移動_Click(int Index)
{
    moveToRow(Index);
}

void frmKyokubuTeikouSettei::cmdKikiHensyuu_Click()
{
    const int p = cmbMeisyou->currentIndex();
    ShowSyuruiMeiTouroku();
    SetUserSyuruiList();
    // Names may have been removed meanwhile, so the old position is limited to the last one:
    // position 7 in a list now 5 long becomes 4. An emptied list gives -1, no choice.
    selectMeisyou(p < cmbMeisyou->count() ? p : cmbMeisyou->count() - 1);
}

void frmKyokubuTeikouSettei::showEvent(QShowEvent *event)
{
    ui::guarded([&] {
        // Form_Activate runs after the base class and at each showing, not just the first, because
        // the same dialog object is shown again for other rows.
        QDialog::showEvent(event);
        Form_Activate();
    })();
}

void frmKyokubuTeikouSettei::Form_Activate()
{
    // A row number outside 1 to 300 leaves the label empty.
    lbl明細行No->setText(m_MeisaiNum >= 1 && m_MeisaiNum <= 300
                             ? QStringLiteral("明細行 No.") + vb::Format(m_MeisaiNum, QStringLiteral("##0"))
                             : QString());
    // The flag is cleared at each showing, so that a value left from an earlier one does not carry
    // over.
    BunruiClickFlg = false;
    UpdateCloseButton();
    SetNyuuryokuFocus();
}
