// The drawing model's host with the services of the editing code installed
// over the renderer's label texts; the editor's display stays that of the
// base host, so the editor derives from this class and adds its own, and no
// service is lost whichever of the three hosts is installed.
#pragma once

#include "drawing/render/RenderCanvasHost.h"

namespace modEditObject {

class EditCanvasHost : public RenderCanvasHost
{
public:
    void ChangeMeisaiHaichi() override;
    void CenterDuctSunpou(int16_t ductIndex) override;
    int16_t DeleteObjectSunpou(int16_t kind, int16_t objectID) override;
    void ResetChamberMeisai(int16_t chamberIndex, int16_t oldCount, int16_t newCount) override;
    void SetObjectMeisaiSyurui(int16_t kind, int16_t index) override;
    void SetKukanMeisai(int16_t keitou) override;
};

} // namespace modEditObject
