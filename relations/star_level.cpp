/*
 * Maps a star level to its list cell and to the level the pictures show, and maps a combo item to
 * a level.
 */
#include "relations/star_level.h"

#include <cstdlib>

namespace nexalia::relations {

StarCell star_cell(int level) {
    if (level == 0)
        return {QStringLiteral("零级"), kNoIcon};
    if (level < kMinStarLevel || level > kMaxStarLevel)
        return {};
    // For example, -2 gives "×2" with the blue icon, and 3 gives "×3" with the gold one.
    return {QStringLiteral("×") + QString::number(std::abs(level)), level > 0 ? kGoldStarIcon : kBlueStarIcon};
}

std::optional<int> star_level_of_item(int item) {
    if (item < 1 || item > 7)
        return std::nullopt;
    return 4 - item;
}

int shown_star_level(int stored) { return stored >= kMinStarLevel && stored <= kMaxStarLevel ? stored : 0; }

} // namespace nexalia::relations
