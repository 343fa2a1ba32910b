// The places of the chamber and box dialog's values in the three rows.
#include "fitting/frmCanvasChamberDataEdit_Cells.h"

#include <QString>

#include <algorithm>

// Out-of-range IDs are pulled to the nearest end instead of being refused, so the tests below may
// rely on 0, 1 or 2: a method of 5 acts as 2, a lining of -1 as none.
ChamberCellMap::ChamberCellMap(int16_t method, bool twoOutlets, int16_t liningID)
    : m_method(std::clamp<int16_t>(method, 0, 2)), m_two(twoOutlets),
      m_lining(std::clamp<int16_t>(liningID, 0, 2))
{
}

std::array<int32_t, 3> ChamberCellMap::Syurui() const
{
    switch (m_method) {
    // Only the presence of a lining counts here, not its thickness: two outlets with 25 mm or 50
    // mm both give 60 + 1 + 2 = 63.
    case 0:
        // Box types: 60 one outlet, 61 two, 62 one lined, 63 two lined.
        return {60 + (m_two ? 1 : 0) + (m_lining > 0 ? 2 : 0), 0, 0};
    case 1:
        // Chamber inlet (sudden enlargement) and outlet (sudden contraction).
        return {9, 11, 0};
    default:
        // Inlet, the branch (two outlets) or bend (one) inside, outlet.
        return {9, m_two ? 20 : 4, 11};
    }
}

bool ChamberCellMap::Shown(int16_t cell) const
{
    using namespace ChamberCell;
    if (cell == Q2 || cell == Q3)
        return m_two;
    // The excluded numbers are the gaps in ChamberCell; the lists Lining (12) and Method (13)
    // pass.
    return cell != 3 && cell != 11 && cell != 14 && cell != 15 && cell >= 0 && cell < 16;
}

QVector<ChamberPlace> ChamberCellMap::Places(int16_t cell) const
{
    using namespace ChamberCell;
    if (m_method == 0 && !m_two) {
        switch (cell) {
        case Q1:
            return {{1, 0, 0}};
        case W1:
            return {{1, 0, 1}};
        case H1:
            return {{1, 0, 2}};
        case W2:
            return {{2, 1, 1}};
        case H2:
            return {{1, 2, 3}};
        case L:
            return {{1, 2, 2}};
        case W3:
            return {{2, 2, 1}};
        case H3:
            return {{2, 2, 2}};
        default:
            return {};
        }
    }
    // With two outlets Q2 and W2 share b = 1 of the first row in reverse order: the width has l =
    // 0 and the air volume l = 1.
    if (m_method == 0) {
        switch (cell) {
        case Q1:
            return {{1, 0, 0}};
        case W1:
            return {{1, 0, 1}};
        case H1:
            return {{1, 0, 2}};
        case Q2:
            return {{1, 1, 1}};
        case W2:
            return {{1, 1, 0}};
        case H2:
            return {{2, 1, 2}};
        case L:
            return {{2, 1, 3}};
        case Q3:
            return {{1, 2, 3}};
        case W3:
            return {{2, 2, 1}};
        case H3:
            return {{2, 2, 2}};
        default:
            return {};
        }
    }

    // The row methods: RL is the last row (the chamber outlet), R2 in the
    // three-row method the fitting inside the chamber.
    const int16_t RL = m_method == 1 ? 2 : 3;
    const bool three = m_method == 2;
    // A value may have several places, which must all be written alike. W2 with three rows and one
    // outlet ends as {1,2,1}, {3,0,1}, {2,1,1}, {2,2,1}: one width kept four times.
    QVector<ChamberPlace> places;
    switch (cell) {
    case Q1:
        places = {{1, 2, 0}};
        // With one outlet the outlet row carries Q1 itself; with two, the same item {RL, 3, 0}
        // belongs to Q3, so the two cells never claim it together.
        if (!m_two)
            places.append({RL, 3, 0});
        if (three)
            places.append({2, 1, 0});
        break;
    case W1:
        places = {{1, 1, 1}};
        if (m_two)
            places.append({2, 1, 1});
        break;
    case H1:
        places = {{1, 1, 2}};
        if (m_two)
            places.append({2, 1, 2});
        break;
    case Q2:
        // Without a branch row there is no item for Q2, and the list stays empty.
        if (three && m_two)
            places = {{2, 2, 0}};
        break;
    case W2:
        places = {{1, 2, 1}, {RL, 0, 1}};
        if (three && !m_two)
            places.append({{2, 1, 1}, {2, 2, 1}});
        break;
    case H2:
        places = {{RL, 0, 2}};
        if (three && !m_two)
            places.append({2, 2, 2});
        break;
    case L:
        places = {{1, 2, 2}};
        if (three && !m_two)
            places.append({2, 1, 2});
        break;
    case Q3:
        if (m_two) {
            places = {{RL, 3, 0}};
            if (three)
                places.append({2, 3, 0});
        }
        break;
    case W3:
        places = {{RL, 3, 1}};
        if (three && m_two)
            places.append({2, 3, 1});
        break;
    case H3:
        places = {{RL, 3, 2}};
        if (three && m_two)
            places.append({2, 3, 2});
        break;
    default:
        break;
    }
    return places;
}

QString ChamberCellMap::FormatKigou(int16_t cell)
{
    using namespace ChamberCell;
    if (cell == Q1 || cell == Q2 || cell == Q3)
        return QStringLiteral("Q");
    if (cell == L)
        return QStringLiteral("L");
    return QStringLiteral("W");
}

QString ChamberCellMap::RangeKigou(int16_t cell)
{
    using namespace ChamberCell;
    if (cell == Q1 || cell == Q2)
        return QStringLiteral("Q");
    if (cell == L)
        return QStringLiteral("L");
    return QStringLiteral("W");
}

bool ChamberCellMap::isInner(int16_t cell) const
{
    using namespace ChamberCell;
    return m_method != 0 && (cell == W2 || cell == H2 || cell == L);
}

double ChamberCellMap::ToStored(int16_t cell, double entered) const
{
    using namespace ChamberCell;
    // Air volumes and all box values leave here unchanged, without the floor at 0 applied below.
    if (m_method == 0 || cell == Q1 || cell == Q2 || cell == Q3)
        return entered;
    // A width of 500 with the 25 mm lining is stored as 450; 40 would give -10 and is stored as 0.
    if (isInner(cell))
        entered -= 2 * Thickness();
    return std::max(entered, 0.0);
}

double ChamberCellMap::ToShown(int16_t cell, double stored) const
{
    if (m_method == 0)
        return stored;
    // A stored 0 stays 0, so that an empty size does not appear as the bare lining: with 25 mm,
    // 450 shows as 500 but 0 does not show as 50.
    if (isInner(cell) && stored > 0)
        stored += 2 * Thickness();
    return std::min(stored, 999999.0);
}

bool ChamberCellMap::Sufficient(int16_t cell, double entered) const
{
    // The limit itself fails: with 25 mm, 50 leaves 0 and is refused, while 51 leaves 1 and
    // passes.
    return (isInner(cell) ? entered - 2 * Thickness() : entered) > 0;
}
