// The system header above the detail grid: the unit-dependent column
// headings, the system's conditions, the duct-material list of the grid, the
// in-place editor of a system's name, the commit of pending edits that runs
// before most commands, the type offered for a new row, and the grid's size
// inside the picture area.
#include "shell/frmMain.h"

#include "grid/clsEditSpread.h"
#include "platform/Vb.h"
#include "platform/spread/Spread.h"
#include "platform/ui/Application.h"
#include "project/clsBukkenData.h"
#include "grid/KeitouMeisaiRules.h"
#include "shell/modMain.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace frmMainGrid;

namespace {

// The focus and key events of the system-name editor, passed to the window's
// handlers without going through the window's own event filter.
class NameEditorEvents : public QObject
{
public:
    explicit NameEditorEvents(frmMain *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return ui::guardedOr(true, [&] {
            switch (event->type()) {
            case QEvent::FocusIn:
                m_form->txtKeitouName_GotFocus();
                break;
            case QEvent::FocusOut:
                if (m_form->txtKeitouName->isVisible()) {
                    m_form->txtKeitouName_Validate();
                    m_form->txtKeitouName_LostFocus();
                }
                break;
            case QEvent::KeyPress: {
                auto *key = static_cast<QKeyEvent *>(event);
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    int16_t code = 13;
                    m_form->txtKeitouName_KeyDown(code, 0);
                    if (code == 0)
                        return true;
                }
                break;
            }
            default:
                break;
            }
            return QObject::eventFilter(watched, event);
        });
    }

private:
    frmMain *m_form;
};

QString heading(const QString &line1, const QString &line2)
{
    return line1 + QStringLiteral("\r\n") + line2;
}

} // namespace

void frmMain::connectHeaderEvents()
{
    txtKeitouName->installEventFilter(new NameEditorEvents(this));
}

void frmMain::CommitPendingEdits()
{
    if (txtKeitouName->isVisible()) {
        int16_t key = 13;
        txtKeitouName_KeyDown(key, 0);
    }
    spread::Spread *ss = ssKeitouMeisai;
    if (ss->EditMode()) {
        // The grid's own end of editing stores the typed text in the cell
        // and raises the edit-mode event that commits it.
        ss->setEditMode(false);
    }
}

bool frmMain::Hyouji_TaniMidasi(bool FromMaster)
{
    int32_t lengthUnit = 0;
    int32_t pressureUnit = 0;
    if (FromMaster) {
        clsBukkenData master;
        // Only read: a full disk or a file-size limit does not stop the
        // headings, and with them the start or the close of a project.
        if (master.OpenMasterToRead())
            return false;
        lengthUnit = master.KancyouTaniBangou();
        pressureUnit = master.AturyokuTaniBangou();
        bool saved = false;
        master.FileClose(false, false, true, QString(), saved);
    } else if (gBukkenData) {
        lengthUnit = gBukkenData->KancyouTaniBangou();
        pressureUnit = gBukkenData->AturyokuTaniBangou();
    }
    spread::Spread *ss = ssKeitouMeisai;
    const QString pressure = pressureUnit == 0 ? QStringLiteral("[Pa]") : QStringLiteral("[mmH2O]");
    const QString length = lengthUnit == 0 ? QStringLiteral("[ｍ]") : QStringLiteral("[mm]");
    const std::pair<int32_t, QStringList> headings[] = {
        {Col::Kancyou, {QStringLiteral("管長"), length}},
        {Col::Douatu, {QStringLiteral("動圧"), pressure}},
        {Col::Teikou, {QStringLiteral("抵抗"), pressure}},
        {Col::TeikouKei, {QStringLiteral("抵抗計"), pressure}},
    };
    bool resized = false;
    for (const auto &[col, lines] : headings) {
        ss->SetText(col, 0, heading(lines[0], lines[1]));
        // A unit the designed width cannot hold ("[mmH2O]" in the
        // installed font) widens its column rather than losing letters, and
        // the column is back at its designed width with a unit it holds; a
        // width the user dragged stays as it is.
        if (m_draggedColWidths.count(col) != 0)
            continue;
        const int32_t width = ss->ColWidth(col);
        SetDesignedColWidth(col);
        ss->FitColWidthToTexts(col, lines);
        resized = resized || ss->ColWidth(col) != width;
    }
    if (resized)
        FitTextColumns();
    lblTeikouKeiTani->setText(pressureUnit == 0 ? QStringLiteral("Pa") : QStringLiteral("mmH2O"));
    return true;
}

