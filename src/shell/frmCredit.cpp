#include "shell/frmCredit.h"

#include "shell/modMain.h"
#include "grid/modUtilityForm.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

frmCredit::frmCredit(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmCredit"));
    setFixedSize(6600 / 15, 3450 / 15);
    modUtilityForm::SetBusyPointer(true);
    modUtilityForm::CenterForm(this, nullptr, true);
    qApp->installEventFilter(this);
}

frmCredit::~frmCredit()
{
    qApp->removeEventFilter(this);
}

bool frmCredit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && qobject_cast<const QDialog *>(widget))
            hide();
    }
    return false;
}

void frmCredit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    gradient.setColorAt(1, QColor(0x9D, 0xC3, 0xE6));
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(36);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(rect().adjusted(0, 0, 0, -height() / 3), Qt::AlignCenter, modMain::AppTitle());
    QFont line = font();
    line.setPointSize(11);
    painter.setFont(line);
    painter.drawText(rect().adjusted(0, height() / 2, 0, 0), Qt::AlignCenter,
                     QStringLiteral("ダクト抵抗計算"));
    painter.setPen(QColor(0x1F, 0x4E, 0x79));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
