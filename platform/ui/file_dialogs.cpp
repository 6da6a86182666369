/*
 * Runs file dialogs, handing each request to the stored handler when one is set, else to
 * QFileDialog with the filter rewritten by qt_filter.
 */
#include "platform/ui/file_dialogs.h"

#include <QFileDialog>

namespace nexalia::ui {

namespace {
FileDialogHandler &handler() {
    static FileDialogHandler h;
    return h;
}
} // namespace

void set_file_dialog_handler(FileDialogHandler h) { handler() = std::move(h); }

QString qt_filter(const QString &filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Fields pair up as description then patterns, and a last unpaired field is dropped:
    // "Pictures|*.jpg;*.PNG" gives "Pictures (*.jpg *.JPG *.png *.PNG)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString lower = p.trimmed().toLower(), upper = p.trimmed().toUpper();
            patterns << lower;
            // A pattern without letters, such as "*.*", is listed once.
            if (upper != lower)
                patterns << upper;
        }
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QStringList run_file_dialog(QWidget *parent, const FileDialogRequest &r) {
    if (handler())
        return handler()(r);
    const QString filter = qt_filter(r.filter);
    QStringList result;
    switch (r.kind) {
    case FileDialogKind::Open: result << QFileDialog::getOpenFileName(parent, r.title, r.directory, filter); break;
    case FileDialogKind::OpenMany: result = QFileDialog::getOpenFileNames(parent, r.title, r.directory, filter); break;
    case FileDialogKind::Save: {
        QFileDialog dialog(parent, r.title, r.directory, filter);
        // A dialog object is built here because setDefaultSuffix has no static counterpart.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(r.default_suffix);
        if (dialog.exec() == QDialog::Accepted)
            result = dialog.selectedFiles();
        break;
    }
    case FileDialogKind::Folder: result << QFileDialog::getExistingDirectory(parent, r.title, r.directory); break;
    }
    // A cancelled Open or Folder dialog gives an empty name, removed so that cancelling yields an
    // empty list.
    result.removeAll(QString());
    return result;
}

} // namespace nexalia::ui