void frmMain::Hyouji_KeitouJouken(int32_t K)
{
    clsBukkenData *b = gBukkenData;
    switch (b->KeitouProcess(K)) {
    case 0:
        txtKeisanHouhou->setText(QStringLiteral("定圧法"));
        break;
    case 1:
        txtKeisanHouhou->setText(QStringLiteral("等速度法"));
        break;
    default:
        txtKeisanHouhou->setText(QStringLiteral("－"));
        break;
    }
    const double ondo = b->KazeOndo(K);
    txtOndo->setText(vb::Format(ondo, QStringLiteral("##0.0")));
    txtMitsudo->setText(vb::Format(b->Mitudo(ondo, QString()), QStringLiteral("0.0000")));
    txtDounendo->setText(vb::Format(b->Dounendo(ondo, QString()), QStringLiteral("0.000")));
}

void frmMain::SetDuctMaterialList()
{
    clsBukkenData *b = gBukkenData;
    QString list;
    QStringList names;
    const int32_t n = b ? b->DakutoZaishituSuu() : 0;
    for (int32_t No = 1; No <= n; ++No) {
        names << b->ZaishituSyouryakumei(No);
        list += names.last() + QLatin1Char('\t');
    }
    // The longest name is shown whole beside the drop-down button.
    spread::Spread *ss = ssKeitouMeisai;
    const int32_t width = ss->ColWidth(Col::Zaishitu);
    if (m_draggedColWidths.count(Col::Zaishitu) == 0)
        ss->FitColWidthToTexts(Col::Zaishitu, names, spread::Spread::ComboButtonWidth);
    if (ss->ColWidth(Col::Zaishitu) != width)
        FitTextColumns();
    ss->setBlockMode(true);
    ss->setCol(Col::Zaishitu);
    ss->setCol2(Col::Zaishitu);
    ss->setRow(-1);
    ss->setRow2(-1);
    ss->setTypeComboBoxList(list);
    ss->setBlockMode(false);
}

int32_t frmMain::新規明細に対する種類番号選定処理(int32_t K, int32_t M)
{
    clsBukkenData *b = gBukkenData;
    int32_t c = 1;
    if (M > 1 && b->MeisaiUmu(K, M - 1)) {
        const int32_t T = b->KyokubuTeikouBangou(K, M - 1);
        if (T != 0 && T <= 200) {
            c = b->Bunrui_ID1(T);
            if (c == 5)
                c = 1;
        }
    }
    int32_t d = 0;
    if (c == 2 || c == 3)
        d = 3;
    else if (c == 1 || c == 4)
        d = 1;
    if (d == 0)
        return 1;
    const int32_t n = b->KyokubuTeikouSuu();
    for (int32_t i = 1; i <= n; ++i)
        if (b->Bunrui_ID1(i) == d)
            return i;
    return 1;
}

void frmMain::txtKeitouName_GotFocus()
{
    txtKeitouName->selectAll();
}

void frmMain::txtKeitouName_KeyDown(int16_t &KeyCode, int16_t Shift)
{
    if (KeyCode != 13)
        return;
    KeyCode = 0;
    txtKeitouName_Validate();
    cmbKeitou->show();
    cmbKeitou->setFocus();
    txtKeitouName->hide();
}

void frmMain::txtKeitouName_Validate()
{
    // A name of blanks, full-width blanks among them, keeps the old name.
    const QString name = txtKeitouName->text();
    if (name.trimmed().isEmpty())
        return;
    const int32_t p = cmbKeitou->currentIndex();
    if (p < 0)
        return;
    gBukkenData->setKeitouMei(p + 1, name);
    cmbKeitou->setItemText(p, gBukkenData->KeitouTitle(p + 1));
}

void frmMain::txtKeitouName_LostFocus()
{
    cmbKeitou->show();
    txtKeitouName->hide();
}

void frmMain::pctMain_GotFocus()
{
    if (ssKeitouMeisai->isEnabled() && ssKeitouMeisai->isVisible())
        ssKeitouMeisai->setFocus();
}

void frmMain::pctMain_Resize()
{
    spread::Spread *ss = ssKeitouMeisai;
    ss->hide();
    const QRect inner = pctMain->contentsRect();
    ss->resize(inner.width(), std::max(0, inner.height() - ss->y()));
    const int32_t maxRow = ss->MaxRows();
    const int32_t visible = ss->VisibleRows();
    if (maxRow < visible + ss->TopRow() - 1)
        ss->setTopRow(std::max(1, maxRow - visible + 1));
    ss->show();
}
