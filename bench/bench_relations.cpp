// Times the reminders and the evaluation lists on a 10,000-person library in
// which one person in three has pending plans (some due on the bench's fixed
// day, anniversaries among them), everybody an exact birthday (one in five
// lunar) and real level texts, and some persons stand in two groups.
// Goals: opening to tree view 1 shown with ReminderWindow built under 0.5 s;
// the three reminder lists (read, rules, filling) under 0.2 s. Reported too:
// the relationship-level window's fill and the own relation energy.
//   bench_relations [work-folder [password]]
#include "app/main_window.h"
#include "bench/sample_library.h"
#include "bench/window_library.h"
#include "library/person_schema.h"
#include "people/library_files.h"
#include "people/ui/library_tree.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/record_session.h"
#include "platform/clock.h"
#include "relations/evaluation.h"
#include "relations/plan_list.h"
#include "relations/ui/library_records.h"
#include "relations/ui/relation_windows.h"
#include "relations/ui/reminder_window.h"
#include "state/app_state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

using namespace nexalia;
using namespace Qt::StringLiterals;
using bench::seconds;

namespace {

// clock::set_fixed_now pins "now" to this day, and plans_for dates plans around it, so every run
// finds the same reminders due.
const dates::DateTime kFixedDay = dates::from_ymd_hms(2024, 5, 2, 9, 0, 0);

// The line ends with ok or MISSED only when a goal above 0 is given; otherwise only the time is
// printed.
void report(const char *what, double s, double goal) {
    if (goal > 0)
        std::printf("%-58s %8.3f s   (goal < %.1f s) %s\n", what, s, goal, s < goal ? "ok" : "MISSED");
    else
        std::printf("%-58s %8.3f s\n", what, s);
}

// The result is the fastest of three runs. The timer is restarted before each run, so each time
// covers that run alone.
double best_of_three(const std::function<void()> &run) {
    double best = 1e9;
    QElapsedTimer t;
    for (int i = 0; i < 3; ++i) {
        t.restart();
        run();
        best = std::min(best, seconds(t));
    }
    return best;
}

// Makes 1 to 4 plans (bounded(4) gives 0 to 3). Each date is the fixed day plus -6 to 6 days,
// because the upper bound of bounded(-6, 7) is excluded. For every fifteenth i, the first plan is
// an anniversary dated 2 to 4 May 1990 instead.
relations::PlanList plans_for(int i, QRandomGenerator &rng) {
    relations::PlanList plans;
    for (int k = 0, n = 1 + rng.bounded(4); k < n; ++k) {
        // Within a week of the fixed day, so that some are due.
        const dates::DateTime day = dates::from_ymd(2024, 5, 2) + rng.bounded(-6, 7);
        const bool anniversary = i % 15 == 0 && k == 0;
        plans.append({dates::date_text(anniversary ? dates::from_ymd(1990, 5, 2 + rng.bounded(3)) : day),
                      relations::make_plan_content(u"带上资料"_s, u"拜访"_s, anniversary), u"电话预约"_s,
                      QString::number(rng.bounded(4)), QString::number(rng.bounded(3)), u"0"_s});
    }
    return plans;
}

// The relations' share of the sample: plans, birthdays, levels, second copies.
bool add_relations_data(db::Engine &engine) {
    // The fixed seed 7 makes every build write the same data.
    QRandomGenerator rng(7);
    db::Database *db = engine.current();
    const QList<relations::EvaluationScale> &scales = relations::all_scales();
    // All writes of this function go into one transaction, which is committed only at the end.
    db::Transaction tx(engine);
    const int count = db->record_count();
    QList<int> copied;
    for (int r = 1; r <= count; ++r) {
        db->go_to(r);
        // Only records whose 图片索引 is 0 or 2 receive relations data.
        const int image = db->read_int(u"图片索引"_s);
        if (image != 0 && image != 2)
            continue;
        const int number = db->read_int(u"项目编号"_s);
        // Plans go to every third 项目编号 and to number 1; every other record gets an empty plan
        // text. For example, 9 and 1 get plans, while 10 does not.
        bool ok = db->write(u"事件提醒"_s, number % 3 == 0 || number == 1
                                               ? relations::serialize_plan_list(plans_for(number, rng))
                                               : QString())
                  && db->write(u"生日准确"_s, true) && db->write(u"显示农历"_s, number % 5 == 0)
                  && db->write(u"出生日"_s, dates::from_ymd(1950 + rng.bounded(50), 5, 1 + rng.bounded(10)));
        // Each scale field gets a random one of that scale's own level texts.
        for (relations::EvaluationScale s : scales) {
            const QStringList levels = relations::level_texts(s);
            ok = ok && db->write(relations::scale_field_name(s), levels.at(rng.bounded(int(levels.size()))));
        }
        if (!ok)
            return false;
        // The records of numbers divisible by 50 are kept by position, to be copied into the last
        // group.
        if (number % 50 == 0)
            copied << r;
    }
    // A last group holding second copies of one person in fifty.
    int position = count;
    // Every field of from_record is read before add_blank is called; from_record 0 copies nothing.
    // The 项目索引 and 父项索引 written last override the copied ones.
    auto append = [&](int from_record, int parent) {
        QList<QPair<QString, QVariant>> values;
        if (from_record > 0) {
            db->go_to(from_record);
            for (const db::FieldDef &f : db->fields())
                values.append({f.name, db->read(f.name)});
        }
        if (!engine.add_blank())
            return false;
        for (const auto &[name, value] : values)
            db->write(name, value);
        db->write(u"项目索引"_s, position);
        db->write(u"父项索引"_s, parent);
        return true;
    };
    // group holds the group node's 项目索引, which every copy takes as its 父项索引.
    const int group = position;
    if (!append(0, 0))
        return false;
    db->write(u"项目名称"_s, u"两组人员"_s);
    db->write(u"项目编号"_s, count + 100000);
    db->write(u"图片索引"_s, 4);
    db->write(u"选中图片索引"_s, 5);
    ++position;
    for (int r : copied) {
        if (!append(r, group))
            return false;
        ++position;
    }
    // The commit's result is the function's result, so a failed commit counts as a failed build.
    return tx.commit();
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = bench::work_folder(argc, argv, tmp);
    const QString lib = dir + u"/relations.edb"_s;
    const QString password = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // The clock is fixed before the library is built or read, so the plans and reminders agree on
    // today.
    clock::set_fixed_now(kFixedDay);

    {
        db::Engine engine;
        QElapsedTimer t;
        t.start();
        // add_relations_data works on engine.current(), which is the library just built in the
        // same engine.
        if (!bench::build_sample_library(engine, lib, 10000) || !add_relations_data(engine)) {
            std::fprintf(stderr, "could not build the library\n");
            return 1;
        }
        // The password is set after all data is written, so the finished file is the one that gets
        // encrypted.
        if (!password.isEmpty() && !engine.set_password(password)) {
            std::fprintf(stderr, "could not set the password\n");
            return 1;
        }
        std::printf("built a library of %d records (%.1f MB%s) in %.3f s\n", engine.record_count(),
                    QFileInfo(lib).size() / 1e6, password.isEmpty() ? "" : ", encrypted", seconds(t));
        // The engine is closed so that the window opens the file itself.
        engine.close_all();
    }

    init_global_arrays();
    AppState &s = app_state();
    app::MainWindow window(dir);
    window.resize(1024, 768);
    window.show();
    QApplication::processEvents();
    // The password goes into the app state before any opening, because the file may be encrypted.
    s.library_password = password;
    relations::RelationWindows *windows = window.relation_windows();
    windows->set_auto_remind(true);

    // 1. Open to tree view 1 shown, with ReminderWindow built.
    const double opened = best_of_three([&] {
        // The windows are closed at the start of each round, so every round builds the
        // ReminderWindow anew.
        windows->close_windows();
        if (!bench::open_in_window(window, lib, password))
            std::exit(1);
        // The current record is reset to 0 before tree view 1's first item is selected and shown.
        s.current_record_id = 0;
        window.tree1()->select_item(window.tree1()->item_at(0));
        window.session()->show_person_record(0);
        window.load_reminder_window();
        window.repaint();
    });
    // The reminder window may be null, so it is checked before its lists are printed. This is
    // outside the timed span.
    relations::ReminderWindow *reminders = windows->reminder_window();
    if (reminders)
        std::printf(
            "reminders: %lld interaction, %lld affairs rows, birthdays %s; window %s\n",
            qlonglong(reminders->interaction_reminders().size()), qlonglong(reminders->affairs_reminders().size()),
            reminders->has_birthday_reminders() ? "yes" : "none", reminders->isVisible() ? "shown" : "not shown");
    else
        std::printf("reminders: none\n");
    report("open to tree view 1 shown with ReminderWindow built", opened, 0.5);

    // 2. The three lists alone: read, rules, filling.
    report("the three reminder lists (read, rules, filling)", best_of_three([&] { window.load_reminder_window(); }),
           0.2);

    // 3. The records read alone, and the own relation energy.
    report("  of which one read of every record", best_of_three([&] { relations::read_library_records(db::engine()); }),
           0);
    // energy is assigned inside the timed lambda, and the value from the last of the three runs is
    // used afterwards.
    relations::MyRelationEnergy energy;
    report("own relation energy (read and rules)", best_of_three([&] {
               energy = relations::compute_my_relation_energy(
                   relations::evaluated_records(relations::read_library_records(db::engine())));
           }),
           0);
    std::printf("related persons: %d\n", energy.related_person_count);

    // 4. The relationship-level window.
    report("relationship-level window built and filled",
           best_of_three([&] { windows->open_relation_level_window(1, energy.my_energy); }), 0);

    // The windows close before the main window, the engine and the globals, in that order.
    windows->close_windows();
    window.close();
    db::engine().close_all();
    free_globals_at_exit();
    return 0;
}
