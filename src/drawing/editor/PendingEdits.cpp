#include "drawing/editor/PendingEdits.h"

#include "platform/ui/MsgBox.h"

namespace pendingedit {

namespace {
void notYet()
{
    ui::MsgBox(QStringLiteral("この機能はまだ使用できません。"), ui::vbOKOnly | ui::vbInformation);
}
} // namespace

void HaichiKukanKigou(float, float, float, float) { notYet(); }
void HaichiSunpou(float, float, float, float, const modCanvas::VbArray<modCanvas::HitObject> &) { notYet(); }
void EditObject(int16_t, int16_t) { notYet(); }

} // namespace pendingedit
