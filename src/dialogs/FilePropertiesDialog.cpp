/*
 * Shows and stores the general settings of a project file in one of two modes: mode 1 edits the
 * open project through gBukkenData, any other mode gathers the settings for a new file. setMode
 * must be called before the dialog is shown, since it sets the captions and fills the fields. In
 * mode 1 the four calculation codes are remembered as they were on filling; confirming writes the
 * fields back, compares the project with the remembered codes and recalculates all systems when
 * one differs. The confirm button and the window's close box share this path, while cancel writes
 * nothing.
 */
#include "dialogs/FilePropertiesDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include "dialogs/DialogControls.h"
#include "dialogs/MainRedisplay.h"
#include "fitting/MainWindowLink.h"
#include "foundation/clsINIFile.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "platform/VbFormat.h"
#include "platform/ui/TextEntry.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"

#include <QCloseEvent>
#include <iterator>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The file format version a new project gets.
const QString kNewVersion = QStringLiteral("3.20.0002");

// Selects the whole text when the box gets the focus.
class SelectAllOnFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    // The event is passed on after selecting, so the box still handles its own focus change.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                box->selectAll();
        return QObject::eventFilter(watched, event);
    }
};

// Code 0 checks the first button and any other value the second; selected() is the way back.
// Checking one button is enough, because the pair is exclusive and unchecks the other.
void setCode(const std::array<QRadioButton *, 2> &group, int32_t code)
{
    group[code == 0 ? 0 : 1]->setChecked(true);
}

} // namespace

frmファイルのプロパティ::frmファイルのプロパティ(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmファイルのプロパティ"));
    ui::setFixedDialogFrame(this);
    auto *layout = new QVBoxLayout(this);
    // The dialog keeps the size its contents ask for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    tabMain = new QTabBar(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->addTab(QStringLiteral("全般"));
    layout->addWidget(tabMain);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(frame);
    auto *grid = new QGridLayout(frame);

    txtTitle = new QLineEdit(frame);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    ui::attachTextEntry(txtTitle, 40);
    txtMaker = new QLineEdit(frame);
    txtMaker->setObjectName(QStringLiteral("txtMaker"));
    ui::attachTextEntry(txtMaker, 100);
    for (QLineEdit *box : {txtTitle, txtMaker}) {
        box->setMinimumWidth(320);
        // Each filter is a child of the box it watches and is deleted with it.
        box->installEventFilter(new SelectAllOnFocus(box));
    }
    grid->addWidget(new QLabel(QStringLiteral("件名:"), frame), 0, 0);
    grid->addWidget(txtTitle, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("作成者:"), frame), 1, 0);
    grid->addWidget(txtMaker, 1, 1, 1, 2);

    const auto group = [frame](const QString &title, const QString &name, std::array<QRadioButton *, 2> &pair,
                               const QString &a, const QString &b, bool across) {
        return dialogs::OptionGroup(frame, title, name, pair, a, b, across ? Qt::Horizontal : Qt::Vertical);
    };
    grid->addWidget(group(QStringLiteral("入力タイプ"), QStringLiteral("optEditType"), optEditType,
                          QStringLiteral("アイソメ図"), QStringLiteral("表"), true),
                    2, 0, 1, 3);
    grid->addWidget(group(QStringLiteral("長方形ダクトの風速算出方法"), QStringLiteral("optFuusokuSansyutuHouhou"),
                          optFuusokuSansyutuHouhou, QStringLiteral("円形に換算"), QStringLiteral("長方形のまま"), true),
                    3, 0, 1, 3);

    QGroupBox *units = dialogs::UnitsGroup(frame, optAturyokuTani, optKancyouTani);
    grid->addWidget(units, 4, 0, 1, 3);
    grid->addWidget(group(QStringLiteral("局部抵抗「縮小」の抵抗計算時の風速"), QStringLiteral("optSyukusyouFuusoku"),
                          optSyukusyouFuusoku, QStringLiteral("入口側の風速で計算 （国交省・工学会便覧方式）"),
                          QStringLiteral("出口側の風速で計算"), false),
                    5, 0, 1, 3);

    lblCreateDate = new QLabel(frame);
    lblCreateDate->setObjectName(QStringLiteral("lblCreateDate"));
    lblFileVersion = new QLabel(frame);
    lblFileVersion->setObjectName(QStringLiteral("lblFileVersion"));
    grid->addWidget(new QLabel(QStringLiteral("作成日:"), frame), 6, 0);
    grid->addWidget(lblCreateDate, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("ﾌｫｰﾏｯﾄﾊﾞｰｼﾞｮﾝ:"), frame), 7, 0);
    grid->addWidget(lblFileVersion, 7, 1);

    auto *buttons = new QHBoxLayout;
    // Created without a caption, because setMode chooses the text by mode.
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *b : {cmdClose, cmdCancel})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, ui::guarded([this] { cmdClose_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, ui::guarded([this] { reject(); }));

    // The reading order of the fields; the one-tab strip takes no focus, so
    // the dialog opens with the caret in 件名 and the first typed text lands
    // there.
    tabMain->setFocusPolicy(Qt::NoFocus);
    // The edit type pair stands near the top of the layout but comes last here, after the buttons.
    // Enter follows this order too, through focusNextChild() in keyPressEvent.
    QWidget *order[] = {txtTitle,
                        txtMaker,
                        optFuusokuSansyutuHouhou[0],
                        optFuusokuSansyutuHouhou[1],
                        optAturyokuTani[0],
                        optAturyokuTani[1],
                        optKancyouTani[0],
                        optKancyouTani[1],
                        optSyukusyouFuusoku[0],
                        optSyukusyouFuusoku[1],
                        cmdClose,
                        cmdCancel,
                        optEditType[0],
                        optEditType[1]};
    // setTabOrder links two neighbours at a time, so the 14 widgets need 13 calls made from front
    // to back.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    txtTitle->setFocus();
}

