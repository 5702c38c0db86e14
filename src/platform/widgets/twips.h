// Window sizes are given in twips; the screen has 15 of them to a pixel.
#pragma once

namespace widgets {

constexpr int twips(int t) { return t >= 0 ? (t + 7) / 15 : -((-t + 7) / 15); }
constexpr int toTwips(int pixels) { return pixels * 15; }

} // namespace widgets
