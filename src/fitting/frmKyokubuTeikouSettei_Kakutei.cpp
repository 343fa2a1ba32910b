// The fitting dialog as the row calculator: SetMeisai loads a row into the
// dialog's controls, Kakutei hands what the controls hold to the row commit
// (calc/RowCommit.h), which stores and calculates the row.
#include "fitting/frmKyokubuTeikouSettei.h"

#include "calc/RowCommit.h"
#include "foundation/modPublic.h"
#include "grid/modPublic_Controls.h"
#include "platform/VbConvert.h"
#include "platform/VbFormat.h"
#include "platform/VbString.h"
#include "project/clsBukkenData.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

// Loads type No for one row in a fixed order: category list, category, type, then the cells.
// LoadingFlg stays set until the cells are laid out, so that the text changes made on the way do
// not pass for the user's edits.
void frmKyokubuTeikouSettei::SetMeisai(int32_t KeitouNum, int32_t MeisaiNum, int32_t No, bool ZenBunruiFlg,
                                       const QString &BunruiList)
{
    clsBukkenData &B = *gBukkenData;
    m_ReturnValue = false;
    FocusIndex = -1;
    LoadingFlg = true;
    m_KeitouNum = KeitouNum;
    m_MeisaiNum = MeisaiNum;

    // -1 leaves the category open, and only then may the type-number box switch to another
    // category to find its type. A row that does not exist gives 0.
    if (ZenBunruiFlg)
        SiteiBunruiID = -1;
    else if (No >= 201 && No <= 300)
        SiteiBunruiID = 22;
    else
        SiteiBunruiID =
            B.MeisaiUmu(KeitouNum, MeisaiNum) ? B.Bunrui_ID2(B.KyokubuTeikouBangou(KeitouNum, MeisaiNum)) : 0;

    // While this is set, cmbMeisyou_Click returns before its layout, so the selections below do
    // not lay out cells that SetNyuuryokuKoumoku builds anyway.
    m_selectingForLoad = true;
    SetBunruiList(ZenBunruiFlg ? 0 : No, BunruiList);
    if (SiteiBunruiID != -1)
        selectBunrui(modPublic::FindItemData(cmbBunruiSentaku, SiteiBunruiID));
    else if (No != 0)
        selectBunrui(modPublic::FindItemData(cmbBunruiSentaku, B.Bunrui_ID2(No)));
    else
        selectBunrui(cmbBunruiSentaku->count() > 0 ? 0 : -1);

    // Running the number box's own handler is what selects the type. With LoadingFlg set it does
    // not return early for a number already chosen, and it may add a type of a drawing-only
    // category that the list left out.
    txtBangouNyuuryoku->setText(QString::number(No));
    txtBangouNyuuryoku_LostFocus();
    m_selectingForLoad = false;

    for (int i = 0; i < 16; ++i) {
        txtNyuuryokuchi[size_t(i)]->clear();
        cmbNyuuryokuchi[size_t(i)]->setCurrentIndex(-1);
    }
    SetNyuuryokuKoumoku();

    LoadingFlg = false;
    // The layout fills the cells in index order, so a value derived from a later cell was worked
    // out while that cell was still blank. This second pass sees all the texts.
    if (No >= 1 && No <= 200)
        UpdateKeisanKoumoku();
    UpdateCloseButton();
    // The close button is enabled only for complete input, so its state serves as the result. It
    // has to be read after UpdateCloseButton.
    m_ReturnValue = cmdClose->isEnabled();
}

RowCommit::RowInput frmKyokubuTeikouSettei::rowInput() const
{
    RowCommit::RowInput input;
    input.typeChosen = cmbMeisyou->currentIndex() >= 0;
    input.No = SelectedSyurui();
    input.Meisyou = cmbMeisyou->currentText();
    input.BangouText = txtBangouNyuuryoku->text();
    input.FuuryouText = txt風量->text();
    input.TeikouText = txt抵抗->text();
    // Hidden cells are copied too, because a read-only cell keeps its number in its hidden entry
    // box.
    for (size_t i = 0; i < 16; ++i) {
        RowCommit::Cell &cell = input.cells[i];
        cell.text = txtNyuuryokuchi[i]->text();
        cell.listIndex = cmbNyuuryokuchi[i]->currentIndex();
        cell.listText = cmbNyuuryokuchi[i]->currentText();
    }
    return input;
}

void frmKyokubuTeikouSettei::Kakutei()
{
    RowCommit::Commit(*gBukkenData, m_KeitouNum, m_MeisaiNum, rowInput());
}