frmファイルのプロパティ::~frmファイルのプロパティ() = default;

// When neither button is checked the result is 1, so a pair needs a checked button before its code
// is read.
int32_t frmファイルのプロパティ::selected(const std::array<QRadioButton *, 2> &group)
{
    return group[0]->isChecked() ? 0 : 1;
}

void frmファイルのプロパティ::setMode(int32_t m)
{
    // Hyouji_Settei reads m_mode, so it has to be set first. Mode 1 also needs an open project, as
    // gBukkenData is dereferenced there.
    m_mode = m;
    setWindowTitle(m == 1 ? QStringLiteral("ファイルのプロパティ") : QStringLiteral("ファイルの新規作成"));
    cmdClose->setText(m == 1 ? QStringLiteral("閉じる") : QStringLiteral("新規作成(&N)"));
    Hyouji_Settei();
}

void frmファイルのプロパティ::Hyouji_Settei()
{
    const clsINIFile ini;
    // For a new file the edit type, the maker and the date come from the settings file and the
    // clock. The four calculation pairs are not touched here; selectFirstOptions() can set them.
    if (m_mode != 1) {
        modHelp::SetHelpContextID(this, 9);
        // The stored edit type is 2 for the table (second button); any other value selects the
        // isometric drawing. SaveSettei writes 2 or 1 to match.
        optEditType[ini.BukkenEditTypeID() == 2 ? 1 : 0]->setChecked(true);
        for (QRadioButton *b : optEditType)
            b->setEnabled(true);
        txtTitle->clear();
        txtMaker->setText(ini.MakerName());
        lblCreateDate->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
        lblFileVersion->setText(kNewVersion);
        return;
    }
    clsBukkenData &b = *gBukkenData;
    modHelp::SetHelpContextID(this, 12);
    // The edit type of an existing project is shown but cannot be changed: with type 2, button 1
    // is checked and button 0 disabled.
    const int table = b.EditTypeID() == 2 ? 1 : 0;
    optEditType[size_t(table)]->setChecked(true);
    optEditType[size_t(table)]->setEnabled(true);
    optEditType[size_t(1 - table)]->setEnabled(false);
    txtTitle->setText(b.BukkenName());
    txtMaker->setText(b.Maker());
    // These copies are the state before editing. CheckKeisanJoukenHenkou needs them once
    // SaveSettei has overwritten the project's values, so they must be taken on filling and not
    // later.
    m_fuusokuSansyutuHouhou = b.FuusokuSansyutuHouhouBangou();
    m_aturyokuTani = b.AturyokuTaniBangou();
    m_kancyouTani = b.KancyouTaniBangou();
    m_syukusyouFuusoku = b.SyukusyouCalcFuusokuKubun();
    setCode(optFuusokuSansyutuHouhou, m_fuusokuSansyutuHouhou);
    setCode(optAturyokuTani, m_aturyokuTani);
    setCode(optKancyouTani, m_kancyouTani);
    setCode(optSyukusyouFuusoku, m_syukusyouFuusoku);
    // The date as the project stores it may lack leading zeros ("2024/1/5"
    // from another writer); it is shown in the one form of the dialog.
    lblCreateDate->setText(vb::Format(b.CreateDate(), QStringLiteral("yyyy/mm/dd")));
    lblFileVersion->setText(b.Version());
}

