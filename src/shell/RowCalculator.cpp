#include "shell/RowCalculator.h"

#include "fitting/frmKyokubuTeikouSettei.h"

#include <QString>

namespace RowCalculator {

void Kakutei(int32_t K, int32_t M, int32_t No, bool ZenBunruiFlg)
{
    frmKyokubuTeikouSettei &dialog = frmKyokubuTeikouSettei::instance();
    dialog.SetMeisai(K, M, No, ZenBunruiFlg, QString());
    dialog.Kakutei();
}

} // namespace RowCalculator
