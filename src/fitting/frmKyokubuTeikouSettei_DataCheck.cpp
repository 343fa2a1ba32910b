// The data check of the fitting dialog: the seven checks of a stored row,
// and the walk over a system's rows that shows the first problem of each row
// with one in the dialog.
#include "fitting/frmKyokubuTeikouSettei_DataCheck.h"

#include "fitting/MainWindowLink.h"
#include "fitting/frmKyokubuTeikouSettei.h"

#include "calc/modKeisan.h"
#include "foundation/modHelp.h"
#include "foundation/modPublic.h"
#include "platform/VbConvert.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/spread/Spread.h"
#include "platform/spread/SpreadTypes.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextWrap.h"
#include "project/clsBukkenData.h"

#include <QChar>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <array>

namespace {

const QString NotEntered = QStringLiteral(
    "が入力されていません。(値が表示されている場合、前明細行データの値を参考値として表示しています。)");

bool isStandard(int32_t No)
{
    return No >= 1 && No <= 200;
}

QString outOfRange(const QString &name, double minimum, double maximum)
{
    return name + QStringLiteral("が範囲外です。") + vb::CStr(minimum) + QStringLiteral("～") +
           vb::CStr(maximum) + QStringLiteral("の範囲で入力してください。");
}

// Whether the value does not fit the width of the format ("<" marks).
bool overflows(double value, const QString &format)
{
    return modPublic::FormatRight(value, format).contains(QLatin1Char('<'));
}

// A pressure stored in Pa, in the project's unit.
double inPressureUnit(clsBukkenData &b, double pa)
{
    return b.AturyokuTaniBangou() != 0 ? pa / 9.81 : pa;
}

} // namespace

