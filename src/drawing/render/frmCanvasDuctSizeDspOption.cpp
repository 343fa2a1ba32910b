/*
 * Edits a table of display flags, ten for each component class, in a private copy, and shows one
 * class at a time as check boxes with a drawn preview. The copy is filled from the open project at
 * construction. For the class on show the check boxes are ahead of the copy, so the grid is read
 * back before another class is shown and before the flags are written to the project or the
 * master. 閉じる writes the copy to the project, and キャンセル leaves the project as it was. Both only
 * hide the dialog; unload() destroys it.
 */
#include "drawing/render/frmCanvasDuctSizeDspOption.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include "drawing/render/CanvasSurface.h"
#include "foundation/clsINIFile.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "platform/spread/Spread.h"
#include "platform/spread/SpreadColor.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Set by instance() and cleared by the destructor, so it does not dangle whichever way the dialog
// is deleted.
frmCanvasDuctSizeDspOption *gInstance = nullptr;

// Two rows of this many columns hold the FlagCount flags. The two numbers must change together: a
// larger FlagCount would make cellRow() return 3 and DispImage() index past its two lines.
constexpr int PartCount = 5;
constexpr int PreviewWidth = 260;
constexpr int PreviewHeight = 56;

// The component classes in list order; the position is the class number.
const char *const ClassNames[frmCanvasDuctSizeDspOption::ClassCount] = {
    "ダクト", "空調機・ファン", "チャンバー・ボックス", "吸込口", "吹出口", "曲がり部", "分岐",
    "拡大", "縮小", "消音セル", "ダンパー", "変形", "オリフィス", "ユーザー登録局部抵抗"};

// The grid cell of a flag: row 1 holds the line-1 flags, row 2 the line-2
// flags, each in the column of its part.
int cellCol(int ordinal)
{
    // Ordinals start at 1, hence the shift before and after the remainder: flag 5 gives 4 % 5 + 1
    // = column 5, flag 7 gives 6 % 5 + 1 = column 2.
    return (ordinal - 1) % PartCount + 1;
}
int cellRow(int ordinal)
{
    // Integer division picks the row: flag 5 gives 4 / 5 + 1 = row 1, flag 7 gives 6 / 5 + 1 = row
    // 2, so flag 7 is the name on the lower line.
    return (ordinal - 1) / PartCount + 1;
}

} // namespace

frmCanvasDuctSizeDspOption *frmCanvasDuctSizeDspOption::instance()
{
    // The flags are read during construction, so the project has to be open before the first call.
    // A dialog that was merely hidden comes back with its old edits until unload() has run.
    if (!gInstance)
        gInstance = new frmCanvasDuctSizeDspOption();
    return gInstance;
}

void frmCanvasDuctSizeDspOption::unload()
{
    if (!gInstance)
        return;
    // The placement is taken while the widget still exists; the delete that follows resets
    // gInstance through the destructor.
    clsINIFile().SaveWindowPosition(gInstance);
    delete gInstance;
}

frmCanvasDuctSizeDspOption::~frmCanvasDuctSizeDspOption()
{
    if (gInstance == this)
        gInstance = nullptr;
}

