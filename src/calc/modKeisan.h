// The resistance calculation of detail rows: velocity, dynamic pressure,
// friction factor, coefficients from the coefficient tables, resistances from
// the resistance tables, section subtotals and the system total.
//
// Every procedure takes the system number K and the row number M and reads
// and writes the open project through Project() (KeisanProject.h). Results
// are rounded by formatting them and reading the text back; a value that is
// not entered or cannot be computed is -1. Errors are not caught here: error
// 5 for a calculation symbol without a procedure, 62 for a lookup that finds
// no record, and the database layer's own errors reach the caller.
#pragma once

#include "calc/KeisanProject.h"
#include "calc/KeisuuCursor.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace dao {
class Database;
} // namespace dao

namespace modKeisan {

// π as the calculation writes it.
inline constexpr double Pi = 3.14159265358979;

// ---- the current coefficient or resistance table ------------------------------
// At most one table is open at a time: the one all lookups work on.
inline dao::Database *KeisuuDatabase = nullptr;
inline std::unique_ptr<KeisuuCursor> KeisuuHyou;

// Opens `name` of the project database as the current table, ordered by its
// index "MainKey" (closing a table still open).
void OpenKeisuuHyou(const QString &name);
// Closes the current table (nothing when none is open).
void CloseKeisuuHyou();

// ---- lookup on the current table ------------------------------------------------
// Key i is xi / yi. A divisor of 0 reads the first record's field; mode
// "Near" snaps each key to the nearer tabulated value (the upper one at the
// midpoint), "Following" to the next value at or above it; any other mode
// gives 0. Hyou_Key4 always uses Near.
double Hyou_Key1(double x1, double y1, const QString &field, const QString &mode);
double Hyou_Key2(double x1, double y1, double x2, double y2, const QString &field, const QString &mode);
double Hyou_Key3(double x1, double y1, double x2, double y2, double x3, double y3, const QString &field,
                 const QString &mode);
double Hyou_Key4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                 const QString &field);
double Hyou_Near(const QString &field, int n, double k1, double k2 = 0, double k3 = 0, double k4 = 0);
double Hyou_Following(const QString &field, int n, double k1, double k2 = 0, double k3 = 0, double k4 = 0);
// lower when the midpoint of lower and upper lies above x, else upper.
double Get_NearValue(double lower, double upper, double x);

// ---- row calculation --------------------------------------------------------------
// Writes Douatu, TeikouKeisuu, TaniTeikou and Teikou of row (K, M).
void Keisan_Meisai(int32_t K, int32_t M);
// The resistance of a fitting (L = -1) or of L m of straight duct, or -1.
double Get_Teikou(int32_t K, int32_t M, int32_t L);
// The dynamic pressure at velocity v, or -1 when v is -1.
double Get_Douatu(int32_t K, double v);
// The velocity of the row's air volume in a duct of diameter D m (not 0).
double Get_Fuusoku(int32_t K, int32_t M, double D);
// The friction factor of the row in a duct of diameter D m, unrounded.
double Get_MasatuKeisuu(int32_t K, int32_t M, double D);
// The equivalent diameter of an a × b section, in the unit of a and b.
double Get_SoutouCyokkei(double a, double b);
// The cross-section area (m2) used for velocities, sides in m.
double Get_DanmenSeki(double a, double b);

// ---- totals -------------------------------------------------------------------
// Section subtotals of every row of system K and the system total.
void Keisan_TeikouKei(int32_t K);

// ---- coefficient dispatcher -----------------------------------------------------
// ζ of row (K, M) rounded to 0.01, -1 for missing inputs, 0 without a table.
double Get_KyokubuTeikouKeisuu(int32_t K, int32_t M);
// The input item of type No whose label holds the symbol; -1, -1 when none.
void Get_NyuuryokuKoumokuIchi(int32_t No, const QString &Kigou, int32_t &r, int32_t &c);
// True when an angle of 0 counts as not entered for the type (its smallest
// tabulated angle is above 0).
bool ThetaZero_Hanigai(int32_t No);

// ---- resistance-table procedures (value, or -1 for missing inputs) ---------------
double Teikou_H2_38a(int32_t K, int32_t M, const QString &id);
double Teikou_Z3_49(int32_t K, int32_t M, const QString &id);
double Teikou_H2_43a_BL(int32_t K, int32_t M, const QString &id);
double Teikou_H2_45_BL(int32_t K, int32_t M, const QString &id);
double Teikou_Z2_47(int32_t K, int32_t M, const QString &id);
double Teikou_H2_41b_CL(int32_t K, int32_t M, const QString &id);
double Teikou_H2_41c_TL(int32_t K, int32_t M, const QString &id);

// ---- handbook coefficient procedures (ζ unrounded, or -1) --------------------------
double Keisuu_Binran_A6(int32_t K, int32_t M, const QString &table);
double Keisuu_Binran_A16(int32_t K, int32_t M);
double Keisuu_Binran_B5(int32_t K, int32_t M);
double Keisuu_Binran_C26(int32_t K, int32_t M);
double Keisuu_Binran_E1_1(int32_t K, int32_t M);
double Keisuu_Binran_E1_2(int32_t K, int32_t M);
double Keisuu_Binran_E2_1(int32_t K, int32_t M);
double Keisuu_Binran_E2_2(int32_t K, int32_t M);
double Keisuu_Binran_F11(int32_t K, int32_t M);
double Keisuu_Binran_F16(int32_t K, int32_t M);
double Keisuu_Binran_G6(int32_t K, int32_t M);
double Keisuu_Binran_H9(int32_t K, int32_t M);
double Keisuu_Binran_H10(int32_t K, int32_t M);
double Keisuu_Binran_H11(int32_t K, int32_t M);
double Keisuu_Binran_H13(int32_t K, int32_t M);

// ---- government-standard coefficient procedures (ζ unrounded, or -1) -------------
double Keisuu_Kensetusyou_A1(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A2(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A3(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A4(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A5(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A6(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A7(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A8(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A9(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A10(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A11(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A12(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A14_1(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A14_2(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A15(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A16(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A17(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A18(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A19(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A20(int32_t K, int32_t M);
double Keisuu_Kensetusyou_A21(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B1(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B2(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B3(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B4(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B5(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B7(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B8(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B10(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B11(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B12(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B13(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B14(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B15(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B16(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B17(int32_t K, int32_t M);
double Keisuu_Kensetusyou_B18(int32_t K, int32_t M);
double Keisuu_Kensetusyou_C1(int32_t K, int32_t M);
double Keisuu_Kensetusyou_C2(int32_t K, int32_t M);
double Keisuu_Kensetusyou_C3(int32_t K, int32_t M);
double Keisuu_Kensetusyou_C4(int32_t K, int32_t M);
double Keisuu_Kensetusyou_C5(int32_t K, int32_t M);
double Keisuu_Kensetusyou_C8(int32_t K, int32_t M);
double Keisuu_Kensetusyou_C9(int32_t K, int32_t M);
double Keisuu_Kensetusyou_C10(int32_t K, int32_t M);
double Keisuu_Kensetusyou_C14(int32_t K, int32_t M);
double Keisuu_Kensetusyou_C15(int32_t K, int32_t M);
double Keisuu_Kensetusyou_D1(int32_t K, int32_t M);

} // namespace modKeisan
