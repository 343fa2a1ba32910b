// The stored values of a detail row, read back by name, for the tests that
// commit a row and compare what reached the project with a table of cases.
#pragma once

#include "project/clsBukkenData.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstdint>

namespace testsupport {

// A value of row M of system K after a commit: numbers as double, texts as
// QString. Names: row (row present), type, name, Q (air volume), V (velocity),
// D (diameter), W (width), L (length), R (resistance), keisuu, edited (the
// coefficient was typed), bikou, start, end (section letters), material,
// kuuchouki (the system's air-handling-unit resistance), kiki201 (the
// resistance of machine 201), itemN (input N of the fitting: group N / 4,
// item N % 4). An unknown name fails the test.
inline QVariant storedRowValue(clsBukkenData &b, int32_t K, int32_t M, const QString &what)
{
    if (what == QStringLiteral("row"))
        return double(b.MeisaiUmu(K, M));
    if (what == QStringLiteral("type"))
        return double(b.KyokubuTeikouBangou(K, M));
    if (what == QStringLiteral("name"))
        return b.KyokubuTeikouMeisyou(K, M);
    if (what == QStringLiteral("Q"))
        return double(b.Fuuryou(K, M));
    if (what == QStringLiteral("V"))
        return double(b.Fuusoku(K, M));
    if (what == QStringLiteral("D"))
        return double(b.DakutoSunpou_Cyokkei(K, M));
    if (what == QStringLiteral("W"))
        return double(b.DakutoSunpou_Haba(K, M));
    if (what == QStringLiteral("L"))
        return double(b.Kancyou(K, M));
    if (what == QStringLiteral("R"))
        return double(b.Teikou(K, M));
    if (what == QStringLiteral("keisuu"))
        return double(b.TeikouKeisuu(K, M));
    if (what == QStringLiteral("edited"))
        return double(b.TeikouKeisuuEditFlag(K, M));
    if (what == QStringLiteral("bikou"))
        return b.Bikou(K, M);
    if (what == QStringLiteral("start"))
        return b.KukanStart(K, M);
    if (what == QStringLiteral("end"))
        return b.KukanEnd(K, M);
    if (what == QStringLiteral("material"))
        return double(b.DakutoZaishituBangou(K, M));
    if (what == QStringLiteral("kuuchouki"))
        return double(b.KuuchoukiTeikou(K));
    if (what == QStringLiteral("kiki201"))
        return double(b.KikiTeikou(201));
    if (what.startsWith(QStringLiteral("item"))) {
        const int n = what.mid(4).toInt();
        return double(b.KyokubuTeikouNyuuryokuchi(K, M, n / 4, n % 4));
    }
    ADD_FAILURE() << "unknown value " << what.toStdString();
    return {};
}

// The same value as a text: a number with up to six significant digits
// ("1200", "19.62"), a text as stored.
inline QString storedRowText(clsBukkenData &b, int32_t K, int32_t M, const QString &what)
{
    const QVariant value = storedRowValue(b, K, M, what);
    return value.typeId() == QMetaType::Double ? QString::number(value.toDouble()) : value.toString();
}

} // namespace testsupport
