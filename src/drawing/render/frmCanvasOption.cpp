/*
 * Edits the paper, grid, colour and font settings in member copies and puts them into use when the
 * dialog closes. The constructor fills the members from modCanvas and the canvas font, and the
 * controls change just these members. 閉じる first brings the typed count into range, then apply()
 * copies the members out, lays out the paper and has SaveSettings() write part of them to the
 * settings file. キャンセル skips all of that. An event filter supplies the focus handling of the count
 * box and the mouse handling of the swatches. m_closing has to be set before the dialog goes away.
 */
#include "drawing/render/frmCanvasOption.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include "drawing/model/modCanvas.h"
#include "drawing/render/clsCanvas.h"
#include "foundation/CanvasLimits.h"
#include "foundation/clsINIFile.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "grid/modPublic_Controls.h"
#include "platform/VbConvert.h"
#include "platform/VbError.h"
#include "platform/VbString.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

frmCanvasOption *gInstance = nullptr;

// The scale tool: closing with it active recomputes the extent of the
// objects it moves.
constexpr int16_t ScaleTool = 24;

// The allowed grid column counts of an orientation.
constexpr int PortraitMin = 20, PortraitMax = 100, LandscapeMin = 30, LandscapeMax = 150;

// The position is the index of cmdColor, lblColor and m_colors; modCanvas::LineColor holds the
// same colours one place higher, from 1 to 9.
const char *const ColorNames[9] = {"ダクト", "ダクト(未確定)", "寸法線", "一般線", "名称",
                                   "ダクト寸法", "グリッド", "背景", "空調機ライン"};

// The font dialog's flags: screen and printer fonts that look the same on
// both, scalable only.
constexpr int32_t FontFlags = ui::cdlCFBoth | ui::cdlCFWYSIWYG | ui::cdlCFScalableOnly;

// A number right-aligned in five characters, as the box shows it.
QString fiveWide(int value)
{
    // 80 becomes three blanks and "80". A longer number is not cut.
    return QString::number(value).rightJustified(5, QLatin1Char(' '));
}

} // namespace

frmCanvasOption *frmCanvasOption::instance()
{
    // The controls are filled during construction only, so settings changed elsewhere show up
    // after unload() and a new instance().
    if (!gInstance)
        gInstance = new frmCanvasOption();
    return gInstance;
}

void frmCanvasOption::unload()
{
    if (!gInstance)
        return;
    // Needs the live window, so it precedes the delete; the destructor then clears gInstance.
    clsINIFile().SaveWindowPosition(gInstance);
    delete gInstance;
}

frmCanvasOption::~frmCanvasOption()
{
    if (gInstance == this)
        gInstance = nullptr;
}

