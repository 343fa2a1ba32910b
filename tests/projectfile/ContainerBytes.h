// Builds project-file bytes by hand, field by field, so that tests can state
// exactly what lies in a file (and damage it on purpose).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <initializer_list>

// Each call appends its value to one byte array and returns the builder, so a chain lays values
// out in call order, numbers in little-endian form; counts and markers are not checked against
// what follows, which lets a test contradict itself on purpose.
class ContainerBytes
{
public:
    ContainerBytes &byte(uint8_t v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    ContainerBytes &bytes(std::initializer_list<uint8_t> list)
    {
        for (uint8_t v : list)
            byte(v);
        return *this;
    }
    ContainerBytes &int16(int16_t v)
    {
        char raw[2];
        qToLittleEndian<qint16>(v, raw);
        m_bytes.append(raw, 2);
        return *this;
    }
    ContainerBytes &int32(int32_t v)
    {
        char raw[4];
        qToLittleEndian<qint32>(v, raw);
        m_bytes.append(raw, 4);
        return *this;
    }
    ContainerBytes &single(float v)
    {
        quint32 bits;
        // Copies the bit pattern, since a cast to an integer would turn 1.5 into 1.
        std::memcpy(&bits, &v, 4);
        char raw[4];
        qToLittleEndian<quint32>(bits, raw);
        m_bytes.append(raw, 4);
        return *this;
    }
    ContainerBytes &dbl(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char raw[8];
        qToLittleEndian<quint64>(bits, raw);
        m_bytes.append(raw, 8);
        return *this;
    }
    // A short text from raw code page 932 bytes (ASCII literals are the same).
    ContainerBytes &shortText(const QByteArray &cp932)
    {
        // The prefix counts bytes, not characters, and holds at most 255: a two-byte kanji gets 2.
        byte(uint8_t(cp932.size()));
        m_bytes.append(cp932);
        return *this;
    }
    ContainerBytes &longText(const QByteArray &cp932)
    {
        // A four-byte length: "xyz" gives 03 00 00 00, then its three bytes.
        int32(int32_t(cp932.size()));
        m_bytes.append(cp932);
        return *this;
    }
    ContainerBytes &field(const QByteArray &name, int32_t attributes, int16_t type, int32_t size)
    {
        return shortText(name).int32(attributes).int16(type).int32(size);
    }

    // The reference lives only as long as the builder; copy the array to keep it longer.
    const QByteArray &data() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

    bool writeTo(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(m_bytes) == m_bytes.size();
    }

private:
    QByteArray m_bytes;
};