frmCanvasDuctSizeDspOption::frmCanvasDuctSizeDspOption(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCanvasDuctSizeDspOption"));
    setWindowTitle(QStringLiteral("寸法表示設定"));
    modHelp::SetHelpContextID(this, 38);
    ui::setFixedDialogFrame(this);

    lvwList = new QTreeWidget(this);
    lvwList->setObjectName(QStringLiteral("lvwList"));
    lvwList->setHeaderLabels({QStringLiteral("種類")});
    lvwList->setRootIsDecorated(false);
    lvwList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwList->setFixedWidth(170);

    ssDspItem = new spread::Spread(this);
    ssDspItem->setObjectName(QStringLiteral("ssDspItem"));
    ssDspItem->setMaxCols(PartCount);
    ssDspItem->setMaxRows(2);
    const QString parts[PartCount] = {QStringLiteral("番号"), QStringLiteral("名称"), QStringLiteral("寸法"),
                                      QStringLiteral("長さ"), QStringLiteral("風量")};
    for (int c = 1; c <= PartCount; ++c) {
        ssDspItem->SetText(c, 0, parts[c - 1]);
        ssDspItem->setColWidth(c, 600);
    }
    ssDspItem->SetText(0, 1, QStringLiteral("上段の表示"));
    ssDspItem->SetText(0, 2, QStringLiteral("下段の表示"));
    ssDspItem->setColWidth(0, 1300);
    ssDspItem->setCol(1);
    ssDspItem->setRow(1);
    ssDspItem->setCol2(PartCount);
    ssDspItem->setRow2(2);
    // The block from cell (1,1) to (5,2) is marked out first, so that the check box type goes to
    // the ten flag cells and the headings in row 0 and column 0 stay text.
    ssDspItem->setBlockMode(true);
    ssDspItem->setCellType(spread::CellType::CheckBox);
    ssDspItem->setTypeCheckCenter(true);
    ssDspItem->setBlockMode(false);
    ssDspItem->setMinimumHeight(90);

    framImage = new QGroupBox(QStringLiteral("出力イメージ"), this);
    framImage->setObjectName(QStringLiteral("framImage"));
    picImage = new QLabel(framImage);
    picImage->setObjectName(QStringLiteral("picImage"));
    picImage->setFixedSize(PreviewWidth, PreviewHeight);
    auto *imageLayout = new QVBoxLayout(framImage);
    imageLayout->addWidget(picImage);

    cmdMasterUpdate = new QPushButton(QStringLiteral("マスターデータを更新..."), this);
    cmdMasterUpdate->setObjectName(QStringLiteral("cmdMasterUpdate"));
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the
    // grid or the list would then click one of them.
    cmdClose->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdMasterUpdate->setAutoDefault(false);

    auto *right = new QVBoxLayout;
    right->addWidget(ssDspItem);
    right->addWidget(framImage);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdMasterUpdate);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdCancel);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(lvwList);
    layout->addLayout(right);

    // A change of the selected item, by the mouse or the keyboard, switches
    // the class shown; a selection that is only cleared keeps the grid.
    connect(lvwList, &QTreeWidget::itemSelectionChanged, this, ui::guarded([this] {
                if (!lvwList->selectedItems().isEmpty())
                    lvwList_ItemClick();
            }));
    connect(ssDspItem, &spread::Spread::ButtonClicked, this,
            ui::guarded([this] { ssDspItem_ButtonClicked(); }));
    connect(ssDspItem, &spread::Spread::GotFocus, this, ui::guarded([this] {
                ssDspItem->setOperationMode(spread::OperationMode::Normal);
                ssDspItem->setSelectBlockOptions(0);
            }));
    connect(ssDspItem, &spread::Spread::LostFocus, this, ui::guarded([this] {
                ssDspItem->setOperationMode(spread::OperationMode::ReadOnly);
                ssDspItem->setSelectBlockOptions(0);
            }));
    connect(cmdClose, &QPushButton::clicked, this, ui::guarded([this] { cmdClose_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, ui::guarded([this] { cmdCancel_Click(); }));
    connect(cmdMasterUpdate, &QPushButton::clicked, this, ui::guarded([this] { cmdMasterUpdate_Click(); }));

    // Load.
    ReturnValue = true;
    ssDspItem->setSelectBlockOptions(0);
    SetBuzaiList();
    LoadHyoujiSettei();
    {
        // Selecting the first item would run lvwList_ItemClick() while the class is still 0. The
        // signal is held back and the class is shown once, by the two statements below. The
        // selection itself still changes, because the list's selection model is a separate object.
        const QSignalBlocker quiet(lvwList);
        lvwList->setCurrentItem(lvwList->topLevelItem(0));
    }
    mCurBuzai = GetSelectedBuzai();
    DispHyoujiSettei(mCurBuzai);
}

void frmCanvasDuctSizeDspOption::SetBuzaiList()
{
    lvwList->clear();
    for (int i = 0; i < ClassCount; ++i) {
        auto *item = new QTreeWidgetItem(lvwList, {QString::fromUtf8(ClassNames[i])});
        // The class number travels with the item as text and is read back by GetSelectedBuzai():
        // the third name, at index 2, carries "3".
        item->setData(0, Qt::UserRole, QString::number(i + 1));
    }
}

int frmCanvasDuctSizeDspOption::GetSelectedBuzai() const
{
    const QList<QTreeWidgetItem *> selected = lvwList->selectedItems();
    // With nothing selected the first class is assumed, so the result is a usable index for
    // mHyoujiSettei.
    if (selected.isEmpty())
        return 1;
    return selected.first()->data(0, Qt::UserRole).toString().toInt();
}

void frmCanvasDuctSizeDspOption::LoadHyoujiSettei()
{
    // Without a project the flags keep their initial false. Index 0 of both dimensions is unused,
    // as classes and flags count from 1.
    if (!gBukkenData)
        return;
    for (int i = 1; i <= ClassCount; ++i)
        for (int j = 1; j <= FlagCount; ++j)
            mHyoujiSettei[i][j] = gBukkenData->BuzaiHyoujiSettei(i, j);
}

void frmCanvasDuctSizeDspOption::DispHyoujiSettei(int buzai)
{
    // This overwrites the check boxes, so the caller must first save those of the class shown
    // before. The preview follows last because DispImage() reads the cells, not mHyoujiSettei.
    for (int j = 1; j <= FlagCount; ++j)
        ssDspItem->SetText(cellCol(j), cellRow(j),
                           mHyoujiSettei[buzai][j] ? QStringLiteral("1") : QStringLiteral("0"));
    DispImage();
}

void frmCanvasDuctSizeDspOption::GetHyoujiSettei(int buzai)
{
    // Class 0 means that no class is shown yet; a number outside 1 to 14 would write to the unused
    // row or beyond the array.
    if (buzai < 1 || buzai > ClassCount)
        return;
    // A cell counts as on only when its text is exactly "1"; an empty cell is off.
    for (int j = 1; j <= FlagCount; ++j)
        mHyoujiSettei[buzai][j] = ssDspItem->GetText(cellCol(j), cellRow(j)) == QStringLiteral("1");
}

void frmCanvasDuctSizeDspOption::writeFlags(clsBukkenData &project) const
{
    // Writes the flags of every class, changed or not, so the target ends up equal to the edited
    // copy. The project and the master both go through here.
    for (int i = 1; i <= ClassCount; ++i)
        for (int j = 1; j <= FlagCount; ++j)
            project.setBuzaiHyoujiSettei(i, j, mHyoujiSettei[i][j]);
}

void frmCanvasDuctSizeDspOption::SaveHyoujiSettei()
{
    // With no open project the edits stay in the dialog and nothing is written.
    if (gBukkenData)
        writeFlags(*gBukkenData);
}

void frmCanvasDuctSizeDspOption::UpdateMasterData()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The master is opened as a separate local object, so the open project is not touched.
    // FileOpen() returns true on failure, hence the negated test below.
    clsBukkenData master;
    // A master that could not be opened (its opening reports why) is not
    // written at all.
    if (!master.FileOpen(QString(), false, QString())) {
        if (master.ReadOnly())
            ui::MsgBox(QStringLiteral("マスターファイルが読み取り専用に設定されています。\r\n"
                                      "マスターデータを更新できません。"),
                       ui::vbOKOnly | ui::vbExclamation);
        else
            writeFlags(master);
        bool saved = false;
        // Reached by the read-only branch as well, since the file was opened there too.
        master.FileClose(true, true, false, QString(), saved);
    }
    QGuiApplication::restoreOverrideCursor();
}

