// What the kernel tells of a folder's entries while a test watches it
// (inotify): the names made in it (created, or moved in) and those whose
// attributes changed, in order. A test then knows how a file came to be,
// not only how it ends: one made with its final mode, or narrowed after it
// was made, open to others for a moment.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

class FolderWatch
{
public:
    explicit FolderWatch(const QString &folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                             IN_CREATE | IN_MOVED_TO | IN_ATTRIB) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    bool isValid() const { return m_fd >= 0; }

    struct Events
    {
        QStringList created;
        QStringList movedIn;
        QStringList attributesChanged;
    };
    // The events queued since the last call (a change the test made has
    // queued its events by the time the call that made it returned).
    Events read()
    {
        Events events;
        alignas(inotify_event) char buffer[65536];
        for (ssize_t n; m_fd >= 0 && (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                const QString entry = event->len ? QFile::decodeName(event->name) : QString();
                if (event->mask & IN_CREATE)
                    events.created << entry;
                else if (event->mask & IN_MOVED_TO)
                    events.movedIn << entry;
                else if (event->mask & IN_ATTRIB)
                    events.attributesChanged << entry;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return events;
    }

private:
    int m_fd;
};

} // namespace testsupport
