// An object installed for a while through an installer function that
// returns the one it replaces (setLabelProject, setMainWindowLink, ...): the
// object given is installed while the guard lives, and the one it replaced
// comes back when it ends, so that a run of its own (a test, a benchmark)
// leaves the process's installed object as it found it.
#pragma once

namespace zel {

template <typename T, T *(*Install)(T *)> class [[nodiscard]] ScopedInstall
{
public:
    explicit ScopedInstall(T *object) : m_previous(Install(object)) {}
    ~ScopedInstall() { Install(m_previous); }
    ScopedInstall(const ScopedInstall &) = delete;
    ScopedInstall &operator=(const ScopedInstall &) = delete;

private:
    T *m_previous;
};

} // namespace zel
