// Picking a master window's list row as the user's click does.
#pragma once

#include "platform/widgets/textgrid.h"

namespace testsupport {

// The list row whose hidden key is the key, picked as a click picks it.
inline bool pickListRow(widgets::TextGrid *grid, qint64 key)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 0).toLongLong() == key) {
            grid->setCurrentCell(-1, -1);
            grid->setCurrentCell(r - 1, 1);
            emit grid->cellClicked(r - 1, 1);
            return true;
        }
    return false;
}

} // namespace testsupport
