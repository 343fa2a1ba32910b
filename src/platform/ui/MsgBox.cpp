// The message box over QMessageBox. The buttons are QMessageBox's standard
// buttons with Japanese captions, so their order follows the desktop's
// convention; default, Escape and result are set here from the constants.
#include "platform/ui/MsgBox.h"

#include "platform/ui/AnswerScript.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

QMessageBox::StandardButton standardButton(int32_t result)
{
    switch (result) {
    case vbOK:
        return QMessageBox::Ok;
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon boxIcon(int32_t buttons)
{
    switch (buttons & MsgBoxIconMask) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The prompts break lines with CR LF; a label wants LF alone.
QString displayText(QString prompt)
{
    prompt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    prompt.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return prompt;
}

// A box that Escape and the title bar cannot close when its set has neither a
// Cancel nor an OK-only button.
class Box : public QMessageBox
{
public:
    explicit Box(bool escapeAllowed, QWidget *parent) : QMessageBox(parent), m_escapeAllowed(escapeAllowed) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_escapeAllowed && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (!m_escapeAllowed) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool m_escapeAllowed;
};

int32_t showReal(const QString &prompt, int32_t buttons, const QString &title)
{
    const QList<int32_t> results = msgBoxResults(buttons);
    const int32_t escapeResult = msgBoxEscapeResult(buttons);

    Box box(escapeResult != 0, QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(prompt));
    box.setIcon(boxIcon(buttons));
    if (escapeResult == 0)
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    if (buttons & vbSystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

    QList<QPair<QAbstractButton *, int32_t>> shownButtons;
    for (int32_t result : results) {
        QPushButton *button = box.addButton(standardButton(result));
        button->setText(msgBoxButtonText(result));
        shownButtons.append({button, result});
        if (result == msgBoxDefaultResult(buttons))
            box.setDefaultButton(button);
        if (result == escapeResult)
            box.setEscapeButton(button);
    }

    box.exec();
    for (const auto &[button, result] : shownButtons) {
        if (box.clickedButton() == button)
            return result;
    }
    return escapeResult != 0 ? escapeResult : msgBoxDefaultResult(buttons);
}

} // namespace

QString msgBoxButtonText(int32_t result)
{
    switch (result) {
    case vbOK:
        return QStringLiteral("OK");
    case vbCancel:
        return QStringLiteral("キャンセル");
    case vbAbort:
        return QStringLiteral("中止(&A)");
    case vbRetry:
        return QStringLiteral("再試行(&R)");
    case vbIgnore:
        return QStringLiteral("無視(&I)");
    case vbYes:
        return QStringLiteral("はい(&Y)");
    case vbNo:
        return QStringLiteral("いいえ(&N)");
    }
    return QString();
}

QString msgBoxTitle(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

namespace {

int32_t present(const QString &prompt, int32_t buttons, const QString &title)
{
    Shown shown;
    shown.kind = DialogKind::MsgBox;
    shown.prompt = prompt;
    shown.title = msgBoxTitle(title);
    shown.buttons = buttons;

    bool real = false;
    const std::optional<Answer> answer = script::detail::take(shown, real);
    if (real)
        return showReal(prompt, buttons, shown.title);
    if (!answer)
        return msgBoxDefaultResult(buttons);
    if (!msgBoxResults(buttons).contains(answer->result)) {
        script::reportFailure(QStringLiteral("answer %1 is not a button of message box \"%2\"")
                                  .arg(answer->result)
                                  .arg(prompt));
        return msgBoxDefaultResult(buttons);
    }
    return answer->result;
}

} // namespace

void installMsgBox()
{
    setMsgBoxPresenter(&present);
}

} // namespace ui
