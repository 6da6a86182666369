// The one application-state record of the process: library state,
// installation paths, the settings mirror, the shown person, edit mode, the
// list state of the shown person, contact edits and window flags.
#pragma once

#include "customers/customer_records.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace nexalia {

using customers::GoodsRecord;
using customers::OrderItemRecord;
using customers::OrderRecord;

struct AppState {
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
    QString current_person_path;
    QString program_drive; // mount point of the program directory's file system
    QString order_items_text;
    QList<OrderItemRecord> order_items;
    int order_item_selected = 0;
    QString run_directory; // "/" separators, no trailing "/"
    int library_open = 0;
    QString sort_library_path;
    QString library_password;
    QString library_path;
    int edit_mode = 0;
    QString tools_directory;
    QString temp_library_path;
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
