// The batch-change dialog: its controls, the checks of its entry boxes and
// the change itself (see the header).
#include "shell/BatchChangeDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include "calc/modKeisan.h"
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "platform/VbConvert.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/VbString.h"
#include "platform/spread/Spread.h"
#include "platform/ui/ButtonKeys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "project/clsBukkenData.h"
#include "shell/RowCalculator.h"
#include "shell/frmMain.h"
#include "shell/modHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Twips to pixels, 15 twips a pixel.
constexpr int px(int twips)
{
    // Integer division drops any remainder: 7455 gives 497 and 270 gives 18.
    return twips / 15;
}

constexpr int kBoxHeight = 270;
constexpr int kButtonHeight = 315;

// These limits serve both the key filter of the boxes and the check when a box loses the focus;
// both ends are allowed.
constexpr double kValueMin = 0;
constexpr double kValueMax = 999999;
constexpr double kRowMin = 1;
constexpr double kRowMax = 300;

const QString kValueKeyFormat = QStringLiteral("#####0");
const QString kRowKeyFormat = QStringLiteral("##0");
// A value as its box shows it once the box has lost the focus.
const QString kValueShownFormat = QStringLiteral("###,##0");

// The number a box holds: its leading number once the digit grouping is
// removed, full-width digits read as well. A number too large to be read at
// all is infinite, so that the range check refuses it: were the reading to
// fail instead, it would fail again each time the box gets or loses the
// focus, and the dialog could not be left.
double boxValue(const QString &text)
{
    // The ASCII comma and the full-width comma are both removed, so "1,200" is read as 1200 and
    // not as 1.
    QString plain = text;
    plain.remove(QLatin1Char(',')).remove(QChar(0xFF0C));
    try {
        return modPublic::ValZenkaku(plain);
    } catch (const VbError &error) {
        // Just the overflow is turned into a value; any other error goes on to the caller.
        if (error.number() != VbErr::Overflow)
            throw;
        // The sign decides which end of the range is exceeded; a minus may be ASCII or full-width.
        const QString sign = plain.trimmed();
        return sign.startsWith(QLatin1Char('-')) || sign.startsWith(QChar(0xFF0D))
                   ? -std::numeric_limits<double>::infinity()
                   : std::numeric_limits<double>::infinity();
    }
}

// A whole number by rounding, halves to even; values beyond a Long's range
// are clamped so that a pasted row of digits never overflows.
int32_t wholeNumber(double value)
{
    // The infinities of boxValue end here as well, so CLng is not given a value outside its range.
    // 2.5 becomes 2 and 3.5 becomes 4.
    if (value > 2147483647.0)
        return 2147483647;
    if (value < -2147483647.0)
        return -2147483647;
    return vb::CLng(value);
}

// The captions leave blanks where their entry boxes sit (the blank run
// `run` of the caption, counted from 0). The installed font's letters and
// blanks are not as wide as those the captions were written for, so each
// box moves right when the text before its blanks reaches under it, and the
// blanks widen until the text after them starts right of the box.
void widenBlanks(QLabel *label, std::initializer_list<std::pair<int, QWidget *>> boxes)
{
    auto isBlank = [](QChar ch) { return ch == QLatin1Char(' ') || ch == QChar(0x3000); };
    QString text = label->text();
    const QFontMetrics metrics(label->font());
    // The text is carried from one box to the next, so boxes must be listed from left to right:
    // widening an earlier run shifts the text against which the later box is measured.
    for (const auto &[run, box] : boxes) {
        int index = 0;
        int found = -1;
        for (int i = 0; i < text.size(); ++i) {
            // A run starts at a blank that has no blank before it. ASCII and ideographic blanks
            // count alike, so a mixture of both is one run.
            if (!isBlank(text.at(i)) || (i > 0 && isBlank(text.at(i - 1))))
                continue;
            if (index++ == run) {
                found = i;
                break;
            }
        }
        if (found < 0)
            continue;
        // Label and box share a parent, so their x values can be compared. The gap kept on either
        // side of the box is px(60), 4 pixels.
        const int leading = label->x() + metrics.horizontalAdvance(text.left(found)) + px(60);
        if (box->x() < leading)
            box->move(leading, box->y());
        int end = found;
        while (end < text.size() && isBlank(text.at(end)))
            ++end;
        // The width the text must reach, measured from the label's own left edge. Blanks are only
        // added, so a run that is already wide enough stays unchanged.
        const int needed = box->x() + box->width() + px(60) - label->x();
        while (metrics.horizontalAdvance(text.left(end)) < needed) {
            text.insert(end, QLatin1Char(' '));
            ++end;
        }
    }
    label->setText(text);
    // The longer text would be cut off at the old width of the label.
    label->adjustSize();
}

} // namespace

