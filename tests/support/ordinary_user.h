#pragma once
// Permissions as an ordinary user meets them. The superuser reads and writes
// any file whatever its permissions, so a test that takes a permission away
// runs the part that must meet it as the unprivileged user "nobody"
// (effective user and group only, given back when the guard goes). For any
// other user there is nothing to do.

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace brumalo::test {

class OrdinaryUser {
public:
    OrdinaryUser() {
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr)
            return;
        if (::setegid(nobody->pw_gid) != 0)
            return;
        if (::seteuid(nobody->pw_uid) != 0) {
            (void)::setegid(m_gid);
            return;
        }
        m_switched = m_ok = true;
    }
    ~OrdinaryUser() {
        if (m_switched) {
            (void)::seteuid(m_uid);
            (void)::setegid(m_gid);
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when the superuser could not become an ordinary user: the test
    // cannot meet a missing permission here.
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    uid_t m_uid = ::geteuid();
    gid_t m_gid = ::getegid();
    bool m_switched = false;
    bool m_ok = false;
};

} // namespace brumalo::test