frmCanvasOption::frmCanvasOption(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCanvasOption"));
    setWindowTitle(QStringLiteral("アイソメ図オプション"));
    modHelp::SetHelpContextID(this, 39);
    ui::setFixedDialogFrame(this);

    // Layout frame.
    auto *layoutFrame = new QGroupBox(QStringLiteral("レイアウト"), this);
    auto *layoutGrid = new QGridLayout(layoutFrame);
    const char *const titles[5] = {"横方向グリッド数: (", "～", "本)", "本", "用紙の向き:"};
    for (int i = 0; i < 5; ++i) {
        lblTitle[size_t(i)] = new QLabel(QString::fromUtf8(titles[i]), layoutFrame);
        lblTitle[size_t(i)]->setObjectName(QStringLiteral("lblTitle%1").arg(i));
    }
    optLayout[0] = new QRadioButton(QStringLiteral("縦"), layoutFrame);
    optLayout[1] = new QRadioButton(QStringLiteral("横"), layoutFrame);
    lblGrid[0] = new QLabel(layoutFrame);
    lblGrid[1] = new QLabel(layoutFrame);
    txtGrid = new QLineEdit(layoutFrame);
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    txtGrid->setAlignment(Qt::AlignRight);
    txtGrid->setFixedWidth(60);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(lblTitle[4]);
    orientation->addWidget(optLayout[0]);
    orientation->addWidget(optLayout[1]);
    orientation->addStretch();
    auto *range = new QHBoxLayout;
    // The labels and limits alternate to read as one phrase, such as 横方向グリッド数: (20 ～ 100 本).
    for (QWidget *w : std::initializer_list<QWidget *>{lblTitle[0], lblGrid[0], lblTitle[1], lblGrid[1], lblTitle[2]})
        range->addWidget(w);
    range->addStretch();
    auto *count = new QHBoxLayout;
    count->addWidget(txtGrid);
    count->addWidget(lblTitle[3]);
    count->addStretch();
    layoutGrid->addLayout(orientation, 0, 0);
    layoutGrid->addLayout(range, 1, 0);
    layoutGrid->addLayout(count, 2, 0);

    // Colour frame.
    auto *colorFrame = new QGroupBox(QStringLiteral("色の設定"), this);
    auto *colorGrid = new QGridLayout(colorFrame);
    for (int i = 0; i < 9; ++i) {
        cmdColor[size_t(i)] = new QPushButton(QString::fromUtf8(ColorNames[i]), colorFrame);
        cmdColor[size_t(i)]->setObjectName(QStringLiteral("cmdColor%1").arg(i));
        cmdColor[size_t(i)]->setAutoDefault(false);
        lblColor[size_t(i)] = new QLabel(colorFrame);
        lblColor[size_t(i)]->setFixedSize(40, 20);
        // A plain label does not paint its palette's background by itself; without this the colour
        // set by paintSwatch() would not show.
        lblColor[size_t(i)]->setAutoFillBackground(true);
        lblColor[size_t(i)]->setFrameShape(QFrame::Box);
        // QLabel has no click signals, so presses and double clicks on a swatch are picked up in
        // eventFilter().
        lblColor[size_t(i)]->installEventFilter(this);
        // Five colours go into each pair of columns, button left and swatch right: index 7 lands
        // in row 7 % 5 = 2, with its button in column 2 and its swatch in column 3.
        colorGrid->addWidget(cmdColor[size_t(i)], i % 5, (i / 5) * 2);
        colorGrid->addWidget(lblColor[size_t(i)], i % 5, (i / 5) * 2 + 1);
        connect(cmdColor[size_t(i)], &QPushButton::clicked, this,
                ui::guarded([this, i] { cmdColor_Click(i); }));
    }
    // The dimension-line colour is shown but not edited here.
    cmdColor[2]->setEnabled(false);
    lblColor[2]->setEnabled(false);

    // Font frame and section-letter frame.
    auto *fontFrame = new QGroupBox(QStringLiteral("文字"), this);
    auto *fontLayout = new QHBoxLayout(fontFrame);
    lblFont = new QLabel(QStringLiteral("Ａａあぁアァ"), fontFrame);
    lblFont->setObjectName(QStringLiteral("lblFont"));
    cmdFontSelect = new QPushButton(QStringLiteral("フォントの指定..."), fontFrame);
    cmdFontSelect->setAutoDefault(false);
    fontLayout->addWidget(lblFont, 1);
    fontLayout->addWidget(cmdFontSelect);
    auto *kigouFrame = new QGroupBox(QStringLiteral("区間記号文字"), this);
    auto *kigouLayout = new QHBoxLayout(kigouFrame);
    chkKigouStrMode = new QCheckBox(QStringLiteral("○で囲む"), kigouFrame);
    kigouLayout->addWidget(chkKigouStrMode);

    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // As on the other buttons here, this keeps Enter in the count box from clicking a button,
    // since Enter is meant to move on there.
    cmdClose->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    // A click on キャンセル leaves the focus in the count box: a count
    // being typed is dropped, not checked.
    cmdCancel->setFocusPolicy(Qt::TabFocus);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(layoutFrame);
    layout->addWidget(colorFrame);
    layout->addWidget(fontFrame);
    layout->addWidget(kigouFrame);
    layout->addLayout(buttons);

    connect(optLayout[0], &QRadioButton::clicked, this, ui::guarded([this] { optLayout_Click(0); }));
    connect(optLayout[1], &QRadioButton::clicked, this, ui::guarded([this] { optLayout_Click(1); }));
    connect(cmdFontSelect, &QPushButton::clicked, this, ui::guarded([this] { cmdFontSelect_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, ui::guarded([this] { cmdClose_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, ui::guarded([this] { cmdCancel_Click(); }));
    txtGrid->installEventFilter(this);

    // Load.
    m_min = modCanvas::GridLineCntMin;
    m_max = modCanvas::GridLineCntMax;
    // setChecked() does not emit clicked, so optLayout_Click() does not run and the limits just
    // loaded stay.
    optLayout[modCanvas::ScaleYLongMode ? 0 : 1]->setChecked(true);
    showLimits();
    // Has to follow the loading of m_min and m_max, which it passes on.
    attachGridKeys();
    showGridCount(modCanvas::GridLineCnt);
    for (int i = 0; i < 9; ++i) {
        m_colors[size_t(i)] = modCanvas::LineColor[size_t(i + 1)];
        paintSwatch(i);
    }
    const CanvasFont &font = gCanvas().Font;
    m_font.name = font.Name;
    m_font.size = float(font.Size);
    m_font.bold = font.Bold;
    m_font.italic = font.Italic;
    showFont();
    // Any stored mode other than 1 shows as unchecked.
    chkKigouStrMode->setChecked(modCanvas::KigouStrMode == 1);
}

void frmCanvasOption::showLimits()
{
    lblGrid[0]->setText(QString::number(m_min));
    lblGrid[1]->setText(QString::number(m_max));
}

void frmCanvasOption::showGridCount(int value)
{
    // The number and the text are set together here. Typing changes the text alone, and apply()
    // uses the number, so typed text counts only after txtGrid_LostFocus() has passed it on.
    m_gridCount = value;
    txtGrid->setText(fiveWide(value));
}

void frmCanvasOption::paintSwatch(int index)
{
    QPalette palette = lblColor[size_t(index)]->palette();
    palette.setColor(QPalette::Window, ui::longToColor(m_colors[size_t(index)]));
    lblColor[size_t(index)]->setPalette(palette);
}

void frmCanvasOption::showFont()
{
    QFont font = MapCanvasFont(m_font.name, m_font.size, m_font.bold, m_font.italic);
    // MapCanvasFont() is not given these two attributes, so they are added to the font it returns.
    font.setUnderline(m_font.underline);
    font.setStrikeOut(m_font.strikeout);
    lblFont->setFont(font);
}

void frmCanvasOption::optLayout_Click(int index)
{
    m_min = index == 0 ? PortraitMin : LandscapeMin;
    m_max = index == 0 ? PortraitMax : LandscapeMax;
    showLimits();
    // The key rule receives the limits as arguments, so it is attached again with those of the new
    // orientation.
    attachGridKeys();
    const double value = modPublic::ValZenkaku(txtGrid->text());
    // A count of 120 set for landscape becomes 100 on a change to portrait, and 25 set for
    // portrait becomes 30 on a change to landscape. A count that fits both, such as 60, is left as
    // typed.
    if (value > m_max)
        showGridCount(m_max);
    else if (value < m_min)
        showGridCount(m_min);
}

void frmCanvasOption::txtGrid_GotFocus()
{
    // The padding added by fiveWide() is for display; it is removed so that editing starts from
    // the bare digits.
    txtGrid->setText(txtGrid->text().trimmed());
    txtGrid->selectAll();
}

void frmCanvasOption::attachGridKeys()
{
    // Digits only, up to the paper's largest count; Enter moves on as Tab.
    // A paste, a whole count, is held to the paper's range at once.
    modPublic::AttachNumKeyPress(txtGrid, QStringLiteral("####"), 0, m_max, true,
                                 QStringLiteral("横方向グリッド数"), m_min);
}

void frmCanvasOption::txtGrid_LostFocus()
{
    // The count is brought into the paper's range without a word: below it
    // (an empty box reads 0) it becomes the lowest count, above it the
    // largest. A number too long to read is above every count.
    double value = 0;
    try {
        value = modPublic::ValZenkaku(txtGrid->text());
    } catch (const VbError &error) {
        // Only the overflow is turned into a value; other errors go on to the guard around the
        // handler.
        if (error.number() != VbErr::Overflow)
            throw;
        value = std::numeric_limits<double>::infinity();
    }
    // In portrait 7 becomes 20 and 500 becomes 100. Clamping comes before the cast because
    // infinity has no int value.
    showGridCount(int(std::clamp<double>(value, m_min, m_max)));
}

void frmCanvasOption::cmdColor_Click(int index)
{
    // An empty result leaves both the stored colour and the swatch as they were. The drawing's
    // colours change only in apply().
    if (const std::optional<int32_t> chosen = ui::ShowColor(m_colors[size_t(index)], ui::cdlCCRGBInit)) {
        m_colors[size_t(index)] = *chosen;
        paintSwatch(index);
    }
}

void frmCanvasOption::lblColor_DblClick(int index)
{
    if (cmdColor[size_t(index)]->isEnabled())
        cmdColor_Click(index);
}

void frmCanvasOption::cmdFontSelect_Click()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<ui::FontChoice> chosen = ui::ShowFont(m_font, FontFlags);
    QGuiApplication::restoreOverrideCursor();
    if (chosen) {
        // The choice is taken over whole, including underline and strikeout, so the sample matches
        // what was picked and the font dialog opens with it next time.
        m_font = *chosen;
        showFont();
    }
}

bool frmCanvasOption::apply()
{
    // SetPaperLayout() takes no arguments, so the orientation, limits and count have to be in
    // modCanvas before it is called. The limits are at most 150 once an orientation is clicked,
    // well within int16_t.
    modCanvas::ScaleYLongMode = optLayout[0]->isChecked();
    modCanvas::GridLineCntMax = int16_t(m_max);
    modCanvas::GridLineCntMin = int16_t(m_min);
    modCanvas::GridLineCnt = int16_t(m_gridCount);
    modCanvas::SetPaperLayout();
    for (int i = 0; i < 9; ++i)
        modCanvas::LineColor[size_t(i + 1)] = m_colors[size_t(i)];
    // Underline and strikeout show on the sample only.
    CanvasFont &font = gCanvas().Font;
    font.Name = m_font.name;
    font.Size = m_font.size;
    font.Bold = m_font.bold;
    font.Italic = m_font.italic;
    modCanvas::KigouStrMode = chkKigouStrMode->isChecked() ? 1 : 0;
    // SaveSettings() reads modCanvas and the canvas font, not the members of the dialog, so it
    // must come after the assignments above.
    const bool stored = SaveSettings();
    if (modCanvas::CurrentToolType == ScaleTool)
        modCanvas::GetObjectRange();
    // False reports the file alone; the settings remain applied.
    return stored;
}

bool frmCanvasOption::SaveSettings()
{
    // One rewrite of the settings file: all of them or none.
    clsINIFile::WriteGroup settings;
    const clsINIFile ini;
    const CanvasFont &font = gCanvas().Font;
    // Built from the plain name and not through MapCanvasFont(), so the font's own name is what
    // gets saved. The point size is set as a floating value, which keeps sizes such as 9.75.
    QFont saved(font.Name);
    saved.setPointSizeF(font.Size);
    saved.setBold(font.Bold);
    saved.setItalic(font.Italic);
    ini.SaveCanvasFont(saved);
    ini.setGridLineCnt(modCanvas::GridLineCnt);
    ini.SaveLineColor(modCanvas::LineColor);
    return settings.Commit();
}

void frmCanvasOption::cmdClose_Click()
{
    // The close box closes with the box still holding what was typed into
    // it: the count applied is brought into the range here.
    txtGrid_LostFocus();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool stored = apply();
    QGuiApplication::restoreOverrideCursor();
    // The settings are in use all the same; only the next start will not
    // find them.
    if (!stored)
        clsINIFile().TellNotWritten(
            QStringLiteral("アイソメ図オプションの色、フォント、グリッド数を保存できませんでした。\n"
                           "変更はこのまま使えますが、次回の起動時には元に戻ります。"));
    // Set before accept(), because hiding the dialog can take the focus from the count box, and
    // the filter must then not commit the count again.
    m_closing = true;
    accept();
}

void frmCanvasOption::cmdCancel_Click()
{
    // Set first for the same reason: a half-typed count is dropped here, not brought into range.
    m_closing = true;
    // The base method is named explicitly. The class's own reject() calls this method, so an
    // unqualified call would recurse without end.
    QDialog::reject();
}

void frmCanvasOption::reject()
{
    ui::guarded([&] {
        // Esc arrives here and takes the same path as the button, so m_closing is set for it too.
        cmdCancel_Click();
    })();
}

void frmCanvasOption::closeEvent(QCloseEvent *event)
{
    ui::guardedClose(event, [&] {
        // The close box applies the settings as 閉じる does.
        if (!m_closing) {
            // The event is refused because cmdClose_Click() hides the dialog itself through
            // accept(). With m_closing then set, a later close event goes straight to the base
            // class and applies nothing twice.
            event->ignore();
            cmdClose_Click();
            return;
        }
        QDialog::closeEvent(event);
    });
}

bool frmCanvasOption::eventFilter(QObject *watched, QEvent *event)
{
    return ui::guardedOr(true, [&] {
        if (watched == txtGrid) {
            if (event->type() == QEvent::FocusIn)
                txtGrid_GotFocus();
            else if (event->type() == QEvent::FocusOut && !m_closing) {
                // The focus that leaves for another window (a message box
                // among them) comes back: only a move within the dialog
                // commits the count.
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    txtGrid_LostFocus();
            }
            // The filter runs ahead of the line edit; returning false lets the box still do its
            // own focus handling, such as the caret.
            return false;
        }
        for (int i = 0; i < 9; ++i) {
            if (watched != lblColor[size_t(i)])
                continue;
            if (event->type() == QEvent::MouseButtonDblClick) {
                lblColor_DblClick(i);
                // Consumed, so the label does not see the double click. The button press that
                // precedes it has already moved the focus to the colour button.
                return true;
            }
            if (event->type() == QEvent::MouseButtonPress) {
                // A label takes no focus on a click, so the press hands it to the button beside
                // it. If the count box had the focus, it loses it for a reason other than a window
                // change, and its count is committed. A disabled button does not take the focus.
                cmdColor[size_t(i)]->setFocus();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    });
}
