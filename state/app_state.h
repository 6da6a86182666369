// The one application-state record of the process: library state,
// installation paths, the settings mirror, the shown person, edit mode, the
// list state of the shown person, contact edits, window flags and the mail run.
#pragma once

#include "relations/plan_list.h"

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

using relations::PlanEntry;

struct AppState {
    QString pending_tree_action;
    int pending_tree_item = 0;
    QString current_item_name;
    QList<PlanEntry> history_plans_saved;
    QList<PlanEntry> history_plans;
    QList<PlanEntry> pending_plans_saved;
    QList<PlanEntry> pending_plans;
    int my_energy = 0;
    int current_record_id = 0;
    int pending_plan_selected = 0;
    int pending_plan_selected_saved = 0;
    int history_plan_selected = 0;
    int history_plan_selected_saved = 0;
    int materials_load_abort = 0;
    QString current_person_path;
    QString program_drive; // mount point of the program directory's file system
    int tree_rebuilding = 0;
    QString initial_library_directory;
    QString run_directory; // "/" separators, no trailing "/"
    int library_open = 0;
    int hide_settings_page = 0;
    int hide_print_page = 0;
    int hide_tools_page = 0;
    int reminders_requested = 0;
    QString custom_default_groups;
    int tree_clipboard_cut = 0;
    QString sort_library_path;
    QString library_password;
    QString library_path;
    int development_intention = 0;
    int related_person_count = 0;
    int beneficial_position_count = 0;
    int beneficial_business_count = 0;
    int beneficial_technical_count = 0;
    int active_interpersonal_count = 0;
    int illegal_risk_count = 0;
    int debt_risk_count = 0;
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
    int relation_level_window_open = 0;
    int search_hot_row = 0;
    int show_start_window = 0;
    QList<int> export_selection;
    QList<PlanEntry> interaction_reminders;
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
    int reminder_window_open = 0;
    int has_affairs_reminders = 0;
    int has_interaction_reminders = 0;
    int has_birthday_reminders = 0;
    int auto_remind = 0;
    QList<PlanEntry> affairs_reminders;
    int print_pictures = 0;
    QStringList mail_attachments;
    QString tools_directory;
    QString temp_library_path;
    int print_all_fields = 0;
    int level_window_person_id = 0;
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

// Creates the state empty: texts empty, numbers 0, arrays without elements.
void init_global_arrays();

// Releases the whole state.
void free_globals_at_exit();

} // namespace nexalia
