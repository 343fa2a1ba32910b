// The chamber and box dialog: its window, loading, entry boxes and commit.
#include "fitting/frmCanvasChamberDataEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/clsINIFile.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "grid/modPublic_Controls.h"
#include "platform/VbConvert.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/ButtonKeys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextEntry.h"
#include "project/clsBukkenData.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

frmCanvasChamberDataEdit *gInstance = nullptr;

// The back colour of a computed, read-only box (&HB3FFFF).
const QColor ReadOnlyBack(0xFF, 0xFF, 0xB3);

clsBukkenData &bukken()
{
    if (!gBukkenData)
        throw VbError(VbErr::ObjectNotSet, QStringLiteral("プロジェクトが開かれていません。"));
    return *gBukkenData;
}

// The caption of a cell; cell 0 names Q1 only when there is a Q2.
QString captionOf(int16_t cell, bool twoOutlets)
{
    switch (cell) {
    case ChamberCell::Q1:
        return twoOutlets ? QStringLiteral("風量Ｑ１(m3/h)") : QStringLiteral("風量Ｑ (m3/h)");
    case ChamberCell::W1:
        return QStringLiteral("幅　Ｗ１ (mm)");
    case ChamberCell::H1:
        return QStringLiteral("高さＨ１ (mm)");
    case ChamberCell::Q2:
        return QStringLiteral("風量Ｑ２(m3/h)");
    case ChamberCell::W2:
        return QStringLiteral("幅　Ｗ２ (mm)");
    case ChamberCell::H2:
        return QStringLiteral("高さＨ２ (mm)");
    case ChamberCell::L:
        return QStringLiteral("長さ　Ｌ (mm)");
    case ChamberCell::Q3:
        return QStringLiteral("風量Ｑ３(m3/h)");
    case ChamberCell::W3:
        return QStringLiteral("幅　Ｗ３ (mm)");
    case ChamberCell::H3:
        return QStringLiteral("高さＨ３ (mm)");
    case ChamberCell::Lining:
        return QStringLiteral("内張り");
    case ChamberCell::Method:
        return QStringLiteral("計算方法");
    default:
        return QString();
    }
}

// The cell's number in its grouped format, right-aligned; "" when not above 0.
QString shownText(int16_t cell, double value)
{
    if (!(value > 0))
        return QString();
    return modPublic::FormatRight(value,
                                  modPublic::GetKoumokuFormat(ChamberCellMap::FormatKigou(cell), true));
}

// Loads row M of system K into the hidden fitting dialog with its type and
// commits it, which stores the row's sizes and velocity and calculates it.
void recalculateRow(int32_t K, int32_t M, int32_t type)
{
    frmKyokubuTeikouSettei &calculator = frmKyokubuTeikouSettei::instance();
    calculator.SetMeisai(K, M, type, false, QString());
    calculator.Kakutei();
}

} // namespace

// ---- default instance ------------------------------------------------------------

frmCanvasChamberDataEdit *frmCanvasChamberDataEdit::instance()
{
    if (!gInstance)
        gInstance = new frmCanvasChamberDataEdit();
    return gInstance;
}

void frmCanvasChamberDataEdit::unload()
{
    if (!gInstance)
        return;
    clsINIFile().SaveWindowPosition(gInstance);
    delete gInstance;
}

bool frmCanvasChamberDataEdit::loaded()
{
    return gInstance != nullptr;
}

frmCanvasChamberDataEdit::~frmCanvasChamberDataEdit()
{
    if (gInstance == this)
        gInstance = nullptr;
}

// ---- window -----------------------------------------------------------------------

