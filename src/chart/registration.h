// The chart of accounts' windows in the registry of the menu dispatch.
#pragma once

namespace chart {

void registerChartWindows();

} // namespace chart
