// StarLevel, the interaction level -3..3 of a person, as the list cells show it.
#pragma once

#include <QString>
#include <optional>

namespace nexalia::relations {

// Icons of the image lists of the reminder and relationship-level lists.
constexpr int kGoldStarIcon = 3;
constexpr int kBlueStarIcon = 4;
constexpr int kNoIcon = -1;

struct StarCell {
    QString text; // "×3" .. "×1", "零级"
    int icon = kNoIcon;
};
// The cell of a star level; a level outside -3..3 shows nothing.
StarCell star_cell(int level);

// The level an item of 交往级别设置组合框 sets: items 1..7 give 3..-3; item 0
// ("请选择") and anything else give none.
std::optional<int> star_level_of_item(int item);

constexpr int kMaxStarLevel = 3;
constexpr int kMinStarLevel = -3;

// The level the star pictures show for a stored 星级: one outside -3..3 shows
// three empty stars (else the previous person's stars would stay).
int shown_star_level(int stored);

} // namespace nexalia::relations
