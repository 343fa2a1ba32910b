// The message box over QMessageBox. The buttons are QMessageBox's standard
// buttons with Japanese captions, so their order follows the desktop's
// convention; default, Escape and result are set here from the constants.
// The text is broken into lines here, at the ends of Japanese phrases, and
// the box grows to its longest line: QMessageBox's own wrapping would break
// Japanese text between any two characters, inside words.
#include "platform/ui/MsgBox.h"

#include "platform/ui/AnswerScript.h"
#include "platform/ui/TextWrap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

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
    void showEvent(QShowEvent *event) override
    {
        // QMessageBox sizes itself here and turns word wrap on for a long
        // text; the lines are already broken, so the label shows them as
        // they are and the box takes the size they need.
        QMessageBox::showEvent(event);
        if (auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            label->setWordWrap(false);
            label->setMinimumWidth(label->sizeHint().width());
        }
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        layout()->activate();
        setFixedSize(layout()->totalMinimumSize().expandedTo(layout()->totalSizeHint()));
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
    // Lines up to five eighths of the screen wide, as the system's own
    // message boxes allow.
    const QScreen *screen = box.screen();
    const int lineWidth = std::max(240, (screen ? screen->availableGeometry().width() : 1024) * 5 / 8 - 80);
    box.setText(wrapText(prompt, box.fontMetrics(), lineWidth).join(QLatin1Char('\n')));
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
