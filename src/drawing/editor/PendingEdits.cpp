#include "drawing/editor/PendingEdits.h"

#include "platform/ui/MsgBox.h"

namespace pendingedit {

namespace {
void notYet()
{
    ui::MsgBox(QStringLiteral("この機能はまだ使用できません。"), ui::vbOKOnly | ui::vbInformation);
}
} // namespace

void HaichiSuikomiguchiChamber(float, float, float, float) { notYet(); }
void HaichiSyouonBox(float, float, float, float) { notYet(); }
void HaichiSyouonElbow(float, float, float, float) { notYet(); }
void HaichiKyokubuTeikou(int16_t, float, float, float, float) { notYet(); }
void HaichiFan(float, float, float, float) { notYet(); }
void HaichiDuct(float, float, float, float, std::vector<int16_t> &DuctChamberID)
{
    DuctChamberID.clear();
    notYet();
}
void HaichiChamber(int16_t, int16_t) { notYet(); }
void HaichiKuuchouki(int16_t, int16_t) { notYet(); }
void HaichiKukanKigou(float, float, float, float) { notYet(); }
void HaichiSunpou(float, float, float, float, const modCanvas::VbArray<modCanvas::HitObject> &) { notYet(); }
void EditObject(int16_t, int16_t) { notYet(); }

} // namespace pendingedit
