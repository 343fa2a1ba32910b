// The main window as the fitting dialog's and the recalculation's view of
// it: a link object that forwards each call to the window's procedure of the
// same name. The window installs it when it connects its grid and removes it
// when it is destroyed.
#include "shell/frmMain.h"

#include "drawing/editor/frmCanvasMain.h"
#include "fitting/MainWindowLink.h"
#include "foundation/modPublic.h"
#include "platform/spread/Spread.h"

#include <QComboBox>

#include <memory>

namespace {

class frmMainLink final : public fitting::MainWindowLink
{
public:
    explicit frmMainLink(frmMain *form) : m_form(form) {}

    void BubunKoushin(int32_t K, int32_t M) override { m_form->BubunKoushin(K, M); }
    void KeitouMeisai_SetLock(int32_t K, int32_t M) override { m_form->KeitouMeisai_SetLock(K, M); }
    void Hyouji_Kukan(int32_t M) override { m_form->Hyouji_Kukan(M); }
    void Kukan_Hikitugi(int32_t K, int32_t M) override { m_form->Kukan_Hikitugi(K, M); }
    void Hyouji_Meisai_TeikouKei() override { m_form->Hyouji_Meisai_TeikouKei(); }
    void ZentaiKoushin() override { m_form->ZentaiKoushin(); }
    int32_t 新規明細に対する種類番号選定処理(int32_t K, int32_t M) override
    {
        return m_form->新規明細に対する種類番号選定処理(K, M);
    }

    void Hyouji_TaniMidasi(bool FromMaster) override { m_form->Hyouji_TaniMidasi(FromMaster); }
    void Hyouji_KeitouJouken(int32_t K) override { m_form->Hyouji_KeitouJouken(K); }

    bool Visible() override { return m_form->isVisible(); }
    QWidget *Form() override { return m_form; }
    ui::StatusBar *stsbarMain() override { return m_form->stsbarMain; }
    ui::ProgressBar *prgMain() override { return m_form->prgMain; }
    spread::Spread *ssKeitouMeisai() override { return m_form->ssKeitouMeisai; }
    clsEditSpread *clsesKeitouMeisai() override { return m_form->clsesKeitouMeisai; }
    int32_t cmbKeitouListIndex() override { return m_form->cmbKeitou->currentIndex(); }
    QString cmbKeitouText() override { return m_form->cmbKeitou->currentText(); }
    void ShowKikiEdit(QWidget *owner, int32_t SaibyougaKeitouBangou) override
    {
        frmMain::ShowKikiEdit(owner, SaibyougaKeitouBangou);
    }

    bool CanvasMainOpenFlg() override { return modPublic::CanvasMainOpenFlg; }
    QWidget *CanvasForm() override { return frmCanvasMain::instance(); }
    ui::StatusBar *StBarMain() override
    {
        return frmCanvasMain::loaded() ? frmCanvasMain::instance()->StBarMain : nullptr;
    }
    ui::ProgressBar *prgCanvasMain() override
    {
        return frmCanvasMain::loaded() ? frmCanvasMain::instance()->prgCanvasMain : nullptr;
    }

private:
    frmMain *m_form;
};

} // namespace

void frmMain::installFittingLink()
{
    // Each window owns its link. A window that ends after the next one was
    // made (a deferred delete) removes its link only while it is still the
    // installed one, and never the next window's.
    auto own = std::make_shared<frmMainLink>(this);
    fitting::setMainWindowLink(own.get());
    connect(this, &QObject::destroyed, [own] {
        fitting::MainWindowLink *current = fitting::setMainWindowLink(nullptr);
        if (current != own.get())
            fitting::setMainWindowLink(current);
    });
}
