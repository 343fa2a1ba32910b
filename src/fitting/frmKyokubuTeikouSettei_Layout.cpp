// The 16 input cells of the fitting dialog: how the labels of the selected
// type become captions, entry boxes and lists, which value each cell starts
// with (the row's, a default, a copy, the previous row's or a derived one),
// the read-only boxes, and the cells' events.
#include "fitting/frmKyokubuTeikouSettei.h"

#include "calc/RowCommit.h"
#include "calc/modKeisan.h"
#include "fitting/InputPanel.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "platform/VbConvert.h"
#include "platform/VbFormat.h"
#include "platform/VbString.h"
#include "project/clsBukkenData.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>


namespace {

bool has(const QString &s, char16_t c)
{
    return s.contains(QChar(c));
}

// The number written right after the marker character in a label ("#2" → 2).
double numberAfter(const QString &label, char16_t marker)
{
    // A missing marker gives 0, just as "#0" does, so a caller that must tell them apart tests
    // has() first.
    const int at = int(label.indexOf(QChar(marker)));
    return at < 0 ? 0 : vb::Val(label.mid(at + 1));
}

// The texts of the 16 entry boxes.
std::array<QString, 16> entryTexts(const std::array<QLineEdit *, 16> &entries)
{
    std::array<QString, 16> texts;
    for (size_t i = 0; i < 16; ++i)
        texts[i] = entries[i]->text();
    return texts;
}

// &HB3FFFF (read-only) or white.
void paintList(QComboBox *list, bool readOnly)
{
    QPalette p = list->palette();
    // &HB3FFFF holds its bytes in the order blue, green, red, which makes it red FF, green FF,
    // blue B3 here.
    const QColor back = readOnly ? QColor(0xFF, 0xFF, 0xB3) : QColor(Qt::white);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Button, back);
    list->setPalette(p);
}

// A cell's list is only a little wider than its entry box, which it lies
// on; its dropped-down part is as wide as a list that shows the longest item
// whole, so that every choice can be read ("壁付き・短ダクト付き") where it is
// chosen.
void fitDropDownToItems(QComboBox *list)
{
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int item = 0; item < list->count(); ++item)
        widest = std::max(widest, metrics.horizontalAdvance(list->itemText(item)));
    QStyleOptionComboBox option;
    option.initFrom(list);
    int width = list->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, 0), list).width();
    // With more items than fit at once a scroll bar appears and would cover the end of the longest
    // item, so its width is added.
    if (list->count() > list->maxVisibleItems())
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->view());
    list->view()->setMinimumWidth(width);
}

} // namespace

// ---- shown state -------------------------------------------------------------------

void frmKyokubuTeikouSettei::showCaption(int i, bool shown)
{
    // The state is kept apart from the widget because isVisible() is false for a child as long as
    // the dialog itself is not on screen.
    m_lblShown[size_t(i)] = shown;
    lblNyuuryokuKoumoku[size_t(i)]->setVisible(shown);
}

void frmKyokubuTeikouSettei::showEntry(int i, bool shown)
{
    m_txtShown[size_t(i)] = shown;
    txtNyuuryokuchi[size_t(i)]->setVisible(shown);
    // An entry box and a drawn box exclude each other in a cell. Hiding the entry leaves the drawn
    // box alone, which DrawReadOnlyCell relies on when it redraws.
    if (shown)
        pctKyokubuTeikouSettei->clearBox(i);
}

void frmKyokubuTeikouSettei::showList(int i, bool shown)
{
    m_cmbShown[size_t(i)] = shown;
    cmbNyuuryokuchi[size_t(i)]->setVisible(shown);
}

void frmKyokubuTeikouSettei::hideCell(int i)
{
    // A box drawn on the panel is not removed here; the layout starts with clearDrawing, and
    // ApplySentaku calls clearBox itself.
    showCaption(i, false);
    showEntry(i, false);
    showList(i, false);
}

