// The upper part of the fitting dialog: the category list, the type list, the
// type-number box, the kind option buttons and the state of 閉じる, 前行 and 次行.
#include "fitting/frmKyokubuTeikouSettei.h"

#include "fitting/InputPanel.h"
#include "fitting/MainWindowLink.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "grid/modPublic_Controls.h"
#include "platform/VbConvert.h"
#include "platform/VbFormat.h"
#include "platform/dao/Database.h"
#include "project/clsBukkenData.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

constexpr int32_t kUserKinds = 22; // the class of every user kind

void addEntry(QComboBox *list, const QString &text, int32_t itemData)
{
    list->addItem(text, QVariant(itemData));
}

} // namespace

int32_t frmKyokubuTeikouSettei::SelectedSyurui() const
{
    return modPublic::GetComboItemData(cmbMeisyou);
}

void frmKyokubuTeikouSettei::selectBunrui(int index)
{
    cmbBunruiSentaku->setCurrentIndex(index);
    cmbBunruiSentaku_Click();
}

void frmKyokubuTeikouSettei::selectMeisyou(int index)
{
    cmbMeisyou->setCurrentIndex(index);
    cmbMeisyou_Click();
}

void frmKyokubuTeikouSettei::SetBunruiList(int32_t No, const QString &List)
{
    clsBukkenData &B = *gBukkenData;
    const QString comma = QStringLiteral(",");
    const bool free = No == 0 && List.isEmpty();
    const int32_t cls = No != 0 ? B.Bunrui_ID2(No) : 0;
    cmbBunruiSentaku->clear();
    if (modPublic::IsInList(List, comma, 0) || free)
        addEntry(cmbBunruiSentaku, QStringLiteral("全種類"), 0);
    const int32_t n = B.Bunrui2Suu();
    for (int32_t i = 1; i <= n; ++i) {
        if (B.AisomeZuSenyouFlag(i))
            continue;
        if (modPublic::IsInList(List, comma, i) || (No != 0 && i == cls) || free)
            addEntry(cmbBunruiSentaku, B.Bunrui2Meisyou(i), i);
    }
    if (modPublic::IsInList(List, comma, kUserKinds) || (No != 0 && cls == kUserKinds) || free)
        addEntry(cmbBunruiSentaku, QStringLiteral("(ユーザー登録局部抵抗)"), kUserKinds);
}

const std::vector<frmKyokubuTeikouSettei::CatalogueEntry> &frmKyokubuTeikouSettei::catalogue()
{
    // The types of a project are its copy of the master's catalogue, which
    // does not change while the project is open: they are read once per
    // project, not on every row the calculator loads.
    clsBukkenData &B = *gBukkenData;
    const int32_t n = B.KyokubuTeikouSuu();
    // A project is known by its object, its database and the database's
    // file, which is another working file for every project opened.
    const QString file = B.Database() ? B.Database()->Name() : QString();
    if (m_catalogueOf != &B || m_catalogueDatabase != B.Database() || m_catalogueFile != file ||
        int32_t(m_catalogue.size()) != n) {
        m_catalogue.clear();
        for (int32_t i = 1; i <= n; ++i) {
            CatalogueEntry entry;
            entry.name = B.SyuruiMeisyouBySubKey(i, entry.No);
            entry.cls = B.Bunrui_ID2(entry.No);
            entry.drawingOnly = B.AisomeZuSenyouFlag(entry.cls);
            m_catalogue.push_back(entry);
        }
        m_catalogueOf = &B;
        m_catalogueDatabase = B.Database();
        m_catalogueFile = file;
        m_syuruiListKey.clear();
    }
    return m_catalogue;
}

void frmKyokubuTeikouSettei::SetSyuruiList()
{
    const int32_t c = modPublic::GetComboItemData(cmbBunruiSentaku);
    const bool mainVisible = fitting::mainWindow().Visible();
    const std::vector<CatalogueEntry> &types = catalogue();
    // The same list again is only unselected, not filled anew.
    const QString key = QStringLiteral("%1/%2").arg(c).arg(mainVisible);
    if (key == m_syuruiListKey) {
        cmbMeisyou->setCurrentIndex(-1);
    } else {
        cmbMeisyou->clear();
        for (const CatalogueEntry &t : types) {
            if (c != 0 && t.cls != c)
                continue;
            if (mainVisible && t.drawingOnly)
                continue;
            addEntry(cmbMeisyou, t.name, t.No);
        }
        m_syuruiListKey = key;
    }
    pctKyokubuTeikouSettei->show();
    m_userShown = false;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdKikiHensyuu, lbl風量, txt風量, lbl風量単位, lbl抵抗,
                                                       txt抵抗, lbl抵抗単位})
        w->hide();
    // The panel's cells come back with the next layout.
    for (int i = 0; i < 16; ++i) {
        showEntry(i, false);
        showList(i, false);
    }
    modHelp::SetHelpContextID(this, DataCheckMode() ? 32 : 11);
}

