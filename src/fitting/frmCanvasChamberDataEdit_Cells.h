// Where the chamber and box dialog keeps its values in the object's three
// detail rows.
//
// A chamber or box owns three rows R1, R2, R3. The calculation method decides
// which fitting types the rows carry (one box type, or two or three chamber
// rows), and so in which input items (b, l) of which row each of the dialog's
// values lives. This class answers those questions without touching a row or
// a widget, so that loading and committing the dialog read and write the same
// places.
#pragma once

#include <QVector>

#include <array>
#include <cstdint>

// The dialog's cells that hold a value, by cell number.
namespace ChamberCell {
inline constexpr int16_t Q1 = 0;
inline constexpr int16_t W1 = 1;
inline constexpr int16_t H1 = 2;
inline constexpr int16_t Q2 = 4; // with two outlets: Q1 - Q3, computed
inline constexpr int16_t W2 = 5;
inline constexpr int16_t H2 = 6;
inline constexpr int16_t L = 7;
inline constexpr int16_t Q3 = 8;
inline constexpr int16_t W3 = 9;
inline constexpr int16_t H3 = 10;
inline constexpr int16_t Lining = 12; // list: なし, 25mm, 50mm
inline constexpr int16_t Method = 13; // list: BOX, ２行, ３行
// The cells with a number, in cell order.
inline constexpr std::array<int16_t, 10> Values{Q1, W1, H1, Q2, W2, H2, L, Q3, W3, H3};
} // namespace ChamberCell

// One input item of one of the object's rows: Row 1..3 stands for R1..R3.
struct ChamberPlace
{
    int16_t Row = 0;
    int32_t b = 0;
    int32_t l = 0;

    bool operator==(const ChamberPlace &) const = default;
};

class ChamberCellMap
{
public:
    // method: BoxCalcProcessID 0 (one box row), 1 (two rows), 2 (three rows);
    // liningID: InnerChamberThicknessID 0 none, 1 25 mm, 2 50 mm.
    ChamberCellMap(int16_t method, bool twoOutlets, int16_t liningID);

    int16_t Method() const { return m_method; }
    bool TwoOutlets() const { return m_two; }
    // The lining thickness in mm.
    int32_t Thickness() const { return 25 * m_lining; }

    // The fitting types of R1, R2 and R3 (0 for a row the method leaves
    // without a type).
    std::array<int32_t, 3> Syurui() const;
    // Whether the dialog shows the cell (Q2 and Q3 only with two outlets;
    // cells 3, 11, 14 and 15 never).
    bool Shown(int16_t cell) const;
    // The input items that hold the cell's value, the one it is read from
    // first; empty when the method does not keep it. Q2 is only written.
    QVector<ChamberPlace> Places(int16_t cell) const;
    bool WriteOnly(int16_t cell) const { return cell == ChamberCell::Q2; }
    // The symbol that gives the cell its number format ("Q" or "W" or "L").
    static QString FormatKigou(int16_t cell);
    // The symbol that gives the cell its input range (Q3 takes the width's).
    static QString RangeKigou(int16_t cell);

    // The value to store for an entered one: in the row methods the body's
    // width, height and length are inner sizes (less twice the lining) and
    // no size is stored below 0; air volumes are stored as entered.
    double ToStored(int16_t cell, double entered) const;
    // The value to show for a stored one: the body's sizes of the row methods
    // with the lining added back (when above 0), at most 999999.
    double ToShown(int16_t cell, double stored) const;
    // Whether the entered value lets the dialog close: above 0, and for the
    // body's sizes of the row methods above twice the lining.
    bool Sufficient(int16_t cell, double entered) const;

private:
    bool isInner(int16_t cell) const;

    int16_t m_method;
    bool m_two;
    int16_t m_lining;
};