// ---------------------------------------------------------------- the change

void frm風量_サイズ_ダクト材質の一括変更::HenkouMeisai(clsBukkenData &b, int32_t K, int32_t First,
                                                       int32_t Last, const Henkou &h,
                                                       const RowCommit &commitRow, ui::Progress *progress)
{
    // The rows may be given in either order: 8 to 3 is handled as 3 to 8. The rules for the first
    // and last row below depend on this.
    if (First > Last)
        std::swap(First, Last);
    if (progress) {
        progress->setMin(0);
        progress->setMax(Last - First + 1);
        progress->setValue(0);
    }
    // The name is read once for the whole run; -1 means that the material stays as it is.
    const QString material = h.ZaishituNo != -1 ? b.ZaishituMeisyou(h.ZaishituNo) : QString();

    for (int32_t i = First; i <= Last; ++i) {
        if (progress)
            progress->setValue(progress->Value() + 1);
        // A position without a row is skipped entirely, commitRow included, but has already
        // advanced the progress bar.
        if (!b.MeisaiUmu(K, i))
            continue;
        const int32_t t = b.KyokubuTeikouBangou(K, i);

        // Numbers 1 to 200 have up to 4 by 4 labelled inputs, chosen by the letters in their
        // labels. Numbers 201 to 300 take just the Q value, through setFuuryou. For other numbers
        // neither is written.
        if (t >= 1 && t <= 200) {
            for (int32_t j = 0; j < 4; ++j) {
                for (int32_t k = 0; k < 4; ++k) {
                    const QString label = b.NyuuryokuKoumoku(t, j, k, K, i);
                    // A choice list stores the index of its entry; a quantity
                    // written there would choose another entry.
                    if (label.isEmpty() || label.contains(QLatin1Char(';')))
                        continue;
                    const bool outlet = label.contains(QLatin1Char('+'));
                    const bool inlet = label.contains(QLatin1Char('-'));
                    // On the first row a label with '-' and no '+' is left alone. With rows 3 to
                    // 5, "Q-" is skipped on row 3 and changed on rows 4 and 5.
                    if (i == First && !(outlet || !inlet))
                        continue;
                    // On the last row a label with '+' and no '-' is left alone: with rows 3 to 5,
                    // "Q+" changes on rows 3 and 4 but not on 5. In a range of one row just the
                    // rule for the first row applies.
                    if (i == Last && Last != First && !(!outlet || inlet))
                        continue;
                    // -1 stands for no new value, which cannot clash with an entry because the
                    // boxes accept 0 to 999999. When a label holds several of the letters, the
                    // last one that matches and has a value wins, in the order Q, D, W, H.
                    double value = -1;
                    if (label.contains(QLatin1Char('Q')) && h.Q != -1)
                        value = h.Q;
                    if (label.contains(QLatin1Char('D')) && h.D != -1)
                        value = h.D;
                    if (label.contains(QLatin1Char('W')) && h.W != -1)
                        value = h.W;
                    if (label.contains(QLatin1Char('H')) && h.H != -1)
                        value = h.H;
                    if (value != -1)
                        b.setKyokubuTeikouNyuuryokuchi(K, i, j, k, value);
                }
            }
        } else if (t >= 201 && t <= 300 && h.Q != -1) {
            // This value is stored as a whole number: 1250.5 becomes 1250.
            b.setFuuryou(K, i, wholeNumber(h.Q));
        }

        // Number and name are written together so that they keep describing the same material.
        if (h.ZaishituNo != -1 && b.DakutoZaishituShiteiFlag(t)) {
            b.setDakutoZaishituBangou(K, i, h.ZaishituNo);
            b.setDakutoZaishituMeisyou(K, i, material);
        }

        // Called for each existing row in the range, even when no input of it matched, and after
        // all its values are set. The number is read again here instead of reusing t.
        if (commitRow)
            commitRow(K, i, b.KyokubuTeikouBangou(K, i), b.AisomeZuObjectSuu(K) == 0);
    }
}