void frmKyokubuTeikouSettei::SetUserSyuruiList()
{
    clsBukkenData &B = *gBukkenData;
    cmbMeisyou->clear();
    m_syuruiListKey.clear();
    const int32_t n = B.KikiSuu();
    for (int32_t i = 201; i <= 200 + n; ++i)
        addEntry(cmbMeisyou, B.KikiMeisyou(i), i);
    // The unit of the resistance follows the open project.
    lbl抵抗単位->setText(B.AturyokuTaniBangou() == 0 ? QStringLiteral("Pa") : QStringLiteral("mmH2O"));
    m_userShown = true;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdKikiHensyuu, lbl風量, txt風量, lbl風量単位, lbl抵抗,
                                                       txt抵抗, lbl抵抗単位})
        w->show();
    pctKyokubuTeikouSettei->hide();
    for (int i = 0; i < 16; ++i)
        hideCell(i);
    const int p = cmbMeisyou->currentIndex();
    cmdMaeMeisyou->setEnabled(p > 0);
    cmdTugiMeisyou->setEnabled(p < cmbMeisyou->count() - 1);
    modHelp::SetHelpContextID(this, DataCheckMode() ? 32 : 12);
}

void frmKyokubuTeikouSettei::cmbBunruiSentaku_Click()
{
    clsBukkenData &B = *gBukkenData;
    const int index = cmbBunruiSentaku->currentIndex();
    cmdMaeSentaku->setEnabled(index > 0);
    cmdTugiSentaku->setEnabled(index < cmbBunruiSentaku->count() - 1);

    const bool tableType = B.EditTypeID() != 1;
    BunruiClickFlg = true;
    if (modPublic::GetComboItemData(cmbBunruiSentaku) == kUserKinds) {
        SetUserSyuruiList();
        optSyubetu[1]->setChecked(true);
        optSyubetu[1]->setEnabled(true);
        optSyubetu[0]->setEnabled(tableType);
    } else {
        SetSyuruiList();
        optSyubetu[0]->setChecked(true);
        optSyubetu[0]->setEnabled(true);
        optSyubetu[1]->setEnabled(tableType);
    }
    BunruiClickFlg = false;

    selectMeisyou(cmbMeisyou->count() > 0 ? 0 : -1);

    if (index <= 0)
        return;
    // A category other than the first offers the first type that fits the
    // outlet of the nearest previous standard row.
    for (int32_t m = clsBukkenData::MaeMeisaiBangou(m_MeisaiNum); m >= 1; --m) {
        if (!B.MeisaiUmu(m_KeitouNum, m))
            continue;
        const int32_t t = B.KyokubuTeikouBangou(m_KeitouNum, m);
        if (t < 1 || t > 200)
            continue;
        const int32_t out = B.Katachi_Out(t);
        if (out == -1)
            continue;
        for (int j = 0; j < cmbMeisyou->count(); ++j) {
            const int32_t No = cmbMeisyou->itemData(j).toInt();
            if (No > 200)
                break;
            if (B.Katachi_In(No) == out) {
                selectMeisyou(j);
                break;
            }
        }
        break;
    }
}

void frmKyokubuTeikouSettei::setFigure(int32_t No)
{
    if (No < 1 || No > 200) {
        imgZu->hide();
        return;
    }
    const QString name = gBukkenData->ZubanFileName(No);
    lblKyokubuTeikouZubanFileName->setText(name);
    // The file is read again only for another figure.
    const QString path = modPublic::Picture1Folder + name;
    if (path != m_figurePath) {
        m_figurePath = path;
        imgZu->setPixmap(QPixmap(path));
    }
    imgZu->setVisible(!imgZu->pixmap().isNull());
}

void frmKyokubuTeikouSettei::cmbMeisyou_Click()
{
    const int32_t No = SelectedSyurui();
    txtBangouNyuuryoku->setText(No != 0 ? QString::number(No) : QString());
    const int index = cmbMeisyou->currentIndex();
    cmdMaeMeisyou->setEnabled(index > 0);
    cmdTugiMeisyou->setEnabled(index < cmbMeisyou->count() - 1);
    setFigure(No);
    // While SetMeisai selects the row's category and type, the cells are
    // laid out once at its end, from scratch; the selections on the way
    // there need no layout of their own.
    if (m_selectingForLoad)
        return;
    SetNyuuryokuKoumoku();
    UpdateCloseButton();
    SetNyuuryokuFocus();
}