void frmKyokubuTeikouSettei::showCaptionOf(int i, const QString &label, bool lengthInMm)
{
    QString t = modPublic::GetKoumokuMei(label);
    const QString u = modPublic::GetTani(label, lengthInMm, true);
    // Pads between name and unit so that the caption fills 14 bytes and the unit ends at the
    // right: a name of 8 bytes and a unit of 4 get 2 spaces. A longer caption gets none.
    const int32_t pad = 14 - modPublic::AnsiLenB(t) - modPublic::AnsiLenB(u);
    if (pad > 0)
        t += vb::Space(pad);
    lblNyuuryokuKoumoku[size_t(i)]->setText(t + u);
    showCaption(i, true);
}

bool frmKyokubuTeikouSettei::readOnlyDrawn(int i) const
{
    return pctKyokubuTeikouSettei->hasBox(i);
}

double frmKyokubuTeikouSettei::entryValue(int i) const
{
    return RowCommit::EntryNumber(txtNyuuryokuchi[size_t(i)]->text());
}

bool frmKyokubuTeikouSettei::entryEmpty(int i) const
{
    return txtNyuuryokuchi[size_t(i)]->text().trimmed().isEmpty();
}

QString frmKyokubuTeikouSettei::typeLabel(int32_t No, int i) const
{
    // User kinds and "nothing selected" have no cells, so they give an empty label. Otherwise the
    // index splits into row and column: 6 is row 1, column 2.
    if (No < 1 || No > 200)
        return QString();
    return gBukkenData->NyuuryokuKoumoku(No, i / 4, i % 4);
}

// ---- layout ------------------------------------------------------------------------

