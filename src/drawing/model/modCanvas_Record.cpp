// The stored drawing records: one per object, one per route entry, and the
// drawing's settings. An object's values lie at fixed byte columns of a code
// page 932 text; the records are part of the project file, so the columns,
// patterns and trailing-blank trimming must stay exactly as they are.
//
// Numbers are written as ASCII under zero-filled patterns. A negative whole
// number is written as its sign and one digit fewer, so that it fits its
// column and reads back as itself (a box corner off the page, a chamber's
// -1 for "no row"). A negative coordinate is written as its sign and the
// pattern text of its absolute value cut to the column, which reads back to
// three decimal places.
#include "drawing/model/modCanvas.h"
#include "drawing/model/modCanvas_p.h"

#include "drawing/model/modCanvas_Record.h"
#include "drawing/model/modCanvas_RecordColumns.h"
#include "platform/Cp932.h"
#include "platform/Vb.h"

#include <algorithm>
#include <cstring>

namespace modCanvas {

namespace record {

namespace {

const QString Coord = QStringLiteral("00000.0000");

// Zero-filled whole number of the given width.
QByteArray digits(int32_t value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

} // namespace

DataLine::DataLine(int32_t size) : m_line(size, ' ') {}

void DataLine::put(int column, const QByteArray &bytes)
{
    // Overwrites from the column on and never lengthens the line.
    const qsizetype at = column - 1;
    const qsizetype n = std::min<qsizetype>(bytes.size(), m_line.size() - at);
    if (at < 0 || n <= 0)
        return;
    std::memcpy(m_line.data() + at, bytes.constData(), size_t(n));
}

void DataLine::putInt(int column, int width, int32_t value)
{
    if (value < 0)
        put(column, '-' + digits(-value, width - 1));
    else
        put(column, digits(value, width));
}

void DataLine::putFlag(int column, bool value)
{
    put(column, value ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

void DataLine::putCoord(int column, float value)
{
    // Under "00000.0000" a coordinate of the page has five whole digits and
    // four decimals. The single's exact value is rounded to four decimals,
    // not its seven significant digits: a row coordinate beyond 1000 units
    // would otherwise lose its fourth decimal, and reload as a coordinate
    // that no longer equals the one its lattice index gives.
    put(column, vb::Format(double(value), Coord).toLatin1());
}

void DataLine::putText(int column, const QString &text)
{
    put(column, cp932::encode(vb::RTrim(text)));
}

QString DataLine::data() const
{
    qsizetype end = m_line.size();
    while (end > 0 && m_line[end - 1] == ' ')
        --end;
    return cp932::decode(m_line.constData(), end);
}

DataReader::DataReader(const QString &data) : m_bytes(cp932::encode(data)) {}

QString DataReader::slice(int column, int width) const
{
    const qsizetype at = column - 1;
    if (at >= m_bytes.size())
        return QString();
    return cp932::decode(m_bytes.constData() + at, std::min<qsizetype>(width, m_bytes.size() - at));
}

int16_t DataReader::getInt(int column, int width) const
{
    return vb::CInt(vb::Val(slice(column, width)));
}

float DataReader::getCoord(int column) const
{
    return vb::CSng(vb::Val(slice(column, 10)));
}

bool DataReader::getFlag(int column) const
{
    return vb::Val(slice(column, 1)) != 0;
}

QString DataReader::getText(int column, int width) const
{
    return vb::Trim(slice(column, width));
}

// ---- objects to lines and back ---------------------------------------------------

namespace {

// Writes each stored value of an object at its column (modCanvas_RecordColumns.h).
class Writer
{
public:
    explicit Writer(DataLine &line) : m_line(line) {}
    void coord(int column, float value, const char *) { m_line.putCoord(column, value); }
    template <class I>
    void whole(int column, int width, I value, const char *, Load = Load::Yes)
    {
        m_line.putInt(column, width, value);
    }
    void flag(int column, bool value, const char *) { m_line.putFlag(column, value); }
    // A box corner as its lattice column and row.
    void corner(int column, const ZahyouPoint &point)
    {
        const GridPoint p = ToGridPoint(point.X, point.Y);
        m_line.putInt(column, 5, p.X);
        m_line.putInt(column + 5, 5, p.Y);
    }
    void text(int column, int, const QString &value) { m_line.putText(column, value); }

private:
    DataLine &m_line;
};

// Reads each stored value of an object from its column.
class Reader
{
public:
    explicit Reader(const DataReader &in) : m_in(in) {}
    void coord(int column, float &value, const char *) { value = m_in.getCoord(column); }
    template <class I>
    void whole(int column, int width, I &value, const char *, Load load = Load::Yes)
    {
        if (load == Load::Yes)
            value = m_in.getInt(column, width);
    }
    void flag(int column, bool &value, const char *) { value = m_in.getFlag(column); }
    void corner(int column, ZahyouPoint &point)
    {
        point.X = GetGridZahyou(QStringLiteral("X"), m_in.getInt(column, 5), true);
        point.Y = GetGridZahyou(QStringLiteral("Y"), m_in.getInt(column + 5, 5), true);
    }
    void text(int column, int width, QString &value) { value = m_in.getText(column, width); }

private:
    const DataReader &m_in;
};

template <class O>
QString encodeColumns(const O &o, int32_t size)
{
    DataLine line(size);
    Writer writer(line);
    columnsOf(writer, o);
    return line.data();
}

template <class O>
void decodeColumns(const DataReader &in, O &o)
{
    Reader reader(in);
    columnsOf(reader, o);
}

} // namespace

QString encode(const ObjKuuchouki &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjChamber &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjTerminal &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjDuct &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjEndMark &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjMagari &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjBunki &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjKyokubuTeikou &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjSunpou &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjKukanKigou &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjKousa &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjIppanSen &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const ObjText &o, int32_t size) { return encodeColumns(o, size); }
QString encode(const KeiroItem &o, int32_t size) { return encodeColumns(o, size); }

void decode(const DataReader &in, ObjKuuchouki &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjChamber &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjTerminal &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjDuct &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjEndMark &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjMagari &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjBunki &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjKyokubuTeikou &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjSunpou &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjKukanKigou &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjKousa &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjIppanSen &o) { decodeColumns(in, o); }
void decode(const DataReader &in, ObjText &o) { decodeColumns(in, o); }
void decode(const DataReader &in, KeiroItem &o) { decodeColumns(in, o); }

} // namespace record

} // namespace modCanvas
