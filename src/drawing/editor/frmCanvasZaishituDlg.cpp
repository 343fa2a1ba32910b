#include "drawing/editor/frmCanvasZaishituDlg.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowFrame.h"

#include "drawing/model/modCanvas.h"
#include "foundation/modHelp.h"
#include "project/clsBukkenData.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmCanvasZaishituDlg::frmCanvasZaishituDlg(QWidget *parent)
    : QDialog(parent)
{
    ui::setFixedDialogFrame(this);
    setObjectName(QStringLiteral("frmCanvasZaishituDlg"));
    modHelp::SetHelpContextID(this, 29);
    setWindowTitle(QStringLiteral("材質の変更"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("対象:"), this), 0, 0);
    lblObjectSyurui = new QLabel(this);
    lblObjectSyurui->setObjectName(QStringLiteral("lblObjectSyurui"));
    layout->addWidget(lblObjectSyurui, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("材質:"), this), 1, 0);
    cmbZaishiitu = new QComboBox(this);
    cmbZaishiitu->setObjectName(QStringLiteral("cmbZaishiitu"));
    layout->addWidget(cmbZaishiitu, 1, 1);
    cmbZaishiitu->installEventFilter(this);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(cmdClose, 2, 1, Qt::AlignRight);
    connect(cmdClose, &QPushButton::clicked, this, ui::guarded([this] { cmdClose_Click(); }));
    resize(2835 / 15, 1575 / 15);
}

void frmCanvasZaishituDlg::SetZaishituList()
{
    clsBukkenData &b = modCanvas::Host().Bukken();
    cmbZaishiitu->clear();
    const int32_t count = b.DakutoZaishituSuu();
    for (int32_t n = 1; n <= count; ++n)
        cmbZaishiitu->addItem(b.ZaishituSyouryakumei(n));
    const int32_t current = b.DakutoZaishituBangou(KeitouNum, MeisaiNum);
    cmbZaishiitu->setCurrentIndex(current >= 1 && current <= count ? int(current - 1) : -1);
    m_orgZaishituIndex = int16_t(cmbZaishiitu->currentIndex());
}

void frmCanvasZaishituDlg::apply()
{
    if (m_applied)
        return;
    m_applied = true;
    const int position = cmbZaishiitu->currentIndex();
    if (position != m_orgZaishituIndex && position >= 0) {
        clsBukkenData &b = modCanvas::Host().Bukken();
        b.setDakutoZaishituBangou(KeitouNum, MeisaiNum, position + 1);
        b.setDakutoZaishituMeisyou(KeitouNum, MeisaiNum, b.ZaishituMeisyou(position + 1));
    }
}

void frmCanvasZaishituDlg::cmdClose_Click()
{
    apply();
    accept();
}

void frmCanvasZaishituDlg::closeEvent(QCloseEvent *event)
{
    ui::guardedClose(event, [&] {
        // Closed by the close box: the choice in the list counts as well.
        apply();
        QDialog::closeEvent(event);
    });
}

bool frmCanvasZaishituDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the list goes on to the button, as Tab does, instead of
    // closing the dialog at once.
    if (watched == cmbZaishiitu && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCanvasZaishituDlg::reject()
{
    ui::guarded([&] {
        apply();
        QDialog::reject();
    })();
}
