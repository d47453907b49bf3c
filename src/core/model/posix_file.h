#pragma once
// Small helpers over POSIX file descriptors, for the writers that replace a
// file atomically (a project file, a per-user database copy).

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace brumalo::model {

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int get() const { return m_fd; }
    // Closes now and reports close()'s own failure (a delayed write error).
    [[nodiscard]] int close() {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Writes all bytes; returns 0 or the errno of the failure.
inline int writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace brumalo::model