void frmKyokubuTeikouSettei::optSyubetu_Click(int Index)
{
    if (BunruiClickFlg)
        return;
    if (Index == 1)
        selectBunrui(modPublic::FindItemData(cmbBunruiSentaku, kUserKinds));
    else
        selectBunrui(cmbBunruiSentaku->count() > 0 ? 0 : -1);
}

void frmKyokubuTeikouSettei::txtBangouNyuuryoku_GotFocus()
{
    const int32_t n = vb::CLng(modPublic::ValZenkaku(txtBangouNyuuryoku->text()));
    txtBangouNyuuryoku->setText(n != 0 ? QString::number(n) : QString());
    txtBangouNyuuryoku->selectAll();
}

void frmKyokubuTeikouSettei::txtBangouNyuuryoku_LostFocus()
{
    clsBukkenData &B = *gBukkenData;
    const int32_t n = vb::CLng(modPublic::ValZenkaku(txtBangouNyuuryoku->text()));
    txtBangouNyuuryoku->setText(n != 0 ? vb::Format(n, QStringLiteral("##0")) : QString());
    // Leaving the box with the number of the type already chosen changes
    // nothing: choosing it again would lay out its cells anew and move the
    // focus to the first empty input, away from where Tab is going.
    if (!LoadingFlg && n != 0 && n == SelectedSyurui())
        return;
    bool found = false;
    if (n != 0) {
        const bool free = SiteiBunruiID == -1;
        if (n > 200 && free) {
            const int user = modPublic::FindItemData(cmbBunruiSentaku, kUserKinds);
            if (user >= 0)
                selectBunrui(user);
        }
        int index = modPublic::FindItemData(cmbMeisyou, n);
        if (index < 0 && n <= 200 && free) {
            selectBunrui(modPublic::FindItemData(cmbBunruiSentaku, 0));
            index = modPublic::FindItemData(cmbMeisyou, n);
        }
        // A row being loaded keeps its own type even when the lists leave
        // that type out (a type of a drawing-only category while the main
        // window is visible): the row calculator must be able to commit
        // every row it is given.
        const int32_t cls = n >= 1 && n <= 200 ? B.Bunrui_ID2(n) : 0;
        if (index < 0 && LoadingFlg && cls != 0 && B.AisomeZuSenyouFlag(cls)) {
            addEntry(cmbMeisyou, B.SyuruiMeisyou(n), n);
            m_syuruiListKey.clear();
            index = cmbMeisyou->count() - 1;
        }
        if (index >= 0) {
            selectMeisyou(index);
            found = true;
        }
    }
    if (!found)
        selectMeisyou(-1);
}

void frmKyokubuTeikouSettei::UpdateCloseButton()
{
    clsBukkenData *B = gBukkenData;
    if (!B)
        return;
    const int32_t n = vb::CLng(modPublic::ValZenkaku(txtBangouNyuuryoku->text()));
    bool complete = false;
    if (n >= 1 && n <= 200) {
        complete = cmbMeisyou->currentIndex() >= 0;
        for (int i = 0; i < 16 && complete; ++i) {
            if (listShown(i) && cmbNyuuryokuchi[size_t(i)]->currentIndex() < 0)
                complete = false;
            if (entryShown(i) && entryEmpty(i))
                complete = false;
        }
    } else if (n >= 201 && n <= 200 + B->KikiSuu()) {
        complete = !txt風量->text().trimmed().isEmpty() && !txt抵抗->text().trimmed().isEmpty();
    }
    if (DataCheckMode() && complete)
        cmdClose->setText(m_MeisaiNum > 299 ? QStringLiteral("閉じる") : QStringLiteral("次を検査"));
    cmdClose->setEnabled(complete);

    fitting::MainWindowLink &main = fitting::mainWindow();
    const bool canMove = !DataCheckMode() && !main.CanvasMainOpenFlg() && main.Visible() && complete;
    cmd別の明細に移動[0]->setEnabled(canMove && m_MeisaiNum > 1 &&
                                     B->MeisaiUmu(m_KeitouNum, m_MeisaiNum - 1));
    cmd別の明細に移動[1]->setEnabled(canMove && m_MeisaiNum < 300 &&
                                     (B->EditTypeID() != 1 || B->MeisaiUmu(m_KeitouNum, m_MeisaiNum + 1)));
}
