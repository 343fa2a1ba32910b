// The fitting dialog used as a user uses it: a value typed into every input
// box it shows, then its 閉じる button clicked.
#pragma once

#include "fitting/frmKyokubuTeikouSettei.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace fittingtest {

inline void TypeIntoEveryInputAndClose(frmKyokubuTeikouSettei &dialog, const QString &text)
{
    for (QLineEdit *box : dialog.txtNyuuryokuchi)
        if (box->isVisible()) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, text);
        }
    // The last box is left by the focus moving away, as a click does.
    dialog.cmdCancel->setFocus();
    QTest::mouseClick(dialog.cmdClose, Qt::LeftButton);
}

} // namespace fittingtest
