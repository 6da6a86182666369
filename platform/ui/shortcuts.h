// Desktop shortcuts to the program as freedesktop ".desktop" files.
#pragma once

#include <QString>

namespace nexalia::ui {

// The program the shortcut of a .desktop file starts (the first word of its
// Exec= line, unquoted); the empty text for any other file.
QString shortcut_target(const QString &file);

// True when a plain file of folder is a shortcut whose target is exactly
// target; found := its full path (the first such file the folder lists).
bool shortcut_exists(const QString &folder, const QString &target, QString *found = nullptr);

// Writes folder + "/" + name + ".desktop" starting target. False on failure.
bool create_shortcut(const QString &folder, const QString &name, const QString &target);

// The folders of the shortcut boxes: desktop (XDG user dirs) and programs menu.
QString desktop_folder();
QString programs_menu_folder();

} // namespace nexalia::ui