void frmKyokubuTeikouSettei::SetNyuuryokuKoumoku()
{
    clsBukkenData &B = *gBukkenData;
    const int32_t K = m_KeitouNum;
    const int32_t M = m_MeisaiNum;
    const bool rowExists = B.MeisaiUmu(K, M);
    const bool mmH2O = B.AturyokuTaniBangou() != 0;
    const bool lengthInMm = B.KancyouTaniBangou() != 0;
    // The earlier state is put back at the end instead of false, since SetMeisai calls this in the
    // middle of its own loading.
    const bool wasLoading = LoadingFlg;
    LoadingFlg = true; // the layout's own text changes are no edits

    pctKyokubuTeikouSettei->clearDrawing();
    // The stored type, 0 for a missing row. Comparing it with the selected type a tells whether
    // the stored inputs belong to the cells being laid out.
    const int32_t out = rowExists ? B.KyokubuTeikouBangou(K, M) : 0;
    txt風量->clear();
    txt抵抗->clear();

    int32_t a = SelectedSyurui();
    if (a >= 1)
        modHelp::SetHelpContextID(this, a >= 201 ? 15 : 14);
    if (a >= 201) {
        const QString fmtQ = modPublic::GetKoumokuFormat(QStringLiteral("Q"), true);
        const QString fmtR = QStringLiteral("###0.00");
        // Converts pascals to mmH2O when the project uses that unit: 98.1 becomes 10.
        auto pressure = [&](double pa) { return mmH2O ? pa / 9.81 : pa; };
        int32_t q = -1;
        double r = 0;
        if (out != 0) {
            q = B.Fuuryou(K, M);
            r = B.Teikou(K, M);
        } else {
            // A row without a type takes the air volume of the nearest earlier row that exists. If
            // there is none, q stays -1 and the box stays blank.
            for (int32_t m = clsBukkenData::MaeMeisaiBangou(M); m >= 1; --m) {
                if (B.MeisaiUmu(K, m)) {
                    q = B.Fuuryou(K, m);
                    break;
                }
            }
            r = B.KikiTeikou(a);
        }
        txt風量->setText(q == -1 ? QString() : modPublic::FormatRight(double(q), fmtQ));
        txt抵抗->setText(modPublic::FormatRight(pressure(r), fmtR));
        // A user kind has no cells; with a at 0 the loop below gets empty labels and hides all 16.
        a = 0;
    }

    // All cells are emptied before the first is filled, because starting and derived values are
    // worked out from the 16 texts and would otherwise pick up those of the previous type.
    // KoumokuKubun is 0 for plain input, 1 for a derived value and 2 for one taken over from an
    // earlier row.
    for (int i = 0; i < 16; ++i) {
        KoumokuKubun[size_t(i)] = 0;
        lblNyuuryokuKoumoku[size_t(i)]->clear();
        txtNyuuryokuchi[size_t(i)]->clear();
        cmbNyuuryokuchi[size_t(i)]->setCurrentIndex(-1);
    }

    for (int i = 0; i < 16; ++i) {
        const int32_t b = i / 4;
        const int32_t l = i % 4;
        const QString s = a != 0 ? B.NyuuryokuKoumoku(a, b, l, K, M) : QString();
        if (s.isEmpty()) {
            hideCell(i);
            continue;
        }
        showCaptionOf(i, s, lengthInMm);

        const bool ro = has(s, u'*');
        if (has(s, u';')) {
            QComboBox *list = cmbNyuuryokuchi[size_t(i)];
            list->clear();
            const QStringList parts = s.split(u';');
            // The part before the first ";" and the one after the last are no items, and the "!n"
            // marks are cut off: "x;A!3;B;" lists A and B.
            for (int p = 1; p + 1 < parts.size(); ++p)
                list->addItem(parts[p].section(u'!', 0, 0));
            showList(i, true);
            showEntry(i, false);
            list->setEnabled(!ro);
            paintList(list, ro);
            int sel = -1;
            // The default after "#" is an index from 0, so "#1" picks the second item. It applies
            // only to a row that does not exist yet, and one outside the list is ignored.
            if (!rowExists && has(s, u'#')) {
                const int v = int(numberAfter(s, u'#'));
                if (v >= 0 && v < list->count())
                    sel = v;
            }
            // A stored number is an index into this list only if the row has the selected type.
            // Otherwise nothing is chosen, and UpdateCloseButton keeps the close button off until
            // the user picks an item.
            if (sel < 0 && out == a && a >= 1 && a <= 200 && has(typeLabel(a, i), u';')) {
                const double v = B.KyokubuTeikouNyuuryokuchi(K, M, b, l, a);
                if (v >= 0 && v <= list->count() - 1)
                    sel = int(v);
            }
            list->setCurrentIndex(sel);
            fitDropDownToItems(list);
            continue;
        }

        // When the angle check fails, the N cell becomes an empty drawn box. Its kind stays 0, so
        // UpdateKeisanKoumoku passes over it; typing an angle other than 0 opens it again.
        if (has(s, u'N') && !modPublic::Check_Kakudo(K, M, a)) {
            showList(i, false);
            DrawReadOnlyCell(b, l);
            continue;
        }

        showEntry(i, !ro);
        showList(i, false);

        // -1 stands for "no value" and leaves the box blank.
        double v = -1;
        if (out >= 1 && out <= 200 && has(typeLabel(out, i), u';')) {
            // The stored number is a list index of the row's other type.
        } else if (ro) {
            if (has(s, u'-')) {
                v = GetMaeMeisaiValue(s);
                KoumokuKubun[size_t(i)] = 2;
            } else {
                v = GetKeisanValue(i, a, s);
                KoumokuKubun[size_t(i)] = 1;
            }
        } else {
            // Stored values are used only while the row still has the selected type, except for
            // labels with 機, which read them in any case. If this gives -1, the starting value is
            // sought from the texts of the cells filled so far.
            if (has(s, u'機') || (out != 0 && out == a))
                v = B.KyokubuTeikouNyuuryokuchi(K, M, b, l, a);
            bool carried = false;
            if (v == -1)
                v = RowCommit::StartingValue(B, K, M, s, entryTexts(txtNyuuryokuchi), carried);
            // Marked as taken over, the cell is fetched again by UpdateKeisanKoumoku once it is
            // empty, while a typed value stays.
            if (carried)
                KoumokuKubun[size_t(i)] = 2;
        }

        if (v != -1)
            txtNyuuryokuchi[size_t(i)]->setText(RowCommit::ShownText(B, s, v));
        // Must follow setText, because the drawn text is made from what the entry box holds.
        if (ro)
            DrawReadOnlyCell(b, l);
    }
    LoadingFlg = wasLoading;
}