void frmファイルのプロパティ::selectFirstOptions()
{
    // Gives the four calculation pairs code 0. The edit type is left out, since Hyouji_Settei sets
    // it in both modes.
    for (auto *group : {&optFuusokuSansyutuHouhou, &optAturyokuTani, &optKancyouTani, &optSyukusyouFuusoku})
        (*group)[0]->setChecked(true);
}

void frmファイルのプロパティ::SaveSettei()
{
    const clsINIFile ini;
    // In mode 1 the edit type is not written, as it is fixed for the project. In the other mode
    // just the settings file is written here, and the project object stays untouched.
    if (m_mode == 1) {
        clsBukkenData &b = *gBukkenData;
        b.setBukkenName(txtTitle->text());
        b.setMaker(txtMaker->text());
        b.setFuusokuSansyutuHouhouBangou(selected(optFuusokuSansyutuHouhou));
        b.setKancyouTaniBangou(selected(optKancyouTani));
        b.setAturyokuTaniBangou(selected(optAturyokuTani));
        b.setSyukusyouCalcFuusokuKubun(selected(optSyukusyouFuusoku));
    } else {
        ini.setBukkenEditTypeID(optEditType[1]->isChecked() ? 2 : 1);
    }
    // Written in both modes, so the name entered last is offered for the next new file.
    ini.setMakerName(txtMaker->text());
}

void frmファイルのプロパティ::CheckKeisanJoukenHenkou()
{
    if (m_mode != 1)
        return;
    clsBukkenData &b = *gBukkenData;
    // Runs after SaveSettei, so the project already holds the new codes and the members the old
    // ones. Changing the title or the maker alone ends here without a recalculation.
    if (b.FuusokuSansyutuHouhouBangou() == m_fuusokuSansyutuHouhou && b.AturyokuTaniBangou() == m_aturyokuTani &&
        b.KancyouTaniBangou() == m_kancyouTani && b.SyukusyouCalcFuusokuKubun() == m_syukusyouFuusoku)
        return;
    // The argument tells whether the length unit changed: with 0 remembered and 1 now stored it is
    // true, while a change of the pressure unit alone passes false.
    dialogs::ShowUnitsAndConditions(b.KancyouTaniBangou() != m_kancyouTani);
    // The codes from before the edit go to the recalculation, because the project itself can no
    // longer supply them. The pressure unit is not among them, though changing it also leads here.
    const SekkeiJouken::OpeningCodes opening{m_fuusokuSansyutuHouhou, m_kancyouTani, m_syukusyouFuusoku};
    // The lambdas capture local variables by reference, so they must have finished running when
    // this method returns.
    dialogs::RecalculateAllWithProgress([&](ui::Progress *progress) {
        return AllOrNothing(b, QStringLiteral("再計算"), [&] {
            SekkeiJouken::SaikeisanZenKeitou(b, opening, nullptr, dialogs::RowCalculatorCommit(), progress);
        });
    });
}

void frmファイルのプロパティ::cmdClose_Click()
{
    m_returnValue = true;
    // The dialog is hidden before saving, so it does not stay on screen during a recalculation.
    // closeEvent also tests the visibility and will not confirm a second time once this has run.
    hide();
    // Saving must come before the check, which compares the stored codes with the remembered ones;
    // in the reverse order no change would be found.
    SaveSettei();
    CheckKeisanJoukenHenkou();
    done(QDialog::Accepted);
}

void frmファイルのプロパティ::closeEvent(QCloseEvent *event)
{
    ui::guardedClose(event, [&] {
        // The window's close box confirms, as the OK button does.
        if (!m_closing && isVisible()) {
            m_closing = true;
            cmdClose_Click();
        }
        event->accept();
    });
}

void frmファイルのプロパティ::keyPressEvent(QKeyEvent *event)
{
    // Enter moves to the next control and never presses a button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Returning here keeps the key from QDialog, whose own handler clicks the default button
        // on Enter. Other keys go on to it, so Escape still rejects the dialog.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
