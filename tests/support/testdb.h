// A fresh database for every test, on the engine the run was started for
// (TAVO_TEST_ENGINE=sqlite|postgres, PostgreSQL reached through
// TAVO_TEST_PGHOST/PGPORT/PGUSER/PGPASSWORD).
#pragma once

#include "platform/db/connection.h"

namespace testsupport {

db::Engine testEngine();
QString engineName();

class FreshDatabase {
public:
    enum Content { Empty, WithSchema };
    // Opens gConnection on a database of its own; WithSchema copies one made
    // once per test program, so every test starts from the shipped rows.
    explicit FreshDatabase(Content content = WithSchema);
    ~FreshDatabase();
    FreshDatabase(const FreshDatabase &) = delete;
    FreshDatabase &operator=(const FreshDatabase &) = delete;

    // What a second connection (another workstation) opens.
    const db::ConnectionProfile &profile() const { return m_profile; }

private:
    db::ConnectionProfile m_profile;
};

// A profile for a brand-new empty database that is dropped when the test
// program ends; for tests that open connections themselves.
db::ConnectionProfile newEmptyDatabase();

// Drops a PostgreSQL database (its name as SQL spells it) and whatever
// sessions it still has, through `c` on another database; never throws,
// says whether it is gone.
bool dropPgDatabase(db::Connection &c, const QString &sqlName) noexcept;

} // namespace testsupport
