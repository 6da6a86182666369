// Moving and sizing a designed control by the page's layout formulas; a value
// given as kKeep stays as the form designed it.
#pragma once

#include <climits>
#include <initializer_list>

class QWidget;

namespace nexalia::ui {

constexpr int kKeep = INT_MIN;

void place(QWidget *control, int x, int y, int width = kKeep, int height = kKeep);
// The same left edge or width for several controls.
void set_left(std::initializer_list<QWidget *> controls, int x);
void set_width(std::initializer_list<QWidget *> controls, int width);

} // namespace nexalia::ui