void frmCanvasDuctSizeDspOption::DispImage()
{
    static const char *const samples[PartCount] = {"[1]", "名称 ", "999×999mm ", "9.999ｍ ", "999CMH "};
    QString lines[2];
    // Joins the samples of the checked parts in flag order. With flags 1, 2 and 8 on, the upper
    // line becomes "[1]名称 " and the lower one "999×999mm ".
    for (int j = 1; j <= FlagCount; ++j)
        if (ssDspItem->GetText(cellCol(j), cellRow(j)) == QStringLiteral("1"))
            lines[cellRow(j) - 1] += QString::fromUtf8(samples[cellCol(j) - 1]);
    m_preview = {lines[0], lines[1]};

    CanvasSurface surface(picImage->width(), picImage->height());
    surface.setBackColor(static_cast<int32_t>(spread::fromQColor(framImage->palette().color(QPalette::Window))));
    surface.Cls();
    surface.setDrawMode(CanvasSurface::CopyPen);
    surface.setDrawWidth(1);
    surface.setForeColor(0);
    surface.setFont(QStringLiteral("ＭＳ ゴシック"), 9.75, false, false);
    // With no part checked on either line the preview stays blank, without even the leader line.
    if (!lines[0].trimmed().isEmpty() || !lines[1].trimmed().isEmpty()) {
        // The rule must span the longer text, so its length is the larger AnsiLenB() count times
        // the width of one W, plus the 20 at which the texts begin.
        const int n = std::max(modPublic::AnsiLenB(lines[0]), modPublic::AnsiLenB(lines[1]));
        const int h = surface.heightPixels();
        const double middle = h / 2;
        // For a height of 56 the leader rises from (0, 42) to (20, 28), and the rule goes on from
        // there at 28. The upper text ends just above the rule and the lower one starts 2 below
        // it.
        surface.Line(0, (h / 4) * 3, 20, middle);
        surface.Line(20, middle, n * surface.TextWidth(QStringLiteral("W")) + 20, middle);
        surface.Print(20, middle - surface.TextHeight(QStringLiteral("f")) - 1, lines[0]);
        surface.Print(20, middle + 2, lines[1]);
    }
    picImage->setPixmap(QPixmap::fromImage(surface.image()));
}

