#include "drawing/edit/EditCanvasHost.h"

#include "calc/modKeisan.h"
#include "drawing/edit/modEditObject.h"
#include "drawing/model/modCanvas.h"

namespace modEditObject {

void EditCanvasHost::ChangeMeisaiHaichi()
{
    modEditObject::ChangeMeisaiHaichi();
}

void EditCanvasHost::CenterDuctSunpou(int16_t ductIndex)
{
    modEditObject::CenterDuctSunpou(ductIndex);
}

int16_t EditCanvasHost::DeleteObjectSunpou(int16_t kind, int16_t objectID)
{
    return modEditObject::DeleteObjectSunpou(kind, objectID);
}

void EditCanvasHost::ResetChamberMeisai(int16_t chamberIndex, int16_t oldCount, int16_t newCount)
{
    modEditObject::ResetChamberMeisai(chamberIndex, oldCount, newCount);
}

void EditCanvasHost::SetObjectMeisaiSyurui(int16_t kind, int16_t index)
{
    modEditObject::SetObjectMeisaiSyurui(kind, index);
}

void EditCanvasHost::SetKukanMeisai(int16_t keitou)
{
    modEditObject::SetKukanMeisai(keitou);
    // The pairs just written decide the runs of the section subtotals, which
    // were last summed under the pairs before them (a system calculated
    // before its first save was still one section).
    if (!modCanvas::Keiro.empty() && !modCanvas::gKukanKigou.empty())
        modKeisan::Keisan_TeikouKei(keitou);
}

} // namespace modEditObject