// ---------------------------------------------------------------- the window

frm風量_サイズ_ダクト材質の一括変更 *frm風量_サイズ_ダクト材質の一括変更::instance()
{
    // The one window is created at first use and then reused. With the main window as parent, it
    // is also destroyed together with it.
    if (!s_instance) {
        s_instance =
            new frm風量_サイズ_ダクト材質の一括変更(frmMain::isLoaded() ? frmMain::instance() : nullptr);
        s_instance->Form_Load();
    }
    return s_instance;
}

bool frm風量_サイズ_ダクト材質の一括変更::isLoaded()
{
    return s_instance != nullptr;
}

void frm風量_サイズ_ダクト材質の一括変更::unload()
{
    if (!s_instance)
        return;
    // After キャンセル the entries were dropped: nothing is checked.
    if (!s_instance->m_cancelled)
        s_instance->validateValueBoxes();
    // The position has to be saved while the window still exists. The destructor clears
    // s_instance, so it is not reset here.
    clsINIFile().SaveWindowPosition(s_instance);
    delete s_instance;
}

frm風量_サイズ_ダクト材質の一括変更::frm風量_サイズ_ダクト材質の一括変更(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm風量_サイズ_ダクト材質の一括変更"));
    setWindowTitle(QStringLiteral("風量/サイズ/ダクト材質の一括変更"));
    ui::setFixedDialogFrame(this);
    setFixedSize(px(7455), px(3555));

    auto label = [](QWidget *owner, const QString &text, int left, int top) {
        auto *l = new QLabel(text, owner);
        l->move(px(left), px(top));
        l->adjustSize();
        return l;
    };
    // The event filter set here is what runs the checks when a box gets or loses the focus.
    auto box = [this](QWidget *owner, int left, int top, int width) {
        auto *b = new QLineEdit(owner);
        b->setGeometry(px(left), px(top), px(width), px(kBoxHeight));
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        b->installEventFilter(this);
        return b;
    };

    // Labels first so that the boxes lie over the blanks of their captions.
    lbl範囲[0] = label(this, QStringLiteral("範囲:"), 240, 180);
    lbl明細行No = label(this, QStringLiteral("明細行 No."), 960, 180);
    lbl範囲[1] = label(this, QStringLiteral("～"), 2400, 180);
    fram変更内容 = new QGroupBox(QStringLiteral("変更内容:"), this);
    fram変更内容->setGeometry(px(120), px(600), px(7215), px(1935));
    // The runs of blanks in these captions are counted by the widenBlanks calls below; adding or
    // removing a run in a text changes the numbers to pass there.
    lbl風量 = label(fram変更内容, QStringLiteral("風量を              m3 に変更する"), 150, 360);
    lbl矩形ダクト =
        label(fram変更内容,
              QStringLiteral("長方形ダクトのサイズを  幅                 mm   高さ              mm "
                             "に変更する"),
              150, 720);
    lbl円形ダクト = label(
        fram変更内容, QStringLiteral("円形ダクトのサイズを     直径   　　　　   mm に変更する"), 150, 1080);
    lblダクト材質 =
        label(fram変更内容, QStringLiteral("ダクト材質を                　　　　    に変更する"), 150, 1440);
    lbl注意 = label(
        this, QStringLiteral("※ 選択された範囲の、先頭行の出口から最終行の入り口までが一括変更されます。"),
        240, 2760);

    txt明細行No[0] = box(this, 1920, 120, 375);
    txt明細行No[1] = box(this, 2640, 120, 375);
    txt風量 = box(fram変更内容, 750, 300, 675);
    txtサイズ[0] = box(fram変更内容, 2520, 660, 675);
    txtサイズ[1] = box(fram変更内容, 4140, 660, 675);
    txtサイズ[2] = box(fram変更内容, 2520, 1020, 675);
    modPublic::AttachNumKeyPress(txt明細行No[0], kRowKeyFormat, kRowMin, kRowMax, true,
                                 QStringLiteral("範囲の最初の明細行 No."));
    modPublic::AttachNumKeyPress(txt明細行No[1], kRowKeyFormat, kRowMin, kRowMax, true,
                                 QStringLiteral("範囲の最後の明細行 No."));
    modPublic::AttachNumKeyPress(txt風量, kValueKeyFormat, kValueMin, kValueMax, true,
                                 QStringLiteral("風量"));
    modPublic::AttachNumKeyPress(txtサイズ[0], kValueKeyFormat, kValueMin, kValueMax, true,
                                 QStringLiteral("長方形ダクトの幅"));
    modPublic::AttachNumKeyPress(txtサイズ[1], kValueKeyFormat, kValueMin, kValueMax, true,
                                 QStringLiteral("長方形ダクトの高さ"));
    modPublic::AttachNumKeyPress(txtサイズ[2], kValueKeyFormat, kValueMin, kValueMax, true,
                                 QStringLiteral("円形ダクトの直径"));
    // Created after the labels, like the boxes, so it lies over the blanks of its caption.
    cmbダクト材質 = new QComboBox(fram変更内容);
    cmbダクト材質->setGeometry(px(1200), px(1380), px(1455), cmbダクト材質->sizeHint().height());
    cmbダクト材質->installEventFilter(this);
    widenBlanks(lbl風量, {{0, txt風量}});
    // In this caption run 0 follows サイズを, run 1 follows 幅, run 2 the first mm and run 3 高さ, so the
    // boxes belong to runs 1 and 3.
    widenBlanks(lbl矩形ダクト, {{1, txtサイズ[0]}, {3, txtサイズ[1]}});
    widenBlanks(lbl円形ダクト, {{1, txtサイズ[2]}});
    widenBlanks(lblダクト材質, {{0, cmbダクト材質}});

    cmdClose = new QPushButton(QStringLiteral("変更"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(px(4560), px(3120), px(1335), px(kButtonHeight));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(6000), px(3120), px(1335), px(kButtonHeight));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an entry box would
    // then press one of them.
    cmdClose->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    // A click on キャンセル leaves the focus in the box: the box's check,
    // which runs when it loses the focus, does not stop the cancel.
    cmdCancel->setFocusPolicy(Qt::TabFocus);
    ui::EnterPressesFocusedButton(this);

    // Each call places its second widget after its first, so the chain has to be built in this
    // order.
    QWidget::setTabOrder(txt明細行No[0], txt明細行No[1]);
    QWidget::setTabOrder(txt明細行No[1], txt風量);
    QWidget::setTabOrder(txt風量, txtサイズ[0]);
    QWidget::setTabOrder(txtサイズ[0], txtサイズ[1]);
    QWidget::setTabOrder(txtサイズ[1], txtサイズ[2]);
    QWidget::setTabOrder(txtサイズ[2], cmbダクト材質);
    QWidget::setTabOrder(cmbダクト材質, cmdClose);
    QWidget::setTabOrder(cmdClose, cmdCancel);

    // Connected last, because UpdateCloseButton reads every box, the list and the button, which
    // must exist by then.
    for (QLineEdit *b : {txt明細行No[0], txt明細行No[1], txt風量, txtサイズ[0], txtサイズ[1], txtサイズ[2]})
        connect(b, &QLineEdit::textChanged, this, ui::guarded([this] { UpdateCloseButton(); }));
    connect(cmbダクト材質, &QComboBox::currentIndexChanged, this,
            ui::guarded([this] { UpdateCloseButton(); }));
    connect(cmdClose, &QPushButton::clicked, this, ui::guarded([this] { cmdClose_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, ui::guarded([this] { cmdCancel_Click(); }));
}

frm風量_サイズ_ダクト材質の一括変更::~frm風量_サイズ_ダクト材質の一括変更()
{
    // However the window is destroyed, the pointer is cleared, and the next call of instance()
    // builds a new one.
    if (s_instance == this)
        s_instance = nullptr;
}

void frm風量_サイズ_ダクト材質の一括変更::Form_Load()
{
    modHelp::SetHelpContextID(this, 17);
    frmMain *main = frmMain::isLoaded() ? frmMain::instance() : nullptr;
    // The list counts from 0 and m_K from 1, so 0 means that no entry is chosen or there is no
    // main window.
    m_K = main ? main->cmbKeitou->currentIndex() + 1 : 0;
    if (main) {
        // The rows selected in the grid become the proposed range; a bound below 1 leaves its box
        // empty.
        const int32_t first = main->ssKeitouMeisai->SelBlockRow();
        const int32_t last = main->ssKeitouMeisai->SelBlockRow2();
        txt明細行No[0]->setText(first >= 1 ? modPublic::FormatRight(double(first), kRowKeyFormat)
                                           : QString());
        txt明細行No[1]->setText(last >= 1 ? modPublic::FormatRight(double(last), kRowKeyFormat) : QString());
    }
    SetDuctMaterialList();
    UpdateCloseButton();
}

void frm風量_サイズ_ダクト材質の一括変更::SetDuctMaterialList()
{
    cmbダクト材質->clear();
    if (gBukkenData && gBukkenData->IsOpen()) {
        const int32_t n = gBukkenData->DakutoZaishituSuu();
        // Material i stands at list position i - 1; henkouFromControls turns the position back
        // into the number by adding 1.
        for (int32_t i = 1; i <= n; ++i)
            cmbダクト材質->addItem(gBukkenData->ZaishituSyouryakumei(i));
    }
    // A QComboBox selects its first entry when one is added to an empty list; without this line
    // the dialog would open with a material change already chosen.
    cmbダクト材質->setCurrentIndex(-1);
}

void frm風量_サイズ_ダクト材質の一括変更::UpdateCloseButton()
{
    const QString first = vb::Trim(txt明細行No[0]->text());
    const QString last = vb::Trim(txt明細行No[1]->text());
    // The change needs two different row numbers, compared as trimmed text, and at least one new
    // value or a material. The same number in both boxes keeps the button disabled.
    bool enabled = !first.isEmpty() && !last.isEmpty() && first != last;
    if (enabled) {
        enabled = !vb::Trim(txt風量->text()).isEmpty() || !vb::Trim(txtサイズ[0]->text()).isEmpty() ||
                  !vb::Trim(txtサイズ[1]->text()).isEmpty() || !vb::Trim(txtサイズ[2]->text()).isEmpty() ||
                  cmbダクト材質->currentIndex() != -1;
    }
    cmdClose->setEnabled(enabled);
}

// ---------------------------------------------------------------- entry boxes

int frm風量_サイズ_ダクト材質の一括変更::indexOfBox(const QObject *box) const
{
    // The order fixes the positions in m_focusText and must keep the row boxes at 0 and 1, which
    // isRowBox relies on.
    const QObject *boxes[6] = {txt明細行No[0], txt明細行No[1], txt風量,
                               txtサイズ[0],   txtサイズ[1],   txtサイズ[2]};
    for (int i = 0; i < 6; ++i)
        if (boxes[i] == box)
            return i;
    return -1;
}

bool frm風量_サイズ_ダクト材質の一括変更::isRowBox(const QObject *object) const
{
    const int i = indexOfBox(object);
    return i == 0 || i == 1;
}

void frm風量_サイズ_ダクト材質の一括変更::valueBoxGotFocus(QLineEdit *box)
{
    // Kept so that a refused entry can be replaced by what the box held before.
    m_focusText[indexOfBox(box)] = box->text();
    // The grouping is taken out for editing: "12,500" becomes "12500". An empty box stays empty
    // and does not turn into 0.
    if (!vb::Trim(box->text()).isEmpty())
        box->setText(vb::Format(double(wholeNumber(boxValue(box->text()))), QStringLiteral("0")));
    // Selected once the event loop runs again, because the mouse click that gave the focus would
    // otherwise undo the selection.
    QTimer::singleShot(0, box, &QLineEdit::selectAll);
}

bool frm風量_サイズ_ダクト材質の一括変更::valueBoxLostFocus(QLineEdit *box)
{
    bool accepted = true;
    // An empty box is accepted; it means that this value is not changed.
    if (!vb::Trim(box->text()).isEmpty()) {
        const double value = boxValue(box->text());
        if (value < kValueMin || value > kValueMax) {
            modPublic::TellOutOfRange(kValueMin, kValueMax);
            // The earlier text is put back before the focus returns. The focus event this causes
            // is ignored while m_validating is set, so the saved text is not overwritten.
            box->setText(m_focusText[indexOfBox(box)]);
            box->setFocus();
            accepted = false;
        } else {
            box->setText(modPublic::FormatRight(value, kValueShownFormat));
        }
    }
    UpdateCloseButton();
    return accepted;
}

void frm風量_サイズ_ダクト材質の一括変更::rowBoxGotFocus(QLineEdit *box)
{
    m_focusText[indexOfBox(box)] = box->text();
    const int32_t value = wholeNumber(boxValue(box->text()));
    // 0 is no row number and is shown as an empty box.
    box->setText(value != 0 ? vb::Format(value, QStringLiteral("0")) : QString());
    QTimer::singleShot(0, box, &QLineEdit::selectAll);
}

bool frm風量_サイズ_ダクト材質の一括変更::rowBoxLostFocus(QLineEdit *box)
{
    bool accepted = true;
    // Rounded before the check, unlike the value boxes: 300.4 becomes 300 and is accepted, while
    // 0.4 becomes 0 and empties the box.
    const int32_t value = wholeNumber(boxValue(box->text()));
    if (value == 0) {
        box->clear();
    } else if (value < kRowMin || value > kRowMax) {
        modPublic::TellOutOfRange(kRowMin, kRowMax);
        box->setText(m_focusText[indexOfBox(box)]);
        box->setFocus();
        accepted = false;
    } else {
        box->setText(modPublic::FormatRight(double(value), kRowKeyFormat));
    }
    UpdateCloseButton();
    return accepted;
}

bool frm風量_サイズ_ダクト材質の一括変更::materialKeyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter leads on from the list: with nothing chosen it takes the first entry and opens the
        // list, otherwise it goes to the 変更 button or, while that is disabled, back to the first
        // row box.
        if (cmbダクト材質->currentIndex() == -1) {
            if (cmbダクト材質->count() > 0) {
                cmbダクト材質->setCurrentIndex(0);
                cmbダクト材質->showPopup();
            }
        } else if (cmdClose->isEnabled()) {
            cmdClose->setFocus(Qt::TabFocusReason);
        } else {
            txt明細行No[0]->setFocus(Qt::TabFocusReason);
        }
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Takes the choice back, so that the material is left unchanged again.
        cmbダクト材質->setCurrentIndex(-1);
        return true;
    default:
        return false;
    }
}

bool frm風量_サイズ_ダクト材質の一括変更::eventFilter(QObject *watched, QEvent *event)
{
    return ui::guardedOr(true, [&] {
        if (watched == cmbダクト材質 && event->type() == QEvent::KeyPress)
            return materialKeyPress(static_cast<QKeyEvent *>(event));
        if (auto *box = qobject_cast<QLineEdit *>(watched); box && indexOfBox(box) >= 0) {
            switch (event->type()) {
            case QEvent::FocusIn:
                if (!m_validating) {
                    if (isRowBox(box))
                        rowBoxGotFocus(box);
                    else
                        valueBoxGotFocus(box);
                }
                break;
            case QEvent::FocusOut:
                // A box that takes the focus back after its message does not
                // check again for the focus it lost to the message box; nor
                // does the box a cancelled dialog takes with it as it hides.
                if (!m_validating && !m_cancelled) {
                    m_validating = true;
                    // The guard clears the flag even when a check throws; left set, it would
                    // switch off every later check.
                    const auto done = qScopeGuard([this] { m_validating = false; });
                    if (isRowBox(box))
                        rowBoxLostFocus(box);
                    else
                        valueBoxLostFocus(box);
                }
                break;
            default:
                break;
            }
        }
        // The box still has to handle the focus event itself, so it is passed on and not
        // swallowed.
        return QDialog::eventFilter(watched, event);
    });
}

void frm風量_サイズ_ダクト材質の一括変更::validateValueBoxes()
{
    // The flag keeps the focus changes caused by a message from starting a second check. All four
    // boxes are checked, even after one was refused.
    m_validating = true;
    for (QLineEdit *box : {txt風量, txtサイズ[0], txtサイズ[1], txtサイズ[2]})
        valueBoxLostFocus(box);
    m_validating = false;
}

bool frm風量_サイズ_ダクト材質の一括変更::validateRowBoxes()
{
    m_validating = true;
    const auto done = qScopeGuard([this] { m_validating = false; });
    // After a refusal the second box is not checked, so one message is shown and the focus stays
    // in the refused box.
    return rowBoxLostFocus(txt明細行No[0]) && rowBoxLostFocus(txt明細行No[1]);
}

// ---------------------------------------------------------------- closing

void frm風量_サイズ_ダクト材質の一括変更::cmdClose_Click()
{
    // The row boxes are checked here too, before anything changes: a row
    // number pasted into a box that still has the focus (the close box
    // takes no focus from it) would otherwise run the change over every
    // position up to it. A refused number keeps the dialog open.
    if (!validateRowBoxes() || !cmdClose->isEnabled())
        return;
    clsINIFile().SaveWindowPosition(this);
    IkkatuHenkou();
    // Also reached after IkkatuHenkou has reported an error, so the dialog closes in that case
    // too. The window is hidden and the instance kept.
    done(QDialog::Accepted);
}

void frm風量_サイズ_ダクト材質の一括変更::cmdCancel_Click()
{
    clsINIFile().SaveWindowPosition(this);
    // Hidden without a change and without a word, whatever the boxes hold.
    m_cancelled = true;
    // The base class is named on purpose: the reject() of this class calls cmdCancel_Click, and a
    // plain call would recurse without end. The flag is set first because hiding makes the focused
    // box lose the focus.
    QDialog::reject();
}

void frm風量_サイズ_ダクト材質の一括変更::reject()
{
    // QDialog calls reject() for the Esc key, which therefore acts like キャンセル.
    ui::guarded([&] {
        cmdCancel_Click();
    })();
}

void frm風量_サイズ_ダクト材質の一括変更::showEvent(QShowEvent *event)
{
    // The instance outlives a cancel, so showing it again has to switch the focus checks back on.
    m_cancelled = false;
    QDialog::showEvent(event);
}

void frm風量_サイズ_ダクト材質の一括変更::closeEvent(QCloseEvent *event)
{
    ui::guarded([&] {
        // The frame's close box does not cancel: it applies the change when the
        // boxes allow it and otherwise leaves the dialog open.
        event->ignore();
        // The close box takes no focus from the entry box, so its check has not run yet. The row
        // boxes are checked in cmdClose_Click.
        validateValueBoxes();
        if (cmdClose->isEnabled())
            cmdClose_Click();
    })();
}

frm風量_サイズ_ダクト材質の一括変更::Henkou frm風量_サイズ_ダクト材質の一括変更::henkouFromControls() const
{
    // An empty box gives -1, the mark for no change in HenkouMeisai, which keeps it apart from an
    // entered 0.
    auto given = [](const QLineEdit *box) {
        return vb::Trim(box->text()).isEmpty() ? -1.0 : boxValue(box->text());
    };
    Henkou h;
    h.Q = given(txt風量);
    h.W = given(txtサイズ[0]);
    h.H = given(txtサイズ[1]);
    h.D = given(txtサイズ[2]);
    // The second list entry has index 1 and gives material 2.
    h.ZaishituNo = cmbダクト材質->currentIndex() != -1 ? cmbダクト材質->currentIndex() + 1 : -1;
    return h;
}

void frm風量_サイズ_ダクト材質の一括変更::IkkatuHenkou()
{
    // The main window and gBukkenData must exist here. The entries are read first, then the rows
    // are changed, the results recalculated and the grid redrawn.
    frmMain *main = frmMain::instance();
    spread::Spread *grid = main->ssKeitouMeisai;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int32_t first = wholeNumber(boxValue(txt明細行No[0]->text()));
    const int32_t last = wholeNumber(boxValue(txt明細行No[1]->text()));
    const Henkou h = henkouFromControls();

    modPublic::StatusMessage(QStringLiteral("物件データを更新中です..."), main, main->stsbarMain,
                             main->prgMain);
    main->prgMain->setVisible(true);
    try {
        // Kakutei runs after each changed row; the calculation for m_K follows once, when all rows
        // hold their new values.
        HenkouMeisai(*gBukkenData, m_K, first, last, h, &RowCalculator::Kakutei, main->prgMain);
        main->prgMain->setVisible(false);
        modPublic::StatusMessage(QStringLiteral("物件データ(系統No.%1)を再計算中です...").arg(m_K), main,
                                 main->stsbarMain);
        modKeisan::Keisan_TeikouKei(m_K);
    } catch (const VbError &error) {
        // The rows changed so far keep their values; the grid shows them.
        main->prgMain->setVisible(false);
        modPublic::StatusMessage(QString(), main, main->stsbarMain);
        // Restored before the message, so that the user does not answer it under the hourglass.
        // This path returns early and must undo the override itself.
        QApplication::restoreOverrideCursor();
        ui::MsgBox(QStringLiteral("一括変更中にエラーが発生しました。\r\n") + error.description(),
                   ui::vbOKOnly | ui::vbCritical);
        main->ZentaiKoushin();
        return;
    }

    modPublic::StatusMessage(
        QStringLiteral("物件データ(系統No.%1)を再描画中です...").arg(main->cmbKeitou->currentIndex() + 1),
        main, main->stsbarMain);
    // Drawing is off while the grid is refilled and its view put back, so the steps between do not
    // show.
    grid->setReDraw(false);
    // Scroll position, selection and active row are read before ZentaiKoushin and restored after
    // it, so the user finds the grid where it was.
    const int32_t top = grid->TopRow();
    const int32_t selFirst = grid->SelBlockRow();
    const int32_t selLast = grid->SelBlockRow2();
    const int32_t active = grid->ActiveRow();
    main->ZentaiKoushin();
    grid->setTopRow(top);
    main->clsesKeitouMeisai->SetActiveCell(5, active);
    grid->SetSelection(-1, selFirst, -1, selLast);
    grid->setReDraw(true);
    modPublic::StatusMessage(QString(), main, main->stsbarMain);
    QApplication::restoreOverrideCursor();
}
