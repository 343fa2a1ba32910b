// The fixed-column text of a stored drawing record: a line of blanks as wide
// as the project's Data column, values written at 1-based byte columns, and
// the values read back from it.
#pragma once

#include "drawing/model/modCanvas.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <vector>

#include <cstdint>

namespace modCanvas::record {

class DataLine
{
public:
    explicit DataLine(int32_t size);
    // Writes bytes from the column on, cut at the end of the line.
    void put(int column, const QByteArray &bytes);
    // A whole number zero-filled to the width ("00000"); a negative one as
    // its sign and width - 1 digits.
    void putInt(int column, int width, int32_t value);
    void putFlag(int column, bool value);
    // A coordinate under "00000.0000" (a negative one is one byte wider).
    void putCoord(int column, float value);
    // A text without its trailing blanks, as its code page 932 bytes.
    void putText(int column, const QString &text);
    // The line without its trailing blanks.
    QString data() const;

private:
    QByteArray m_line;
};

class DataReader
{
public:
    explicit DataReader(const QString &data);
    // The leading number of the column's bytes, 0 when there is none or the
    // column lies beyond the end. Whole numbers round halves to even;
    // a number outside the 16-bit range raises error 6.
    int16_t getInt(int column, int width) const;
    float getCoord(int column) const;
    bool getFlag(int column) const;
    // The column's text with the blanks at both ends removed.
    QString getText(int column, int width) const;

private:
    QString slice(int column, int width) const;
    QByteArray m_bytes;
};

// The Data text of an object or route entry, for a Data column of that size.
QString encode(const ObjKuuchouki &o, int32_t size);
QString encode(const ObjChamber &o, int32_t size);
QString encode(const ObjTerminal &o, int32_t size);
QString encode(const ObjDuct &o, int32_t size);
QString encode(const ObjEndMark &o, int32_t size);
QString encode(const ObjMagari &o, int32_t size);
QString encode(const ObjBunki &o, int32_t size);
QString encode(const ObjKyokubuTeikou &o, int32_t size);
QString encode(const ObjSunpou &o, int32_t size);
QString encode(const ObjKukanKigou &o, int32_t size);
QString encode(const ObjKousa &o, int32_t size);
QString encode(const ObjIppanSen &o, int32_t size);
QString encode(const ObjText &o, int32_t size);
QString encode(const KeiroItem &o, int32_t size);

// A stored record as messages name it: "ダクト 3", "経路の 2 番目", "設定 1".
QString RecordName(int16_t kind, int16_t ObjectID);

// Why the stored records of a system cannot be loaded as its drawing, in
// words for the user that name the record and the field; empty when the
// loader can read them (modCanvas_RecordCheck.cpp says what it refuses).
QString Damage(const QVector<AisomeZuRecord> &records);
// The same where the columns of the records at the positions `unread` marks
// are known to read back (they are stored as they are): only their keys and
// counts are checked.
QString Damage(const QVector<AisomeZuRecord> &records, const std::vector<bool> &unread);

// The stored fields of an object or route entry, read from its Data text;
// the other fields are left as they are.
void decode(const DataReader &in, ObjKuuchouki &o);
void decode(const DataReader &in, ObjChamber &o);
void decode(const DataReader &in, ObjTerminal &o);
void decode(const DataReader &in, ObjDuct &o);
void decode(const DataReader &in, ObjEndMark &o);
void decode(const DataReader &in, ObjMagari &o);
void decode(const DataReader &in, ObjBunki &o);
void decode(const DataReader &in, ObjKyokubuTeikou &o);
void decode(const DataReader &in, ObjSunpou &o);
void decode(const DataReader &in, ObjKukanKigou &o);
void decode(const DataReader &in, ObjKousa &o);
void decode(const DataReader &in, ObjIppanSen &o);
void decode(const DataReader &in, ObjText &o);
void decode(const DataReader &in, KeiroItem &o);

} // namespace modCanvas::record
