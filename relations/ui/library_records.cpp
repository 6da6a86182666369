/*
 * Reads every record of the library database in one pass into LibraryRecord values, then reshapes
 * that list into the forms the plan reminders, the birthdays and the evaluation take, so the
 * database is walked only once for all three. The other functions find a person by item number
 * through people::go_to_number, check whether a listed row still names the same person, and read
 * or write 星级. A successful lookup leaves the engine on the found record, which is why the
 * engine.read calls that follow a lookup read that person's fields.
 */
#include "relations/ui/library_records.h"

#include "db/record_db.h"
#include "people/tree_store.h"
#include "platform/ui/message_box.h"

namespace nexalia::relations {

namespace {

using namespace Qt::Literals::StringLiterals;
namespace field = people::field;

} // namespace

// There is no partial result: a library that cannot be opened, or a failed move partway through,
// gives an empty list.
QList<LibraryRecord> read_library_records(db::Engine &engine) {
    db::Database *db = people::open_library_db(engine);
    if (!db)
        return {};
    // Field numbers once: the names are looked up per field, not per record.
    auto number_of = [db](const QString &name) { return db->field_index(name) + 1; };
    const int f_number = number_of(field::kNumber), f_position = number_of(field::kPosition),
              f_label = number_of(field::kLabel), f_image = number_of(field::kImage), f_name = number_of(u"姓名"_s),
              f_gender = number_of(u"性别"_s), f_star = number_of(u"星级"_s), f_exact = number_of(u"生日准确"_s),
              f_lunar = number_of(u"显示农历"_s), f_birth = number_of(u"出生日"_s), f_plans = number_of(u"事件提醒"_s);
    // Filled in all_scales order, so levels.texts[k] always holds the text of scale k.
    int f_levels[kScaleCount];
    for (int i = 0; i < kScaleCount; ++i)
        f_levels[i] = number_of(scale_field_name(all_scales()[i]));
    QList<LibraryRecord> records;
    const int count = db->record_count();
    records.reserve(count);
    // Records are numbered from 1 to record_count.
    for (int i = 1; i <= count; ++i) {
        // Whatever has been read so far is dropped, not returned.
        if (!db->go_to(i))
            return {};
        LibraryRecord r;
        r.item_number = db->read(f_number).toInt();
        r.position = db->read(f_position).toInt();
        r.item_name = db->read(f_label).toString();
        r.image_index = db->read(f_image).toInt();
        r.name = db->read(f_name).toString();
        r.gender = db->read(f_gender).toInt();
        r.star_level = db->read(f_star).toInt();
        r.exact = db->read(f_exact).toBool();
        r.show_lunar = db->read(f_lunar).toBool();
        r.birth_date = db->read(f_birth).toDouble();
        r.pending_plans = db->read(f_plans).toString();
        for (int k = 0; k < kScaleCount; ++k)
            r.levels.texts[k] = db->read(f_levels[k]).toString();
        records.append(std::move(r));
    }
    return records;
}

QList<PlanHolder> plan_holders(const QList<LibraryRecord> &records) {
    QList<PlanHolder> out;
    out.reserve(records.size());
    for (const LibraryRecord &r : records)
        out.append({r.item_number, r.item_name, r.image_index, r.name, r.gender, r.pending_plans});
    return out;
}

QList<BirthdayPerson> birthday_persons(const QList<LibraryRecord> &records) {
    QList<BirthdayPerson> out;
    out.reserve(records.size());
    for (const LibraryRecord &r : records)
        out.append({r.item_number, r.image_index, r.star_level, r.exact, r.show_lunar, r.birth_date, r.name, r.gender});
    return out;
}

QList<EvaluatedRecord> evaluated_records(const QList<LibraryRecord> &records) {
    QList<EvaluatedRecord> out;
    out.reserve(records.size());
    for (const LibraryRecord &r : records)
        out.append({r.item_number, r.item_name, r.image_index, r.levels});
    return out;
}

bool find_person_record(db::Engine &engine, int item_number) { return people::go_to_number(engine, item_number); }

ListedPerson check_listed_person(db::Engine &engine, int item_number, const QString &name) {
    if (!find_person_record(engine, item_number))
        return ListedPerson::Gone;
    // A different 姓名 under the same number means the number now belongs to someone else.
    return engine.read(u"姓名"_s).toString() == name ? ListedPerson::Same : ListedPerson::Renamed;
}

void say_renamed(QWidget *dialog_parent) {
    ui::show_message(dialog_parent, u"此人已删除或已更名，请重新打开本窗口。"_s, u"提示"_s);
}

std::optional<int> locate_listed_person(db::Engine &engine, int item_number, const QString &name,
                                        QWidget *dialog_parent) {
    switch (check_listed_person(engine, item_number, name)) {
    // A number that nobody holds maps to the root position 0, not to a failure.
    case ListedPerson::Gone: return 0; // nobody holds the number any more: the root
    case ListedPerson::Renamed: say_renamed(dialog_parent); return std::nullopt;
    case ListedPerson::Same: break;
    }
    // Only the Same case gets here, and check_listed_person has already moved the engine to the
    // matching record.
    return engine.read(field::kPosition).toInt();
}

// Every record is scanned because several may share one item number. Each one that matches is
// written.
bool write_star_level(db::Engine &engine, int item_number, int level) {
    db::Database *db = people::open_library_db(engine);
    if (!db)
        return false;
    db::Transaction tx(engine);
    bool written = true;
    // The loop stops at the first failed move or write, and then the commit is skipped.
    for (int i = 1; written && i <= db->record_count(); ++i) {
        written = db->go_to(i);
        if (written && db->read_int(field::kNumber) == item_number)
            written = db->write(u"星级"_s, level);
    }
    return written && tx.commit();
}

int stored_star_level(db::Engine &engine, int item_number) {
    // An unknown number gives 0, the same value as a stored zero.
    return find_person_record(engine, item_number) ? engine.read(u"星级"_s).toInt() : 0;
}

} // namespace nexalia::relations
