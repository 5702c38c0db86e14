// A flag held up while a window changes its own controls, so that the
// handlers those changes set off can tell them from the user's.
#pragma once

namespace shell {

// Holds a flag up for as long as it lives.
class FlagUp {
public:
    explicit FlagUp(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagUp() { m_flag = m_old; }
    FlagUp(const FlagUp &) = delete;
    FlagUp &operator=(const FlagUp &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

} // namespace shell
