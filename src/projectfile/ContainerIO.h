// Byte-level reading and writing of project files: little-endian integers and
// floats, and texts in code page 932 with a one-byte (short) or four-byte (long)
// length in front. The input side checks every read against the bytes that are
// really left, so a damaged or hostile file ends in a VbError, never in a read
// past the end or in an allocation larger than the file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

class QIODevice;

namespace container {

// Field type codes as the file stores them.
inline constexpr int16_t TypeBoolean = 1;
inline constexpr int16_t TypeByte = 2;
inline constexpr int16_t TypeInteger = 3;
inline constexpr int16_t TypeLong = 4;
inline constexpr int16_t TypeCurrency = 5;
inline constexpr int16_t TypeSingle = 6;
inline constexpr int16_t TypeDouble = 7;
inline constexpr int16_t TypeDate = 8;
inline constexpr int16_t TypeText = 10;
inline constexpr int16_t TypeMemo = 12;

// Whether the file format can carry values of this type code.
bool isSupportedType(int16_t typeCode);

// Marker byte in front of every field value.
inline constexpr uint8_t MarkerNull = 0;
inline constexpr uint8_t MarkerValue = 1;
inline constexpr uint8_t MarkerEmpty = 2;

inline constexpr int MaxShortTextBytes = 255;

// Reads from a device opened for reading, through its own buffer.
class ContainerInput
{
public:
    explicit ContainerInput(QIODevice &device);

    qint64 position() const { return m_consumed + m_pos; }
    qint64 size() const { return m_size; }
    qint64 remaining() const { return m_size - position(); }

    // Values that lie whole in the buffer are read in place; the others (and
    // every read past the end) go the checked way through readRaw.
    uint8_t readByte()
    {
        if (inBuffer(1))
            return uint8_t(m_buffer.constData()[m_pos++]);
        return uint8_t(readSlow<char>());
    }
    int16_t readInt16() { return readLittle<int16_t>(); }
    int32_t readInt32() { return readLittle<int32_t>(); }
    float readSingle() { return std::bit_cast<float>(readLittle<uint32_t>()); }
    double readDouble() { return std::bit_cast<double>(readLittle<uint64_t>()); }
    // The bytes of a short text (length byte first) or of a long text (32-bit
    // length first), in code page 932.
    QByteArray readShortBytes();
    QByteArray readLongBytes();
    // The same texts decoded (decodeText), without a copy of their bytes
    // when they lie whole in the buffer.
    QString readShortText();
    QString readLongText();
    // Whether the last text read held bytes that are no character of the
    // code page (read as "・" or "?").
    bool lastTextSubstituted() const { return m_lastTextSubstituted; }
    void clearTextSubstituted() { m_lastTextSubstituted = false; }

    // Raises the truncation error unless count more bytes are left.
    void require(qint64 count);

private:
    // Whether count more bytes are both in the buffer and in the file as it
    // was measured when reading began.
    bool inBuffer(qint64 count) const { return m_buffer.size() - m_pos >= count && remaining() >= count; }
    template <typename T> T readLittle()
    {
        if (inBuffer(sizeof(T))) {
            const T value = qFromLittleEndian<T>(m_buffer.constData() + m_pos);
            m_pos += sizeof(T);
            return value;
        }
        return qFromLittleEndian(readSlow<T>());
    }
    template <typename T> T readSlow()
    {
        T raw;
        readRaw(reinterpret_cast<char *>(&raw), sizeof(T));
        return raw;
    }
    QString readText(qint64 length);
    void readRaw(char *to, qint64 count);
    void refill();

    QIODevice &m_device;
    qint64 m_size = 0;
    qint64 m_consumed = 0; // bytes of the device before m_buffer[0]
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_lastTextSubstituted = false;
};

// Raises the error of a failed write to a file: 61 (disk full) for a full
// disk, a quota or the file-size limit of the process, else 57 (device I/O
// error) with the system's reason.
[[noreturn]] void RaiseWriteError(int error);

// Writes to a file descriptor through its own buffer; write errors become
// VbError 61 (disk full) or 57 (device I/O error), as RaiseWriteError says.
class ContainerOutput
{
public:
    explicit ContainerOutput(int fd);
    ~ContainerOutput();
    ContainerOutput(const ContainerOutput &) = delete;
    ContainerOutput &operator=(const ContainerOutput &) = delete;

    qint64 position() const { return m_flushed + m_used; }

    void writeByte(uint8_t value)
    {
        if (m_used == Capacity)
            flush();
        m_buffer[m_used++] = char(value);
    }
    void writeInt16(int16_t value);
    void writeInt32(int32_t value);
    void writeSingle(float value);
    void writeDouble(double value);
    void writeBytes(const char *data, qsizetype count)
    {
        if (count <= Capacity - m_used) {
            std::memcpy(m_buffer + m_used, data, size_t(count));
            m_used += count;
        } else {
            writeLarge(data, count);
        }
    }

    // Overwrites four bytes written earlier at position.
    void patchInt32(qint64 position, int32_t value);
    // Hands everything buffered to the system.
    void flush();

private:
    static constexpr qsizetype Capacity = 1 << 16;
    void writeLarge(const char *data, qsizetype count);
    void writeAll(const char *data, qsizetype count);

    int m_fd;
    qint64 m_flushed = 0;
    char *m_buffer;
    qsizetype m_used = 0;
};

// Code page 932 form of a text, and back. Names and values in the file are
// always converted through these two.
QByteArray encodeText(const QString &text);
QString decodeText(const QByteArray &bytes);

} // namespace container
