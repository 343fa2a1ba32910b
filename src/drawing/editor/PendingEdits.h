// Editing operations that the tools call and that the editing code does not
// offer yet. Each tells the user that the function is not available yet and
// changes nothing; each is replaced by the editing code's routine of the
// same name as soon as that exists.
#pragma once

#include "drawing/model/modCanvas.h"

#include <cstdint>

namespace pendingedit {

void HaichiKukanKigou(float X1, float Y1, float X2, float Y2);
void HaichiSunpou(float X1, float Y1, float X2, float Y2, const modCanvas::VbArray<modCanvas::HitObject> &Hits);
// The property dialog of an object (kinds 1..5, 8..10, 15).
void EditObject(int16_t kind, int16_t ObjectID);

} // namespace pendingedit
