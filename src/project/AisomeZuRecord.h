// One stored drawing record as it crosses between the project data and the
// drawing model: an object, a route entry or a drawing setting of a system.
#pragma once

#include <QString>

#include <cstdint>

struct AisomeZuRecord
{
    // object kind 1..15, route entry 100, drawing setting 0
    int16_t 種類 = 0;
    // number of the object within its kind
    int16_t ObjectID = 0;
    // linked detail-row number (0 none)
    int16_t 明細番号 = 0;
    // the object's attributes at fixed byte columns
    QString Data;

    bool operator==(const AisomeZuRecord &) const = default;
};
