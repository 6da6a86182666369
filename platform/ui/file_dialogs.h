// Common dialogs: open, multi-open, save and browse for a folder. Filters are
// given as "description|*.ext|..." pairs; both letter cases of every
// extension are offered. Tests answer through a handler.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace nexalia::ui {

enum class FileDialogKind { Open, OpenMany, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString directory;
    QString filter;         // "描述|*.edb|..." pairs
    QString default_suffix; // added to a saved name typed without one ("bmp")
};

// The chosen paths ("/" separators); empty when cancelled.
QStringList run_file_dialog(QWidget *parent, const FileDialogRequest &request);

inline QString choose_folder(QWidget *parent, const QString &title, const QString &directory = QString()) {
    QStringList r = run_file_dialog(parent, {FileDialogKind::Folder, title, directory, QString()});
    return r.isEmpty() ? QString() : r.first();
}

// "描述|*.edb" → the Qt filter "描述 (*.edb *.EDB)".
QString qt_filter(const QString &filter);

using FileDialogHandler = std::function<QStringList(const FileDialogRequest &)>;
void set_file_dialog_handler(FileDialogHandler handler);

} // namespace nexalia::ui
