// A small disk of a test's own: a tmpfs mounted on a fresh folder, which the
// test can fill, as a full disk, or make read-only, as a folder the user may
// not write; unmounted when the object ends. Only the superuser can mount
// one: mounted() says whether it was.
#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

namespace testsupport {

class SmallDisk
{
public:
    // `size` as mount takes it ("64k").
    explicit SmallDisk(const QString &size = QStringLiteral("64k"))
        : m_folder(makeTempFolder(QStringLiteral("disk")))
    {
        m_mounted =
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_folder}) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    // Ends with "/".
    const QString &folder() const { return m_folder; }

    // Takes the room that is left with the file "filler", so that the next
    // write that needs a block finds the disk full.
    void fill()
    {
        QFile filler(m_folder + QStringLiteral("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // Mounts the disk again read-only: the system refuses every write into
    // it, to the superuser too.
    bool makeReadOnly()
    {
        return m_mounted &&
               QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_folder}) == 0;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

// A small disk filled as it is mounted (SmallDisk::fill).
class FullDisk : public SmallDisk
{
public:
    FullDisk()
    {
        if (mounted())
            fill();
    }
};

} // namespace testsupport