void frmCanvasDuctSizeDspOption::lvwList_ItemClick()
{
    const int n = GetSelectedBuzai();
    // Showing the same class again would refill the grid from the copy and lose the clicks not yet
    // read back.
    if (n == mCurBuzai)
        return;
    // Must come before DispHyoujiSettei(), which replaces the check boxes of the old class.
    if (mCurBuzai != 0)
        GetHyoujiSettei(mCurBuzai);
    DispHyoujiSettei(n);
    mCurBuzai = n;
}

void frmCanvasDuctSizeDspOption::ssDspItem_ButtonClicked()
{
    // A click changes the preview only; the flag enters mHyoujiSettei when the grid is next read
    // back.
    DispImage();
}

void frmCanvasDuctSizeDspOption::cmdClose_Click()
{
    // The grid holds the flags of the class it shows, whatever the list's
    // selection says now.
    GetHyoujiSettei(mCurBuzai);
    SaveHyoujiSettei();
    // Hiding ends a modal exec() and keeps the object, so the caller can still read ReturnValue.
    hide();
}

void frmCanvasDuctSizeDspOption::cmdCancel_Click()
{
    // Nothing has to be undone, because the edits are in the dialog's own copy. A master update
    // already confirmed stays in the master.
    ReturnValue = false;
    hide();
}

void frmCanvasDuctSizeDspOption::cmdMasterUpdate_Click()
{
    const int answer = ui::MsgBox(QStringLiteral("マスターデータを変更しますか?\r\n\n"
                                                 "この変更は今後作成されるすべての新しい物件データに影響します。"),
                                  ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton1);
    if (answer != ui::vbYes)
        return;
    // Brings the latest clicks into the copy for the master. The open project still gets them only
    // through 閉じる.
    GetHyoujiSettei(mCurBuzai);
    UpdateMasterData();
}

void frmCanvasDuctSizeDspOption::closeEvent(QCloseEvent *event)
{
    ui::guarded([&] {
        // The close box acts as 閉じる; the dialog is hidden, not destroyed.
        event->ignore();
        // A close event that arrives after the dialog was hidden must not save: キャンセル may have
        // hidden it, and its edits would then reach the project.
        if (isVisible())
            cmdClose_Click();
    })();
}

void frmCanvasDuctSizeDspOption::reject()
{
    ui::guarded([&] {
        // Esc arrives here in a QDialog and has to clear ReturnValue as the button does, which the
        // base method would not do.
        cmdCancel_Click();
    })();
}
