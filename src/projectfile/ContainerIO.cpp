#include "projectfile/ContainerIO.h"

#include "platform/Cp932.h"
#include "platform/VbError.h"

#include <QIODevice>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace container {

namespace {

constexpr qsizetype BufferSize = 1 << 16;

[[noreturn]] void raiseTruncated()
{
    throw VbError(
        VbErr::InputPastEndOfFile,
        QStringLiteral("ファイルが途中で切れています。ファイルの終わりを越えて読み込もうとしました。"));
}

} // namespace

bool isSupportedType(int16_t typeCode)
{
    switch (typeCode) {
    case TypeBoolean:
    case TypeByte:
    case TypeInteger:
    case TypeLong:
    case TypeSingle:
    case TypeDouble:
    case TypeDate:
    case TypeText:
    case TypeMemo:
        return true;
    default:
        return false;
    }
}

QByteArray encodeText(const QString &text)
{
    return cp932::encode(text);
}

QString decodeText(const QByteArray &bytes)
{
    return cp932::decode(bytes);
}

// ---------------------------------------------------------------- input

ContainerInput::ContainerInput(QIODevice &device) : m_device(device)
{
    m_size = device.size();
    m_consumed = device.pos();
}

void ContainerInput::refill()
{
    m_consumed += m_pos;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const qsizetype have = m_buffer.size();
    m_buffer.resize(BufferSize);
    const qint64 got = m_device.read(m_buffer.data() + have, BufferSize - have);
    if (got < 0) {
        m_buffer.resize(have);
        throw VbError(VbErr::DeviceIOError);
    }
    m_buffer.resize(have + got);
}

void ContainerInput::require(qint64 count)
{
    if (count < 0 || count > remaining())
        raiseTruncated();
}

void ContainerInput::readRaw(char *to, qint64 count)
{
    require(count);
    while (count > 0) {
        if (m_pos >= m_buffer.size()) {
            refill();
            if (m_buffer.isEmpty())
                raiseTruncated(); // the file shrank while being read
        }
        const qint64 n = std::min<qint64>(count, m_buffer.size() - m_pos);
        std::memcpy(to, m_buffer.constData() + m_pos, size_t(n));
        m_pos += n;
        to += n;
        count -= n;
    }
}

QByteArray ContainerInput::readShortBytes()
{
    const uint8_t length = readByte();
    QByteArray bytes;
    if (length > 0) {
        require(length);
        bytes.resize(length);
        readRaw(bytes.data(), length);
    }
    return bytes;
}

QByteArray ContainerInput::readLongBytes()
{
    const int32_t length = readInt32();
    if (length < 0)
        throw VbError(VbErr::BadFileFormat,
                      QStringLiteral("ファイルが壊れています。文字列の長さが負の値 (%1) です。").arg(length));
    QByteArray bytes;
    if (length > 0) {
        require(length); // before allocating: the length must fit in what the file still holds
        bytes.resize(length);
        readRaw(bytes.data(), length);
    }
    return bytes;
}

QString ContainerInput::readText(qint64 length)
{
    m_lastTextSubstituted = false;
    if (length == 0)
        return decodeText(QByteArray());
    if (inBuffer(length)) {
        const char *bytes = m_buffer.constData() + m_pos;
        m_pos += length;
        return cp932::decode(bytes, length, m_lastTextSubstituted);
    }
    require(length); // before allocating: the length must fit in what the file still holds
    QByteArray bytes(length, Qt::Uninitialized);
    readRaw(bytes.data(), length);
    return cp932::decode(bytes.constData(), bytes.size(), m_lastTextSubstituted);
}

QString ContainerInput::readShortText()
{
    return readText(readByte());
}

QString ContainerInput::readLongText()
{
    const int32_t length = readInt32();
    if (length < 0)
        throw VbError(VbErr::BadFileFormat,
                      QStringLiteral("ファイルが壊れています。文字列の長さが負の値 (%1) です。").arg(length));
    return readText(length);
}

// ---------------------------------------------------------------- output

ContainerOutput::ContainerOutput(int fd) : m_fd(fd), m_buffer(new char[size_t(Capacity)]) {}

ContainerOutput::~ContainerOutput()
{
    delete[] m_buffer;
}

void ContainerOutput::writeLarge(const char *data, qsizetype count)
{
    flush();
    if (count < Capacity) {
        std::memcpy(m_buffer, data, size_t(count));
        m_used = count;
        return;
    }
    writeAll(data, count);
    m_flushed += count;
}

void ContainerOutput::writeInt16(int16_t value)
{
    char raw[2];
    qToLittleEndian<qint16>(value, raw);
    writeBytes(raw, 2);
}

void ContainerOutput::writeInt32(int32_t value)
{
    char raw[4];
    qToLittleEndian<qint32>(value, raw);
    writeBytes(raw, 4);
}

void ContainerOutput::writeSingle(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    char raw[4];
    qToLittleEndian<quint32>(bits, raw);
    writeBytes(raw, 4);
}

void ContainerOutput::writeDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    char raw[8];
    qToLittleEndian<quint64>(bits, raw);
    writeBytes(raw, 8);
}

void RaiseWriteError(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        throw VbError(VbErr::DiskFull);
    if (error == EFBIG)
        throw VbError::beyondFileSizeLimit();
    throw VbError(VbErr::DeviceIOError, VbError::standardDescription(VbErr::DeviceIOError) +
                                            QStringLiteral(" (") +
                                            QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char(')'));
}

void ContainerOutput::writeAll(const char *data, qsizetype left)
{
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseWriteError(errno);
        }
        data += n;
        left -= n;
    }
}

void ContainerOutput::flush()
{
    writeAll(m_buffer, m_used);
    m_flushed += m_used;
    m_used = 0;
}

void ContainerOutput::patchInt32(qint64 position, int32_t value)
{
    char raw[4];
    qToLittleEndian<qint32>(value, raw);
    if (position >= m_flushed) {
        std::memcpy(m_buffer + (position - m_flushed), raw, 4);
        return;
    }
    // Already handed to the system: write it in place; the file position of
    // the descriptor stays at the end.
    qint64 done = 0;
    while (done < 4) {
        const ssize_t n = ::pwrite(m_fd, raw + done, size_t(4 - done), off_t(position + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseWriteError(errno);
        }
        done += n;
    }
}

} // namespace container
