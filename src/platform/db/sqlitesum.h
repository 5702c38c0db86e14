// SQLite's own sum adds binary doubles and drifts; this one adds whole
// ten-thousandths and is exact, as aggregate and as window function.
#pragma once

class QSqlDatabase;

namespace db {
void registerExactSum(const QSqlDatabase &db);
}