frmCanvasChamberDataEdit::frmCanvasChamberDataEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCanvasChamberDataEdit"));
    setWindowTitle(QStringLiteral("チャンバー・ボックスの設定"));
    ui::setFixedDialogFrame(this);
    modHelp::SetHelpContextID(this, 14);

    pctKyokubuTeikouSettei = new QWidget(this);
    pctKyokubuTeikouSettei->setObjectName(QStringLiteral("pctKyokubuTeikouSettei"));
    pctKyokubuTeikouSettei->setAutoFillBackground(true);
    QPalette white = pctKyokubuTeikouSettei->palette();
    white.setColor(QPalette::Window, Qt::white);
    pctKyokubuTeikouSettei->setPalette(white);

    auto *grid = new QGridLayout(pctKyokubuTeikouSettei);
    grid->setHorizontalSpacing(6);
    imgZu = new QLabel(pctKyokubuTeikouSettei);
    imgZu->setObjectName(QStringLiteral("imgZu"));
    imgZu->setAlignment(Qt::AlignCenter);
    imgZu->setMinimumSize(200, 200);
    grid->addWidget(imgZu, 0, 2, 8, 1);

    for (int16_t i = 0; i < 16; ++i) {
        auto *caption = new QLabel(pctKyokubuTeikouSettei);
        caption->setObjectName(QStringLiteral("lblNyuuryokuKoumoku_%1").arg(i));
        auto *box = new QLineEdit(pctKyokubuTeikouSettei);
        box->setObjectName(QStringLiteral("txtNyuuryokuchi_%1").arg(i));
        box->setAlignment(Qt::AlignRight);
        box->setMaxLength(8);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0,000,000")) + 12);
        auto *list = new QComboBox(pctKyokubuTeikouSettei);
        list->setObjectName(QStringLiteral("cmbNyuuryokuchi_%1").arg(i));
        // The list lies over its entry box, two pixels wider, hidden until used.
        list->setFixedWidth(box->width() + 2);
        list->hide();

        const int row = i % 8;
        const int column = i < 8 ? 0 : 3;
        grid->addWidget(caption, row, column);
        grid->addWidget(box, row, column + 1);
        grid->addWidget(list, row, column + 1);

        lblNyuuryokuKoumoku[size_t(i)] = caption;
        txtNyuuryokuchi[size_t(i)] = box;
        cmbNyuuryokuchi[size_t(i)] = list;

        box->installEventFilter(this);
        list->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, ui::guarded([this, i] { txtNyuuryokuchi_Change(i); }));
        connect(list, &QComboBox::currentIndexChanged, this,
                ui::guarded([this, i] { cmbNyuuryokuchi_Click(i); }));
    }

    // Text pasted into a box is read as a pasted grid cell is, or refused
    // with a message that names the box by its caption. The range is checked
    // as the box is left.
    for (int16_t i = 0; i < 16; ++i) {
        QLineEdit *box = txtNyuuryokuchi[size_t(i)];
        QLabel *caption = lblNyuuryokuKoumoku[size_t(i)];
        ui::readPastes(box, [box, caption, i](const QString &text) -> std::optional<QString> {
            double minimum = 0;
            double maximum = 0;
            modPublic::Get_NyuuryokuHani(ChamberCellMap::RangeKigou(i), 0, minimum, maximum);
            return modPublic::PastedNumber(box, text,
                                           modPublic::GetKoumokuFormat(ChamberCellMap::FormatKigou(i), false),
                                           minimum, maximum, modPublic::CaptionOf(caption));
        });
    }

    // The box of Q2 shows a computed value.
    QLineEdit *q2 = txtNyuuryokuchi[ChamberCell::Q2];
    q2->setEnabled(false);
    QPalette yellow = q2->palette();
    yellow.setColor(QPalette::Base, ReadOnlyBack);
    yellow.setColor(QPalette::Disabled, QPalette::Base, ReadOnlyBack);
    q2->setPalette(yellow);

    // Kept for the chamber type choice of earlier versions; never shown.
    framChamberType = new QGroupBox(this);
    framChamberType->setObjectName(QStringLiteral("framChamberType"));
    framChamberType->hide();

    lblKyokubuTeikouZubanFileName = new QLabel(this);
    lblKyokubuTeikouZubanFileName->setObjectName(QStringLiteral("lblKyokubuTeikouZubanFileName"));

    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {cmdClose, cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    ui::EnterPressesFocusedButton(this);
    connect(cmdClose, &QPushButton::clicked, this, ui::guarded([this] { clickClose(); }));
    connect(cmdCancel, &QPushButton::clicked, this, ui::guarded([this] { cmdCancel_Click(); }));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblKyokubuTeikouZubanFileName);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pctKyokubuTeikouSettei);
    layout->addWidget(framChamberType);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmCanvasChamberDataEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first blank shown entry box takes the focus, else 閉じる.
    for (int16_t i = 0; i < 16; ++i) {
        QLineEdit *box = txtNyuuryokuchi[size_t(i)];
        if (box->isVisibleTo(this) && box->isEnabled() && box->text().trimmed().isEmpty()) {
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (cmdClose->isEnabled())
        cmdClose->setFocus(Qt::OtherFocusReason);
}

void frmCanvasChamberDataEdit::closeEvent(QCloseEvent *event)
{
    ui::guarded([&] {
        // The close box never unloads the dialog: it acts as 閉じる when that is
        // enabled and does nothing otherwise.
        event->ignore();
        clickClose();
    })();
}

void frmCanvasChamberDataEdit::reject()
{
    ui::guarded([&] {
        cmdCancel_Click();
    })();
}

// ---- loading --------------------------------------------------------------------

ChamberCellMap frmCanvasChamberDataEdit::cellMap() const
{
    return ChamberCellMap(BoxCalcProcessID, Box2DirectionFlg, InnerChamberThicknessID);
}

int16_t frmCanvasChamberDataEdit::rowOf(int16_t row) const
{
    return row == 1 ? MeisaiNum1 : row == 2 ? MeisaiNum2 : MeisaiNum3;
}

double frmCanvasChamberDataEdit::boxValue(int16_t Index) const
{
    QString text = txtNyuuryokuchi[size_t(Index)]->text();
    text.remove(QLatin1Char(','));
    return modPublic::ValZenkaku(text);
}

void frmCanvasChamberDataEdit::SetChamberData()
{
    clsBukkenData &b = bukken();
    LoadingFlg = true;

    // The figure: one outlet or two.
    const QString fileName = Box2DirectionFlg ? QStringLiteral("E03.bmp") : QStringLiteral("E02.bmp");
    const QString path = modPublic::Picture1Folder + fileName;
    lblKyokubuTeikouZubanFileName->setText(fileName);
    imgZu->clear();
    if (!QFileInfo::exists(path)) {
        ui::MsgBox(QStringLiteral("ファイル [") + path +
                       QStringLiteral("]\r\n が存在しないため図を表示できません。"),
                   ui::vbExclamation);
    } else {
        imgZu->setPixmap(QPixmap(path));
    }

    m_innerChamberThickness = int16_t(25 * InnerChamberThicknessID);
    LoadBoxCalcProcessID = BoxCalcProcessID;
    framChamberType->hide();

    // With a route the rows are current only after a recalculation.
    if (KeiroUmu) {
        for (int16_t n = 1; n <= 1 + BoxCalcProcessID && n <= 3; ++n) {
            const int32_t M = rowOf(n);
            recalculateRow(KeitouNum, M, b.KyokubuTeikouBangou(KeitouNum, M));
        }
    }

    const ChamberCellMap map = cellMap();
    for (int16_t i = 0; i < 16; ++i) {
        QLabel *caption = lblNyuuryokuKoumoku[size_t(i)];
        QLineEdit *box = txtNyuuryokuchi[size_t(i)];
        QComboBox *list = cmbNyuuryokuchi[size_t(i)];
        const bool shown = map.Shown(i);
        caption->setText(captionOf(i, Box2DirectionFlg));
        caption->setVisible(shown);
        list->clear();
        if (i == ChamberCell::Lining || i == ChamberCell::Method) {
            box->clear();
            box->hide();
            if (i == ChamberCell::Lining)
                list->addItems({QStringLiteral("なし"), QStringLiteral("25mm"), QStringLiteral("50mm")});
            else
                list->addItems({QStringLiteral("BOX"), QStringLiteral("２行"), QStringLiteral("３行")});
            list->setCurrentIndex(i == ChamberCell::Lining ? InnerChamberThicknessID : BoxCalcProcessID);
            list->show();
            continue;
        }
        list->hide();
        box->setVisible(shown);
        QString text;
        const QVector<ChamberPlace> places = map.Places(i);
        if (shown && !places.isEmpty() && !map.WriteOnly(i)) {
            const ChamberPlace p = places.first();
            const double stored = b.KyokubuTeikouNyuuryokuchi(KeitouNum, rowOf(p.Row), p.b, p.l);
            text = shownText(i, map.ToShown(i, stored));
        }
        box->setText(text);
    }
    if (Box2DirectionFlg)
        showQ2();

    UpdateCloseButton();
    LoadingFlg = false;
}

void frmCanvasChamberDataEdit::showQ2()
{
    const double q2 = std::max(boxValue(ChamberCell::Q1) - boxValue(ChamberCell::Q3), 0.0);
    txtNyuuryokuchi[ChamberCell::Q2]->setText(
        modPublic::FormatRight(q2, modPublic::GetKoumokuFormat(QStringLiteral("Q"), true)));
}

void frmCanvasChamberDataEdit::UpdateCloseButton()
{
    const ChamberCellMap map = cellMap();
    bool complete = true;
    for (int16_t i : ChamberCell::Values) {
        if (i == ChamberCell::Q2 || !map.Shown(i))
            continue;
        if (!map.Sufficient(i, boxValue(i))) {
            complete = false;
            break;
        }
    }
    cmdClose->setEnabled(complete);
}

// ---- commit ---------------------------------------------------------------------

void frmCanvasChamberDataEdit::KakuteiChamber()
{
    clsBukkenData &b = bukken();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor
    {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;

    const ChamberCellMap map = cellMap();
    const std::array<int32_t, 3> types = map.Syurui();
    for (int16_t n = 1; n <= 3; ++n) {
        const int32_t M = rowOf(n);
        const int32_t type = types[size_t(n - 1)];
        b.setKyokubuTeikouBangou(KeitouNum, M, type);
        b.setKyokubuTeikouMeisyou(KeitouNum, M, type > 0 ? b.SyuruiMeisyou(type) : QString());
    }

    // Another method uses other items: what the old one stored is cleared.
    if (BoxCalcProcessID != LoadBoxCalcProcessID) {
        for (int16_t n = 1; n <= 3; ++n)
            for (int32_t j = 0; j < 4; ++j)
                for (int32_t i = 0; i < 4; ++i)
                    b.setKyokubuTeikouNyuuryokuchi(KeitouNum, rowOf(n), j, i, -1);
    }

    for (int16_t cell : ChamberCell::Values) {
        if (!map.Shown(cell))
            continue;
        // Q2 is what remains of Q1 after Q3, as its box shows.
        const double entered = cell == ChamberCell::Q2
                                   ? std::max(boxValue(ChamberCell::Q1) - boxValue(ChamberCell::Q3), 0.0)
                                   : boxValue(cell);
        const double stored = map.ToStored(cell, entered);
        for (const ChamberPlace &p : map.Places(cell))
            b.setKyokubuTeikouNyuuryokuchi(KeitouNum, rowOf(p.Row), p.b, p.l, stored);
    }

    for (int16_t n = 1; n <= 3; ++n) {
        const int32_t type = types[size_t(n - 1)];
        if (type > 0)
            recalculateRow(KeitouNum, rowOf(n), type);
    }
}

void frmCanvasChamberDataEdit::cmdClose_Click()
{
    KakuteiChamber();
    ReturnValue = true;
    done(QDialog::Accepted);
}

bool frmCanvasChamberDataEdit::checkTypedBox()
{
    QWidget *focus = focusWidget();
    for (int16_t i = 0; i < 16; ++i)
        if (focus == txtNyuuryokuchi[size_t(i)])
            return txtNyuuryokuchi_LostFocus(i);
    return true;
}

void frmCanvasChamberDataEdit::clickClose()
{
    // The box still being typed in is checked as though it were left: the
    // close box and Alt+F4 close without taking the focus from it, and what
    // was typed there would be stored unchecked. A refused value stops the
    // closing with its message, its box showing the previous text again.
    if (!checkTypedBox() || !cmdClose->isEnabled())
        return;
    // An error of the calculation is reported here, where the user started
    // it; the dialog stays open on what was entered.
    try {
        cmdClose_Click();
    } catch (const VbError &e) {
        ui::MsgBox(e.description(), ui::vbCritical);
    }
}

void frmCanvasChamberDataEdit::cmdCancel_Click()
{
    ReturnValue = false;
    done(QDialog::Rejected);
}

// ---- cells ----------------------------------------------------------------------

void frmCanvasChamberDataEdit::txtNyuuryokuchi_GotFocus(int16_t Index)
{
    QLineEdit *box = txtNyuuryokuchi[size_t(Index)];
    MaeText[size_t(Index)] = box->text();
    QString text = box->text();
    text.remove(QLatin1Char(','));
    text = text.trimmed();
    if (!text.isEmpty()) {
        text = vb::Format(modPublic::ValZenkaku(text),
                          modPublic::GetKoumokuFormat(ChamberCellMap::FormatKigou(Index), false));
    }
    box->setText(text);
    box->selectAll();
}

bool frmCanvasChamberDataEdit::txtNyuuryokuchi_LostFocus(int16_t Index)
{
    QLineEdit *box = txtNyuuryokuchi[size_t(Index)];
    if (!box->text().isEmpty()) {
        const double v = boxValue(Index);
        double minimum = 0;
        double maximum = 0;
        modPublic::Get_NyuuryokuHani(ChamberCellMap::RangeKigou(Index), 0, minimum, maximum);
        if (v < minimum || v > maximum) {
            if (box->isVisible()) {
                modPublic::TellOutOfRange(minimum, maximum);
            }
            box->setText(MaeText[size_t(Index)]);
            if (box->isVisible())
                box->setFocus(Qt::OtherFocusReason);
            return false;
        }
        box->setText(
            modPublic::FormatRight(v, modPublic::GetKoumokuFormat(ChamberCellMap::FormatKigou(Index), true)));
    }
    if (Box2DirectionFlg && (Index == ChamberCell::Q1 || Index == ChamberCell::Q3))
        showQ2();
    return true;
}

void frmCanvasChamberDataEdit::txtNyuuryokuchi_Change(int16_t)
{
    UpdateCloseButton();
}

void frmCanvasChamberDataEdit::cmbNyuuryokuchi_Click(int16_t Index)
{
    if (LoadingFlg)
        return;
    const int position = cmbNyuuryokuchi[size_t(Index)]->currentIndex();
    if (position >= 0) {
        if (Index == ChamberCell::Lining) {
            InnerChamberThicknessID = int16_t(position);
            m_innerChamberThickness = int16_t(25 * position);
        } else if (Index == ChamberCell::Method) {
            BoxCalcProcessID = int16_t(position);
        }
    }
    UpdateCloseButton();
}

void frmCanvasChamberDataEdit::moveFocusInColumn(int16_t Index, int step)
{
    const int16_t first = Index < 8 ? 0 : 8;
    for (int16_t i = int16_t(Index + step); i >= first && i < first + 8; i = int16_t(i + step)) {
        for (QWidget *w : {static_cast<QWidget *>(txtNyuuryokuchi[size_t(i)]),
                           static_cast<QWidget *>(cmbNyuuryokuchi[size_t(i)])}) {
            if (w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
}

bool frmCanvasChamberDataEdit::txtNyuuryokuchi_KeyDown(int16_t Index, int Key)
{
    switch (Key) {
    case Qt::Key_Up:
        moveFocusInColumn(Index, -1);
        return true;
    case Qt::Key_Down:
        moveFocusInColumn(Index, +1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return true;
    default:
        return false;
    }
}

bool frmCanvasChamberDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    return ui::guardedOr(true, [&] {
        for (int16_t i = 0; i < 16; ++i) {
            if (watched == txtNyuuryokuchi[size_t(i)]) {
                switch (event->type()) {
                case QEvent::FocusIn:
                    // A window coming back to the front is no entry into the box.
                    if (static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason &&
                        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                        txtNyuuryokuchi_GotFocus(i);
                    break;
                case QEvent::FocusOut:
                    if (static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason &&
                        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                        txtNyuuryokuchi_LostFocus(i);
                    break;
                case QEvent::KeyPress:
                    return txtNyuuryokuchi_KeyDown(i, static_cast<QKeyEvent *>(event)->key());
                default:
                    break;
                }
                return false;
            }
            if (watched == cmbNyuuryokuchi[size_t(i)] && event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    focusNextChild();
                    return true;
                }
                return false;
            }
        }
        return QDialog::eventFilter(watched, event);
    });
}
