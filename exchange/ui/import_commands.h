// The two imports of the file menu: an Excel name list or a CSV address book
// becomes a new group at the end of the person tree.
#pragma once

#include "people/ui/main_page.h"

#include "exchange/import_rules.h"

#include <QObject>

#include <functional>

namespace nexalia::exchange {

class ImportCommands : public QObject {
    Q_OBJECT

public:
    ImportCommands(const people::PageContext &context, QWidget *dialog_parent);

    void import_csv_address_book();
    void import_excel_person_list();

signals:
    // A group was added: tree view 1 is to be built again.
    void tree_changed();

private:
    struct ImportKind {
        QString file_word;   // CSV or Excel, in the messages
        QString name_header; // the messages' wording before “名”
        QString group_name;
        ImportVariant variant;
    };
    // The header checks with their messages, then the rows (asked for only
    // when both pass, last_line the last line or row, the header's counting)
    // become the new group.
    void run_import(const ImportHeader &header, int last_line, const std::function<QList<QStringList>()> &rows,
                    const ImportKind &kind);

    people::PageContext context_;
    QWidget *dialog_parent_;
};

} // namespace nexalia::exchange
