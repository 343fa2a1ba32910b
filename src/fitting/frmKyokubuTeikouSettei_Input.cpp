// What the fitting dialog does with typed input: the range check of a cell
// that loses the focus, the user-kind boxes, the cells a list choice switches
// off, and where the focus goes after a row or a type is loaded.
#include "fitting/frmKyokubuTeikouSettei.h"

#include "fitting/InputPanel.h"
#include "fitting/MainWindowLink.h"
#include "grid/modPublic_Controls.h"
#include "foundation/modPublic.h"
#include "platform/VbConvert.h"
#include "platform/VbFormat.h"
#include "platform/VbString.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString withoutGrouping(const QString &text)
{
    return QString(text).remove(u',').trimmed();
}

// The resistance range of a user kind in the project's pressure unit, the
// bounds rounded to two decimals.
void resistanceRange(double &minimum, double &maximum)
{
    minimum = 0;
    maximum = 9999.99;
    if (gBukkenData->AturyokuTaniBangou() != 0)
        maximum = vb::Val(vb::Format(9999.99 / 9.81, QStringLiteral("0.00")));
}

} // namespace

bool frmKyokubuTeikouSettei::Check_NyuuryokuHani(int32_t Index)
{
    QLineEdit *entry = txtNyuuryokuchi[size_t(Index)];
    const int32_t No = SelectedSyurui();
    const QString label = typeLabel(No, Index);
    const QString format = modPublic::GetKoumokuFormat(label, true);
    if (entry->text().trimmed().isEmpty())
        return false;
    const double v = entryValue(Index);
    double minimum = 0;
    double maximum = 0;
    modPublic::Get_NyuuryokuHani(label, No, minimum, maximum);
    bool refused = false;
    if (v < minimum || v > maximum) {
        if (isVisible())
            modPublic::TellOutOfRange(minimum, maximum);
        entry->setText(MaeText[size_t(Index)]);
        if (isVisible())
            entry->setFocus();
        refused = true;
    } else {
        entry->setText(modPublic::FormatRight(v, format));
    }
    UpdateKeisanKoumoku();
    return refused;
}

void frmKyokubuTeikouSettei::ApplySentaku(int32_t Index)
{
    const int32_t No = SelectedSyurui();
    if (No > 200) {
        hideCell(0);
        return;
    }
    const bool lengthInMm = gBukkenData->KancyouTaniBangou() != 0;
    for (int i = 0; i < 16; ++i) {
        const QString s = typeLabel(No, i);
        if (s.isEmpty()) {
            hideCell(i);
            continue;
        }
        showCaptionOf(i, s, lengthInMm);
        const bool list = s.contains(u';');
        // A read-only cell stays a drawn box.
        if (!list && readOnlyDrawn(i))
            continue;
        showList(i, list);
        showEntry(i, !list);
    }
    // The chosen items' "!n" switch cells n off: the choice just made and
    // the choices of the other lists, which the relayout above would
    // otherwise undo (choosing an outlet shape brought back the width and
    // height of a round section).
    for (int j = 0; j < 16; ++j) {
        if (j != Index && !listShown(j))
            continue;
        const QStringList items = typeLabel(No, j).split(u';');
        const int chosen = cmbNyuuryokuchi[size_t(j)]->currentIndex();
        if (chosen < 0 || chosen + 1 >= items.size() - 1)
            continue;
        const QStringList marks = items[chosen + 1].split(u'!');
        for (int m = 1; m < marks.size(); ++m) {
            const int n = int(vb::Val(marks[m]));
            if (n < 0 || n > 15 || marks[m].trimmed().isEmpty())
                continue;
            hideCell(n);
            pctKyokubuTeikouSettei->clearBox(n);
        }
    }
}