void frmKyokubuTeikouSettei::DrawReadOnlyCell(int32_t b, int32_t l)
{
    const int i = 4 * b + l;
    QLineEdit *entry = txtNyuuryokuchi[size_t(i)];
    // The box lies where the entry box is, in panel coordinates: two pixels
    // left of and above it, one pixel smaller.
    const QRect g = entry->geometry();
    const QPoint topLeft = pctKyokubuTeikouSettei->mapFrom(this, g.topLeft());
    const QRect box(topLeft.x() - 2, topLeft.y() - 2, g.width() - 1, g.height() - 1);

    const QString s = typeLabel(SelectedSyurui(), i);
    const QString grouped = modPublic::GetKoumokuFormat(s, true);
    QString text;
    bool centred = false;
    if (!entryEmpty(i)) {
        // Both the drawn text and the hidden entry get the value as a whole number.
        const int32_t e = vb::CLng(entryValue(i));
        const bool wasLoading = LoadingFlg;
        LoadingFlg = true;
        // An N cell shows only a dash, while its number stays in the entry box.
        if (has(s, u'N')) {
            text = QStringLiteral("－");
            centred = true;
        } else {
            text = modPublic::FormatRight(double(e), grouped);
        }
        entry->setText(modPublic::FormatRight(double(e), modPublic::GetKoumokuFormat(s, false)));
        LoadingFlg = wasLoading;
    }
    // The space for the text is as wide as the format written in zeros, so a format of 5 bytes
    // reserves the width of "00000".
    const int textWidth = entry->fontMetrics().horizontalAdvance(QString(modPublic::AnsiLenB(grouped), u'0'));
    showEntry(i, false);
    showList(i, false);
    pctKyokubuTeikouSettei->setBox(i, box, text, centred, textWidth);
}

double frmKyokubuTeikouSettei::GetMaeMeisaiValue(const QString &Label)
{
    return RowCommit::PreviousRowValue(*gBukkenData, m_KeitouNum, m_MeisaiNum, Label);
}

double frmKyokubuTeikouSettei::GetKeisanValue(int32_t Index, int32_t No, const QString &Label)
{
    // The texts come from the boxes, not from the stored row, so the result follows what has been
    // typed but not yet committed.
    return RowCommit::DerivedValue(*gBukkenData, No, Index, Label, entryTexts(txtNyuuryokuchi));
}

void frmKyokubuTeikouSettei::UpdateKeisanKoumoku()
{
    const int32_t a = SelectedSyurui();
    if (a < 1 || a > 200)
        return;
    // Writing the texts below would otherwise run the change handler for each cell as if the user
    // had typed.
    const bool wasLoading = LoadingFlg;
    LoadingFlg = true;
    for (int i = 0; i < 16; ++i) {
        const int32_t kind = KoumokuKubun[size_t(i)];
        if (kind == 0)
            continue;
        const QString s = typeLabel(a, i);
        // Derived cells are worked out anew each time, in index order, so a later one sees the new
        // text of an earlier one. A taken-over cell keeps what it holds and is fetched only when
        // empty.
        const double v = kind == 1        ? GetKeisanValue(i, a, s)
                         : !entryEmpty(i) ? entryValue(i)
                                          : GetMaeMeisaiValue(s);
        QString text;
        // A result outside 0 to 999999, such as -1, leaves the cell blank. The cell with the focus
        // gets the editing format.
        if (v >= 0 && v <= 999999)
            text = modPublic::FormatRight(v, modPublic::GetKoumokuFormat(s, FocusIndex != i));
        txtNyuuryokuchi[size_t(i)]->setText(text);
        if (kind == 1)
            DrawReadOnlyCell(i / 4, i % 4);
    }
    LoadingFlg = wasLoading;
}

