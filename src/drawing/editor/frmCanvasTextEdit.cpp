#include "drawing/editor/frmCanvasTextEdit.h"

#include "foundation/modHelp.h"
#include "platform/ui/TextEntry.h"

#include <QKeyEvent>
#include <QLineEdit>

frmCanvasTextEdit::frmCanvasTextEdit(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmCanvasTextEdit"));
    modHelp::SetHelpContextID(this, 32);
    if (parent)
        setWindowIcon(parent->windowIcon());
    txtTextEdit = new QLineEdit(this);
    txtTextEdit->setObjectName(QStringLiteral("txtTextEdit"));
    ui::attachTextEntry(txtTextEdit, 40);
    txtTextEdit->installEventFilter(this);
    setBoxSize(QSize(3855 / 15, 510 / 15));
}

void frmCanvasTextEdit::setBoxSize(QSize size)
{
    txtTextEdit->setGeometry(QRect(QPoint(0, 0), size));
    setFixedSize(size);
}

bool frmCanvasTextEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != txtTextEdit)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Typing goes on after the text, without the blanks around it.
        txtTextEdit->setText(txtTextEdit->text().trimmed());
        txtTextEdit->end(false);
    } else if (event->type() == QEvent::KeyPress) {
        // Both keys are taken here, so neither reaches the dialog's own
        // handling (a default button, a beep).
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ReturnValue = true;
            done(QDialog::Accepted);
            return true;
        case Qt::Key_Escape:
            done(QDialog::Rejected);
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
