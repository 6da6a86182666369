// The three star pictures that show a person's star level (StarLevel, -3..3):
// gold stars for a positive level, blue ones for a negative level, three
// empty stars for 0. The pictures the boxes hold are the level itself:
// reading compares them with the three pictures of the program.
#pragma once

#include <QObject>
#include <QPixmap>

class QLabel;

namespace nexalia::people {

enum class StarPicture { Empty, Gold, Blue };

// The 14×14 pictures, drawn once.
const QPixmap &star_picture(StarPicture which);

class StarWidget : public QObject {
    Q_OBJECT

public:
    // Takes over three 14×14 boxes, left to right.
    StarWidget(QLabel *first, QLabel *second, QLabel *third, QObject *parent = nullptr);

    // Shows the pictures of a level; a level outside -3..3 changes nothing.
    void show_star_level(int level);
    // The level the pictures show; pictures that match no level read 0.
    int read_star_level() const;
    // Puts the given pictures into the boxes as they are.
    void set_pictures(StarPicture first, StarPicture second, StarPicture third);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void raise_requested(); // a double click on a star
    void lower_requested(); // a right button released over a star
    void hovered();         // the mouse moved over a star

private:
    QLabel *boxes_[3];
};

} // namespace nexalia::people
