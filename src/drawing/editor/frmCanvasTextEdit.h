// The one-line text editor of the isometric editor: a borderless box laid
// over the canvas where a free text is edited. Enter accepts the entry and
// Escape drops it; the caller reads ReturnValue and the box's text, trims
// and cuts it.
#pragma once

#include <QDialog>

class QLineEdit;

class frmCanvasTextEdit : public QDialog
{
    Q_OBJECT
public:
    explicit frmCanvasTextEdit(QWidget *parent = nullptr);

    QLineEdit *txtTextEdit = nullptr;
    // True when the editor was closed with Enter.
    bool ReturnValue = false;

    // Sizes the box and the window to the box's text area of `size` pixels.
    void setBoxSize(QSize size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
