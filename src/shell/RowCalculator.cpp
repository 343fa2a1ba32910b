#include "shell/RowCalculator.h"

#include "fitting/frmKyokubuTeikouSettei.h"

#include <QString>

namespace RowCalculator {

void HiddenDialog::Load(int32_t K, int32_t M, int32_t No, bool allCategories)
{
    frmKyokubuTeikouSettei::instance().SetMeisai(K, M, No, allCategories, QString());
}

void HiddenDialog::Commit()
{
    frmKyokubuTeikouSettei::instance().Kakutei();
}

void Kakutei(int32_t K, int32_t M, int32_t No, bool ZenBunruiFlg)
{
    HiddenDialog dialog;
    dialog.Load(K, M, No, ZenBunruiFlg);
    dialog.Commit();
}

} // namespace RowCalculator