void frmKyokubuTeikouSettei::SetNyuuryokuFocus()
{
    // The focus only means something while the window is on screen.
    if (!isVisible())
        return;
    if (userBoxesShown()) {
        txt風量->setFocus();
        return;
    }
    QWidget *firstShown = nullptr;
    for (int i = 0; i < 16; ++i) {
        if (entryShown(i)) {
            if (entryEmpty(i)) {
                txtNyuuryokuchi[size_t(i)]->setFocus();
                return;
            }
            if (!firstShown)
                firstShown = txtNyuuryokuchi[size_t(i)];
        } else if (listShown(i)) {
            if (cmbNyuuryokuchi[size_t(i)]->currentIndex() < 0) {
                cmbNyuuryokuchi[size_t(i)]->setFocus();
                return;
            }
            if (!firstShown)
                firstShown = cmbNyuuryokuchi[size_t(i)];
        }
    }
    if (!firstShown) {
        (cmdClose->isEnabled() ? cmdClose : cmdCancel)->setFocus();
        return;
    }
    if (cmd別の明細に移動[1]->isVisible() && cmd別の明細に移動[1]->isEnabled())
        cmd別の明細に移動[1]->setFocus();
    else if (cmdClose->isVisible() && cmdClose->isEnabled())
        cmdClose->setFocus();
    else
        firstShown->setFocus();
}

void frmKyokubuTeikouSettei::ShowSyuruiMeiTouroku()
{
    // The main window's detail grid is redisplayed afterwards only when the
    // dialog stands on a row of its system with a category chosen.
    const int32_t K = modPublic::GetComboItemData(cmbBunruiSentaku) != 0 ? m_KeitouNum : 0;
    fitting::mainWindow().ShowKikiEdit(this, K);
}

void frmKyokubuTeikouSettei::txt風量_GotFocus()
{
    MaeFuuryouText = txt風量->text();
    const QString text = withoutGrouping(txt風量->text());
    txt風量->setText(text.isEmpty() ? QString()
                                    : vb::Format(modPublic::ValZenkaku(text), QStringLiteral("#####0")));
    txt風量->selectAll();
}

void frmKyokubuTeikouSettei::txt風量_LostFocus()
{
    const QString text = withoutGrouping(txt風量->text());
    if (!text.isEmpty()) {
        const double v = modPublic::ValZenkaku(text);
        double minimum = 0;
        double maximum = 0;
        modPublic::Get_NyuuryokuHani(QStringLiteral("Q"), 0, minimum, maximum);
        if (v < minimum || v > maximum) {
            if (isVisible())
                modPublic::TellOutOfRange(minimum, maximum);
            txt風量->setText(MaeFuuryouText);
            if (isVisible())
                txt風量->setFocus();
        } else {
            txt風量->setText(
                modPublic::FormatRight(v, modPublic::GetKoumokuFormat(QStringLiteral("Q"), true)));
        }
    }
    UpdateKeisanKoumoku();
}

void frmKyokubuTeikouSettei::txt抵抗_GotFocus()
{
    MaeTeikouText = txt抵抗->text();
    const QString text = txt抵抗->text().trimmed();
    txt抵抗->setText(text.isEmpty() ? QString()
                                    : vb::Format(modPublic::ValZenkaku(text), QStringLiteral("###0.00")));
    txt抵抗->selectAll();
}

void frmKyokubuTeikouSettei::txt抵抗_LostFocus()
{
    const QString text = txt抵抗->text().trimmed();
    if (!text.isEmpty()) {
        const double v = modPublic::ValZenkaku(text);
        double minimum = 0;
        double maximum = 0;
        resistanceRange(minimum, maximum);
        if (v < minimum || v > maximum) {
            if (isVisible())
                modPublic::TellOutOfRange(minimum, maximum);
            txt抵抗->setText(MaeTeikouText);
            if (isVisible())
                txt抵抗->setFocus();
        } else {
            txt抵抗->setText(modPublic::FormatRight(v, QStringLiteral("###0.00")));
        }
    }
    UpdateKeisanKoumoku();
}
