// What the reminders, the own relation energy and the relationship-level
// window read of every record of the open library, in one read-only pass
// over "人际库" (no sorted copy: the records of an encrypted library must not
// reach the disk in clear).
#pragma once

#include "relations/birthdays.h"
#include "relations/evaluation.h"
#include "relations/plan_reminders.h"

#include <QList>
#include <optional>

class QWidget;

namespace nexalia::db {
class Engine;
}

namespace nexalia::relations {

struct LibraryRecord {
    qint32 item_number = 0;                         // 项目编号
    qint32 position = 0;                            // 项目索引
    QString item_name;                              // 项目名称
    qint32 image_index = 0;                         // 图片索引
    QString name;                                   // 姓名
    qint32 gender = 0;                              // 性别
    qint32 star_level = 0;                          // 星级
    bool exact = false;                             // 生日准确
    bool show_lunar = false;                        // 显示农历
    dates::DateTime birth_date = dates::kEmptyDate; // 出生日
    QString pending_plans;                          // 事件提醒
    LevelTexts levels;
};

// Every record in file order; "人际库" is the current database afterwards.
// A failed read gives no records.
QList<LibraryRecord> read_library_records(db::Engine &engine);

QList<PlanHolder> plan_holders(const QList<LibraryRecord> &records);
QList<BirthdayPerson> birthday_persons(const QList<LibraryRecord> &records);
QList<EvaluatedRecord> evaluated_records(const QList<LibraryRecord> &records);

// Makes "人际库" current on the first record numbered item_number; false when none.
bool find_person_record(db::Engine &engine, int item_number);

// Whether the person a list row names (by 项目编号 and 姓名) is still the
// one that holds the number.
enum class ListedPerson { Gone, Same, Renamed };
ListedPerson check_listed_person(db::Engine &engine, int item_number, const QString &name);

// Writes 星级 into every record numbered item_number in one transaction;
// false (nothing written) when a write failed.
bool write_star_level(db::Engine &engine, int item_number, int level);
// The stored 星级 of the first record numbered item_number (0 when none).
int stored_star_level(db::Engine &engine, int item_number);

// The tree position of the person a list row names, by its 项目编号: the
// first record of that number; the root "我" (0) when none holds it. When the
// number now belongs to a person with another 姓名 (deleted and the number
// given again), says so and gives nothing.
std::optional<int> locate_listed_person(db::Engine &engine, int item_number, const QString &name,
                                        QWidget *dialog_parent);
// "此人已删除或已更名，请重新打开本窗口。"
void say_renamed(QWidget *dialog_parent);

} // namespace nexalia::relations