namespace DataCheck {

bool IsBoxKyokubuTeikou(int32_t No)
{
    return No >= 60 && No <= 63;
}

// ---- 1: inputs ------------------------------------------------------------------

QString Check_NyuuryokuChi(clsBukkenData &b, int32_t K, int32_t M, int32_t No)
{
    if (isStandard(No)) {
        for (int32_t cell = 0; cell < 16; ++cell) {
            const int32_t j = cell / 4;
            const int32_t i = cell % 4;
            const QString label = b.NyuuryokuKoumoku(No, j, i, K, M);
            if (label.isEmpty())
                continue;
            const QString name = modPublic::GetKoumokuMei(label);
            double v = b.KyokubuTeikouNyuuryokuchi(K, M, j, i, No);
            if (label.contains(QLatin1Char(';'))) {
                if (v == -1)
                    return name + NotEntered;
                continue;
            }
            // In the unit the item is entered in.
            if ((label.contains(QChar(u'長')) || label.contains(QChar(u'管'))) && b.KancyouTaniBangou() == 0)
                v /= 1000;
            if ((label.contains(QChar(u'抵')) || label.contains(QChar(u'機'))) && b.AturyokuTaniBangou() != 0)
                v /= 9.81;
            double minimum = 0;
            double maximum = 0;
            const bool explicitRange = modPublic::Get_NyuuryokuHani(label, No, minimum, maximum);
            // The vane count applies only while there is an angle.
            if (label.contains(QLatin1Char('N')) && !modPublic::Check_Kakudo(K, M, No))
                continue;
            if (v < minimum || v > maximum)
                return v < 0 ? name + NotEntered : outOfRange(name, minimum, maximum);
            if (!explicitRange && !label.contains(QChar(u'機')) && v == 0 && minimum == 0)
                return name + QStringLiteral("が 0 になっています。");
        }
        return QString();
    }

    // A blank row or a user kind: its resistance, then its air volume.
    const bool mmH2O = b.AturyokuTaniBangou() != 0;
    const double r = inPressureUnit(b, b.Teikou(K, M));
    const double rMax = mmH2O ? vb::Val(vb::Format(9999.99 / 9.81, QStringLiteral("0.00"))) : 9999.99;
    if (r < 0)
        return QStringLiteral("抵抗が入力されていません。");
    if (r > rMax)
        return outOfRange(QStringLiteral("抵抗"), 0, rMax);
    double minimum = 0;
    double maximum = 0;
    modPublic::Get_NyuuryokuHani(QStringLiteral("Q"), 0, minimum, maximum);
    const double q = b.Fuuryou(K, M);
    if (q >= minimum && q <= maximum)
        return QString();
    return q < 0 ? QStringLiteral("風量") + NotEntered : outOfRange(QStringLiteral("風量"), minimum, maximum);
}

// ---- 2: rules between inputs ------------------------------------------------------

QString Check_Kankei(clsBukkenData &b, int32_t K, int32_t M, int32_t No)
{
    if (!isStandard(No))
        return QString();
    const QString rules = b.NyuuryokuJouken(No);
    if (rules.isEmpty())
        return QString();

    std::array<double, 16> values{};
    for (int32_t cell = 0; cell < 16; ++cell)
        values[size_t(cell)] = b.KyokubuTeikouNyuuryokuchi(K, M, cell / 4, cell % 4, No);

    enum class Op { Set, Add, Multiply };
    // One rule at a time: the two sides, the side being read, how the next
    // operand joins it, the comparison, and the rule as text.
    double sum[2] = {0, 0};
    int side = 0;
    Op op = Op::Set;
    bool orEqual = false;
    QString text;
    auto holds = [&] { return orEqual ? sum[0] >= sum[1] : sum[0] > sum[1]; };

    for (qsizetype n = 0; n < rules.size(); ++n) {
        const QChar c = rules.at(n);
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (c == QLatin1Char('+')) {
            op = Op::Add;
            text += QStringLiteral(" ＋ ");
        } else if (c == QLatin1Char('*')) {
            op = Op::Multiply;
            text += QStringLiteral(" × ");
        } else if (c == QLatin1Char('>')) {
            side = 1;
            op = Op::Set;
            text += QStringLiteral(" ＞ ");
        } else if (c == QLatin1Char('=')) {
            op = Op::Set;
            orEqual = true;
            text.chop(3);
            text += QStringLiteral(" ≧ ");
        } else if (digit >= 0) {
            const double v = values[size_t(digit)];
            sum[side] = op == Op::Set ? v : op == Op::Add ? sum[side] + v : sum[side] * v;
            text += modPublic::GetKoumokuMei(b.NyuuryokuKoumoku(No, digit / 4, digit % 4, K, M));
        }
        // A ";" completes the rule; a text whose last rule lacks its ";" is
        // taken as ending there, so that no rule goes unchecked.
        const bool last = n + 1 == rules.size();
        const bool complete =
            (!last && rules.at(n + 1) == QLatin1Char(';')) || (last && c != QLatin1Char(';'));
        if (complete) {
            if (holds())
                return text + QStringLiteral(" になっています。");
            sum[0] = sum[1] = 0;
            side = 0;
            op = Op::Set;
            orEqual = false;
            text.clear();
        }
    }
    return QString();
}

// ---- 3: aspect ratio ----------------------------------------------------------------

QString Check_Sunpou(clsBukkenData &b, int32_t K, int32_t M, int32_t No)
{
    if (!isStandard(No))
        return QString();
    for (int n = 0; n <= 8; ++n) {
        const QString suffix = n == 0 ? QString() : QString::number(n);
        int32_t wj, wi, hj, hi;
        modKeisan::Get_NyuuryokuKoumokuIchi(No, QStringLiteral("W") + suffix, wj, wi);
        modKeisan::Get_NyuuryokuKoumokuIchi(No, QStringLiteral("H") + suffix, hj, hi);
        if (wj < 0 || hj < 0)
            continue;
        const int32_t w = vb::CLng(b.KyokubuTeikouNyuuryokuchi(K, M, wj, wi, No));
        const int32_t h = vb::CLng(b.KyokubuTeikouNyuuryokuchi(K, M, hj, hi, No));
        const QString problem = modPublic::Check_AspectHi(w, h);
        if (!problem.isEmpty()) {
            return modPublic::GetKoumokuMei(b.NyuuryokuKoumoku(No, wj, wi, K, M)) + QStringLiteral("と") +
                   modPublic::GetKoumokuMei(b.NyuuryokuKoumoku(No, hj, hi, K, M)) + QStringLiteral("の") +
                   problem;
        }
    }
    return QString();
}

// ---- 4: values taken over from the previous row -------------------------------------

namespace {

// What a row passes on ("+" items) or takes over ("-" items).
struct Handover
{
    int32_t Q = -1;
    int32_t D = -1;
    int32_t W = -1;
    int32_t H = -1;
    QString QName = QStringLiteral("風量");
    QString DName, WName, HName;
};

Handover handoverOf(clsBukkenData &b, int32_t K, int32_t M, int32_t No, QChar marker, bool sizesNamedOnly)
{
    Handover h;
    h.Q = b.Fuuryou(K, M);
    if (!isStandard(No))
        return h;
    for (int32_t cell = 0; cell < 16; ++cell) {
        const QString label = b.NyuuryokuKoumoku(No, cell / 4, cell % 4, K, M);
        if (label.isEmpty() || label.contains(QChar(u'管')) || label.contains(QLatin1Char(';')) ||
            label.contains(QChar(u'θ')) || !label.contains(marker))
            continue;
        const QString symbol = modPublic::GetKigou(label);
        const QString name = modPublic::GetKoumokuMei(label);
        const int32_t v = vb::CLng(b.KyokubuTeikouNyuuryokuchi(K, M, cell / 4, cell % 4, No));
        if (symbol == QLatin1String("Q")) {
            h.Q = v;
            h.QName = name;
        } else if (symbol == QLatin1String("D")) {
            h.D = v;
            h.DName = name;
        } else if (symbol == QLatin1String("W")) {
            if (!sizesNamedOnly)
                h.W = v;
            h.WName = name;
        } else if (symbol == QLatin1String("H")) {
            if (!sizesNamedOnly)
                h.H = v;
            h.HName = name;
        }
    }
    return h;
}

} // namespace

QString Check_MaeMeisai(clsBukkenData &b, int32_t K, int32_t M, int32_t No)
{
    if (M <= 1)
        return QString();
    // The nearest row above on the air path: rows without a type (a row
    // that holds only section marks) pass nothing on.
    int32_t P = M - 1;
    while (P >= 1 && (!b.MeisaiUmu(K, P) || b.KyokubuTeikouBangou(K, P) == 0))
        --P;
    // Nothing above the row passes anything on.
    if (P < 1)
        return QString();

    const int32_t prevType = b.KyokubuTeikouBangou(K, P);
    const Handover prev = handoverOf(b, K, P, prevType, QLatin1Char('+'), IsBoxKyokubuTeikou(prevType));
    const Handover self = handoverOf(b, K, M, No, QLatin1Char('-'), false);

    QStringList names;
    auto differs = [](int32_t a, int32_t c) { return a != -1 && c != -1 && a != c; };
    if (differs(prev.Q, self.Q))
        names.append(self.QName);
    if (differs(prev.D, self.D))
        names.append(self.DName);
    if (differs(prev.W, self.W))
        names.append(self.WName);
    if (differs(prev.H, self.H))
        names.append(self.HName);
    if (names.isEmpty())
        return QString();
    return names.join(QStringLiteral("と、")) + QStringLiteral("が前方の明細から渡される値と違います。");
}

// ---- 5: round and rectangular ---------------------------------------------------------

QString Check_Katachi(clsBukkenData &b, int32_t K, int32_t M, int32_t No)
{
    if (!isStandard(No))
        return QString();
    const int32_t c = b.Katachi_In(No);
    // The part before: the row above, past the rows without a type that
    // stand between (they are no part of the air path).
    int32_t P = M - 1;
    while (P >= 1 && b.MeisaiUmu(K, P) && b.KyokubuTeikouBangou(K, P) == 0)
        --P;
    if (c == -1 || P < 1 || !b.MeisaiUmu(K, P))
        return QString();
    const int32_t prevType = b.KyokubuTeikouBangou(K, P);
    if (!isStandard(prevType))
        return QString();
    const int32_t p = b.Katachi_Out(prevType);
    if (p == -1 || p == c)
        return QString();
    auto shape = [](int32_t code) { return code == 0 ? QStringLiteral("矩形") : QStringLiteral("円形"); };
    return shape(c) + QStringLiteral("の部材と、直前にある") + shape(p) +
           QStringLiteral("の部材に接続しようとしています。");
}

// ---- 6: velocity -----------------------------------------------------------------------

QString Check_Fuusoku(clsBukkenData &b, int32_t K, int32_t M, int32_t No)
{
    if (!isStandard(No))
        return QString();
    const double v = b.Fuusoku(K, M);
    const QString format = QStringLiteral("##0.00");
    if (v == -1)
        return QStringLiteral("風速が無効値になっています。");
    const double limit = b.FuusokuKyoyouHani();
    if (v > limit) {
        return QStringLiteral("風速が許容範囲(") + vb::Format(limit, format) +
               QStringLiteral("m/s)を超えています。現在の風速： ") + vb::Format(v, format) +
               QStringLiteral("m/s");
    }
    if (overflows(v, format))
        return QStringLiteral("風速が桁あふれを起こしました。");
    return QString();
}

// ---- 7: results ------------------------------------------------------------------------

QString Check_Kekka(clsBukkenData &b, int32_t K, int32_t M, int32_t No)
{
    if (!isStandard(No))
        return QString();
    const double douatu = b.Douatu(K, M);
    if (douatu == -1)
        return QStringLiteral("動圧が無効値になっています。");
    if (overflows(inPressureUnit(b, douatu), QStringLiteral("###0.00")))
        return QStringLiteral("動圧が桁あふれを起こしました。");

    QString symbol;
    bool kensetusyou = false;
    if (!b.KeisuuTableName(No, symbol, kensetusyou).isEmpty() && b.TeikouKeisuu(K, M) == -1)
        return QStringLiteral("抵抗係数が無効値になっています。");

    const double taniTeikou = b.TaniTeikou(K, M);
    if (taniTeikou == -1)
        return QStringLiteral("単位抵抗が無効値になっています。");
    if (overflows(inPressureUnit(b, taniTeikou), QStringLiteral("##0.00")))
        return QStringLiteral("単位抵抗が桁あふれを起こしました。");

    const double teikou = b.Teikou(K, M);
    if (teikou >= 0 && overflows(inPressureUnit(b, teikou), QStringLiteral("###0.00")))
        return QStringLiteral("抵抗が桁あふれを起こしました。");
    return QString();
}

QString CheckMeisai(clsBukkenData &b, int32_t K, int32_t M)
{
    if (!b.MeisaiUmu(K, M))
        return QString();
    // A row without a type (one that holds only section marks, or a remark)
    // is no part of the air path: there is nothing to check in it, and it
    // passes nothing on to the rows below.
    const int32_t No = b.KyokubuTeikouBangou(K, M);
    if (No == 0)
        return QString();
    using Check = QString (*)(clsBukkenData &, int32_t, int32_t, int32_t);
    for (Check check : {Check_NyuuryokuChi, Check_Kankei, Check_Sunpou, Check_MaeMeisai, Check_Katachi,
                        Check_Fuusoku, Check_Kekka}) {
        const QString problem = check(b, K, M, No);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace DataCheck

// ---- the dialog's data check ------------------------------------------------------

namespace {

// Selects the whole of row M in the main grid (columns 1 to the last).
void selectGridRow(int32_t M)
{
    if (spread::Spread *grid = fitting::mainWindow().ssKeitouMeisai())
        grid->SetSelection(1, M, grid->MaxCols(), M);
}

} // namespace

void frmKyokubuTeikouSettei::setDataCheckMode(bool value)
{
    m_DataCheckMode = value;
    setWindowTitle(value ? QStringLiteral("データのチェック") : QStringLiteral("局部抵抗の設定"));
    cmdClose->setText(value ? QStringLiteral("次を検査") : QStringLiteral("閉じる"));
    cmdCancel->setText(value ? QStringLiteral("中止") : QStringLiteral("キャンセル"));
    // The fault label shows the problem of the row the walk stopped at.
    lblMessage->setVisible(value);
    if (!value) {
        lblMessage->clear();
        lblMessage->setToolTip(QString());
    }
}

void frmKyokubuTeikouSettei::showProblem(const QString &problem)
{
    // In lines that break where Japanese phrases end, never inside a word;
    // the label, and the dialog with it, grow by the lines it needs.
    const QFontMetrics metrics = lblMessage->fontMetrics();
    const QStringList lines = ui::wrapText(problem, metrics, lblMessage->width() - 2);
    lblMessage->setWordWrap(false);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessage->setText(lines.join(QLatin1Char('\n')));
    lblMessage->setToolTip(problem);
    const int needed = int(lines.size()) * metrics.lineSpacing() + 2;
    if (needed > lblMessage->height()) {
        const int grow = needed - lblMessage->height();
        lblMessage->resize(lblMessage->width(), needed);
        setFixedHeight(height() + grow);
    }
}

void frmKyokubuTeikouSettei::DataCheck()
{
    clsBukkenData &B = *gBukkenData;
    const int32_t K = m_KeitouNum;
    fitting::MainWindowLink &main = fitting::mainWindow();
    if (m_MeisaiNum > 300)
        return;
    for (; m_MeisaiNum <= 300; ++m_MeisaiNum) {
        const int32_t M = m_MeisaiNum;
        if (!B.MeisaiUmu(K, M))
            continue;
        if (ui::ProgressBar *bar = main.prgMain())
            bar->setValue(bar->Value() + 1);
        const QString problem = ::DataCheck::CheckMeisai(B, K, M);
        if (problem.isEmpty())
            continue;

        ++DataCheckMeisaiSuu;
        showProblem(problem);
        SetMeisai(K, M, B.KyokubuTeikouBangou(K, M), B.AisomeZuObjectSuu(K) == 0, QString());
        if (isVisible()) {
            // Continued by 次を検査: the dialog stays open on this row.
            lbl明細行No->setText(QStringLiteral("明細行 No.") + vb::Format(M, QStringLiteral("##0")));
            SetNyuuryokuFocus();
            selectGridRow(M);
            return;
        }
        selectGridRow(M);
        modHelp::SetHelpContextID(this, 18);
        exec();
        // 中止 leaves the row it stopped at selected: the row shown last,
        // which 次を検査 may have moved on from this one. After the last row
        // or the end of the walk inside the dialog there is nothing more to do.
        if (DataCheckMode() && !m_ReturnValue)
            selectGridRow(m_MeisaiNum);
        return;
    }
    // Every row passed: the mode ends (its captions stay until the next opening).
    m_DataCheckMode = false;
    if (spread::Spread *grid = main.ssKeitouMeisai())
        grid->setAction(spread::Action::DeselectBlock);
}

void frmKyokubuTeikouSettei::cmdClose_Click_DataCheck()
{
    clsBukkenData &B = *gBukkenData;
    const int32_t K = m_KeitouNum;
    fitting::MainWindowLink &main = fitting::mainWindow();
    if (isVisible()) {
        // The row as the user corrected it is committed like any other.
        const int32_t M = m_MeisaiNum;
        m_DataCheckMode = false;
        try {
            Kakutei();
            modKeisan::Keisan_TeikouKei(K);
        } catch (const VbError &e) {
            // The calculation failed on this row: said here, where the user
            // pressed 次を検査, and the dialog stays on the row.
            m_DataCheckMode = true;
            ui::MsgBox(e.description(), ui::vbCritical);
            return;
        }
        if (spread::Spread *grid = main.ssKeitouMeisai()) {
            grid->SetText(
                4, M,
                modPublic::FormatRightZeroBlank(double(B.KyokubuTeikouBangou(K, M)), QStringLiteral("##0")));
            grid->SetText(5, M, B.KyokubuTeikouMeisyou(K, M));
        }
        main.KeitouMeisai_SetLock(K, M);
        main.BubunKoushin(K, M);
        modKeisan::Keisan_TeikouKei(K);
        main.Hyouji_Meisai_TeikouKei();
        m_DataCheckMode = true;
        ++m_MeisaiNum;
        if (m_MeisaiNum > 300) {
            saveWindowPosition();
            m_ReturnValue = true;
            done(QDialog::Accepted);
        }
    }
    DataCheck();
    if (DataCheckMode())
        return;
    modKeisan::Keisan_TeikouKei(K);
    saveWindowPosition();
    m_ReturnValue = true;
    if (isVisible())
        done(QDialog::Accepted);
}