// ---- events of the cells ----------------------------------------------------------

void frmKyokubuTeikouSettei::txtNyuuryokuchi_GotFocus(int Index)
{
    if (!entryShown(Index))
        return;
    QLineEdit *entry = txtNyuuryokuchi[size_t(Index)];
    FocusIndex = Index;
    // Kept before the text is reformatted, since Check_NyuuryokuHani puts it back when the typed
    // value is out of range.
    MaeText[size_t(Index)] = entry->text();
    QString text = entry->text();
    // The grouping commas go before the conversion: "1,200" is edited as 1200.
    text.remove(u',');
    text = text.trimmed();
    if (!text.isEmpty()) {
        const QString s = typeLabel(SelectedSyurui(), Index);
        text = vb::Format(modPublic::ValZenkaku(text), modPublic::GetKoumokuFormat(s, false)).trimmed();
    }
    const bool wasLoading = LoadingFlg;
    LoadingFlg = true;
    entry->setText(text);
    LoadingFlg = wasLoading;
    entry->selectAll();
}

void frmKyokubuTeikouSettei::txtNyuuryokuchi_LostFocus(int Index)
{
    if (entryShown(Index))
        Check_NyuuryokuHani(Index);
    FocusIndex = -1;
}

void frmKyokubuTeikouSettei::txtNyuuryokuchi_Change(int Index)
{
    if (LoadingFlg)
        return;
    const int32_t a = SelectedSyurui();
    // The angle cell θ governs the N cell of the same type: an angle other than 0 makes N an entry
    // box, while an empty or zero angle turns it back into a drawn box.
    if (a >= 1 && a <= 200 && has(typeLabel(a, Index), u'θ')) {
        int32_t r = -1;
        int32_t c = -1;
        modKeisan::Get_NyuuryokuKoumokuIchi(a, QStringLiteral("N"), r, c);
        // Both stay -1 for a type without an N cell, and then nothing is switched.
        if (r >= 0 && c >= 0) {
            const int n = 4 * r + c;
            if (!entryEmpty(Index) && entryValue(Index) != 0)
                showEntry(n, true);
            else
                DrawReadOnlyCell(r, c);
        }
    }
    UpdateCloseButton();
}

void frmKyokubuTeikouSettei::txtNyuuryokuchi_Enter(int Index)
{
    UpdateKeisanKoumoku();
    // Finds the last cell on show. Enter there leaves the cells for the next-row button, then the
    // close button, and for the type number if neither is enabled; from other cells it moves to
    // the next control.
    int last = -1;
    for (int i = 0; i < 16; ++i)
        if (entryShown(i) || listShown(i))
            last = i;
    if (Index == last) {
        if (cmd別の明細に移動[1]->isEnabled())
            cmd別の明細に移動[1]->setFocus();
        else if (cmdClose->isEnabled())
            cmdClose->setFocus();
        else
            txtBangouNyuuryoku->setFocus();
    } else {
        focusNextChild();
    }
}

void frmKyokubuTeikouSettei::cmbNyuuryokuchi_Click(int Index)
{
    if (LoadingFlg || cmbMeisyou->currentIndex() < 0)
        return;
    // Comes before UpdateCloseButton because the choice may hide cells, and hidden cells no longer
    // count as missing input.
    ApplySentaku(Index);
    UpdateCloseButton();
    const int32_t a = SelectedSyurui();
    if (a >= 1 && a <= 200)
        UpdateKeisanKoumoku();
}
