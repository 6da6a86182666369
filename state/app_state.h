// The one application-state record of the process: library state,
// installation paths, the settings mirror, the shown person, edit mode, the
// list state of the shown person, contact edits, window flags and the mail run.
#pragma once

#include "customers/customer_records.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace nexalia {

// A display name and a mail address.
struct MailRecipient {
    QString name;
    QString address;
    bool operator==(const MailRecipient &) const = default;
};

using customers::GoodsRecord;
using customers::OrderItemRecord;
using customers::OrderRecord;

struct AppState {
    QString pending_tree_action;
    int pending_tree_item = 0;
    QString current_item_name;
    QString customer_categories_saved;
    QString customer_categories;
    QStringList customer_evaluation_saved;
    QStringList customer_evaluation;
    QList<GoodsRecord> demand_goods_saved;
    QList<GoodsRecord> demand_goods;
    QList<GoodsRecord> distribution_goods_saved;
    QList<GoodsRecord> distribution_goods;
    QList<GoodsRecord> supply_goods_saved;
    QList<GoodsRecord> supply_goods;
    QList<OrderRecord> open_orders_saved;
    QList<OrderRecord> open_orders;
    QList<OrderRecord> closed_orders_saved;
    QList<OrderRecord> closed_orders;
    int current_record_id = 0;
    int demand_goods_selected_saved = 0;
    int demand_goods_selected = 0;
    int distribution_goods_selected_saved = 0;
    int distribution_goods_selected = 0;
    int supply_goods_selected_saved = 0;
    int supply_goods_selected = 0;
    int open_order_selected_saved = 0;
    int open_order_selected = 0;
    int closed_order_selected_saved = 0;
    int closed_order_selected = 0;
    int materials_load_abort = 0;
    QString current_person_path;
    QString program_drive; // mount point of the program directory's file system
    QString order_items_text;
    QList<OrderItemRecord> order_items;
    int order_item_selected = 0;
    int tree_rebuilding = 0;
    QString initial_library_directory;
    QString run_directory; // "/" separators, no trailing "/"
    int library_open = 0;
    int hide_settings_page = 0;
    int hide_print_page = 0;
    int hide_tools_page = 0;
    QString custom_default_groups;
    int tree_clipboard_cut = 0;
    QString sort_library_path;
    QString library_password;
    QString library_path;
    QString window_title;
    int edit_mode = 0;
    QString edited_personal_email_1;
    QString edited_personal_email_2;
    int print_field_checks_saved = 0;
    QList<int> print_field_checks;
    int print_field_rows = 0;
    QString edited_work_fax_1;
    QString edited_work_fax_2;
    int hide_interpersonal_page = 0;
    QString edited_work_homepage_1;
    QString edited_work_homepage_2;
    QString edited_personal_homepage_1;
    QString edited_personal_homepage_2;
    QString edited_home_phone;
    int start_window_visible = 0;
    int hide_customers_page = 0;
    int hide_search_page = 0;
    int search_hot_row = 0;
    int show_start_window = 0;
    QList<int> export_selection;
    QString edited_uc;
    QString edited_work_email_1;
    QString edited_work_email_2;
    int tree_panel_widened = 0;
    int print_pictures_per_row = 0;
    int print_picture_rows = 0;
    int print_picture_checks_saved = 0;
    QList<int> print_picture_checks;
    QList<QImage> thumbnail_images; // 64×64 each
    QStringList material_paths;
    QString edited_work_phone_1;
    QString edited_work_phone_2;
    int material_selected_row = 0;
    QString edited_home_fax;
    QString edited_english_name;
    QString edited_net_name;
    QString edited_nickname;
    QString edited_mobile_phone_1;
    QString edited_mobile_phone_2;
    QString edited_qq_1;
    QString edited_qq_2;
    QString edited_msn;
    int print_pictures = 0;
    QStringList mail_attachments;
    QString tools_directory;
    QString temp_library_path;
    int print_all_fields = 0;
    QString mail_subject;
    QString mail_body;
    QList<MailRecipient> mail_recipients;
    QString sender_name;
    QString sender_address;
    QString sender_password;
    QString smtp_server;
    int smtp_port = 0;
    QString smtp_user;
    QList<MailRecipient> failed_recipients;
    int resend_mode = 0;
};

// The state of the running program. Valid between init_global_arrays() and
// free_globals_at_exit(); tests may call both again to start afresh.
AppState &app_state();

// Creates the state empty: texts empty, numbers 0, arrays without elements
// except the two customer-evaluation arrays, which hold eight empty texts.
void init_global_arrays();

// Releases the whole state.
void free_globals_at_exit();

} // namespace nexalia
