#include "output/frmPrinting.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmPrinting::frmPrinting(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPrinting"));
    setWindowTitle(QStringLiteral("印刷中"));
    // No close box: the run ends the window; キャンセル asks it to stop.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    lblPrintTitle = new QLabel(this);
    lblPrintPage = new QLabel(this);
    for (QLabel *label : {lblPrintTitle, lblPrintPage}) {
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(260);
        layout->addWidget(label);
    }
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrinting::reject);
    setFixedSize(sizeHint());
}

void frmPrinting::SetPrintTitle(const QString &text)
{
    lblPrintTitle->setText(text);
    lblPrintTitle->repaint();
}

void frmPrinting::SetPrintPage(const QString &text)
{
    lblPrintPage->setText(text);
    lblPrintPage->repaint();
}

void frmPrinting::showEvent(QShowEvent *event)
{
    if (m_firstActivation) {
        m_firstActivation = false;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    m_cancel = false;
    QDialog::showEvent(event);
}

void frmPrinting::reject()
{
    m_cancel = true;
    hide();
}
