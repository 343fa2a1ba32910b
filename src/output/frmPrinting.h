// The small progress window of an output run, "印刷中": the phase, the step,
// and a cancel button that the run polls before each print item.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class frmPrinting : public QDialog
{
    Q_OBJECT

public:
    explicit frmPrinting(QWidget *owner = nullptr);

    QLabel *lblPrintTitle = nullptr;
    QLabel *lblPrintPage = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Sets the label and repaints it at once.
    void SetPrintTitle(const QString &text);
    void SetPrintPage(const QString &text);
    // Set by キャンセル or Esc; stays set for the rest of the run.
    bool CancelFlg() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    bool m_firstActivation = true;
    bool m_cancel = false;
};
