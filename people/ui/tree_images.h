// The image list of both tree views: eight 30×30 pictures drawn by the
// program, numbered as the records store them (图片索引): 0/1 male person or
// no stated gender, 2/3 female person, 4/5 closed group, 6/7 open group; the
// odd number is the same picture selected.
#pragma once

#include <QIcon>
#include <QPixmap>

class QTreeWidgetItem;

namespace nexalia::people {

inline constexpr int kTreeImageSize = 30;
inline constexpr int kTreeImageCount = 8;

// Picture `image` (0-7) of the list.
const QPixmap &tree_image(int image);

// Gives a tree item the picture pair of a record: `image` normally and
// `selected_image` while selected; the numbers stay on the item.
void set_item_images(QTreeWidgetItem *item, int image, int selected_image);
// The image number an item shows (its 图片索引); -1 for none.
int item_image(const QTreeWidgetItem *item);

} // namespace nexalia::people
