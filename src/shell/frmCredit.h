// The splash window shown while the program starts: a borderless picture
// with the program title, above other windows, centred on the screen.
#pragma once

#include <QWidget>

class frmCredit : public QWidget
{
    Q_OBJECT
public:
    explicit frmCredit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
