/*
 * Holds the caption table of the occupation page: one row for each occupation type, built at
 * compile time. make turns seven captions, a contact prefix and a vocabulary of eight contact
 * captions into a row. It pairs each caption with its label's object name and its field in the
 * fixed order of OccupationFieldLabels::fields, with 工作地址 first and the same for every type.
 * occupation_field_labels hands out a row by type number, and caption_of_field looks a field up
 * within that row.
 */
#include "people/occupation_labels.h"

namespace nexalia::people {

namespace {

using Vocabulary = std::array<QStringView, kWorkContactCount>;

// Each vocabulary lists its captions in WorkContact order, so contact(WorkContact::Fax) reads the
// third entry, such as "单位传真".
constexpr Vocabulary kUnit = {u"单位电话", u"单位电话2", u"单位传真", u"单位传真2",
                              u"单位电邮", u"单位电邮2", u"单位主页", u"单位主页2"};
constexpr Vocabulary kBusiness = {u"业务电话", u"业务电话2", u"业务传真", u"业务传真2",
                                  u"业务电邮", u"业务电邮2", u"业务主页", u"业务主页2"};
constexpr Vocabulary kSchool = {u"学校电话", u"学校电话2", u"学校传真", u"学校传真2",
                                u"学校电邮", u"学校电邮2", u"学校主页", u"学校主页2"};

// The captions of one row, in the order of OccupationFieldLabels::fields
// after 工作地址标签.
struct Row {
    // The captions for 单位名称 to 工作内容, in the order make places them after 工作地址.
    QStringView unit_name, occupation, department, office, leader, colleagues, work_content;
};

// Only the captions vary between rows; the label object names and the field names are the same in
// every row, so the page can relabel the same widgets for any type.
constexpr OccupationFieldLabels make(const Row &r, QStringView prefix, const Vocabulary &contacts) {
    return OccupationFieldLabels{
        {{
            {u"工作地址标签", u"工作地址", u"工作地址"},
            {u"单位名称标签", u"单位名称", r.unit_name},
            {u"单位职业标签", u"职业", r.occupation},
            {u"单位部门标签", u"部门", r.department},
            {u"单位办公室标签", u"办公室", r.office},
            {u"单位领导标签", u"领导", r.leader},
            {u"单位同事标签", u"同事", r.colleagues},
            {u"单位工作内容标签", u"工作内容", r.work_content},
        }},
        prefix,
        contacts,
    };
}

// Types 0, 1 and 2 share the first row.
constexpr std::array<OccupationFieldLabels, kOccupationTypeCount> kRows = {
    make({u"单位名称", u"职业", u"部门", u"办公室", u"领导", u"同事", u"工作内容"}, u"单位", kUnit),
    make({u"单位名称", u"职业", u"部门", u"办公室", u"领导", u"同事", u"工作内容"}, u"单位", kUnit),
    make({u"单位名称", u"职业", u"部门", u"办公室", u"领导", u"同事", u"工作内容"}, u"单位", kUnit),
    make({u"执业场所", u"职业", u"业务范围", u"主要产品", u"负责人", u"主要人员", u"工作内容"}, u"业务", kBusiness),
    make({u"生产单位", u"职业", u"生产项目", u"主要产品", u"负责人", u"主要人员", u"工作内容"}, u"业务", kBusiness),
    make({u"打工单位", u"职业/工种", u"工作场所", u"自定义", u"领导/老板", u"主要人员", u"工作内容"}, u"单位", kUnit),
    make({u"单位名称", u"职业", u"部门", u"自定义", u"领导", u"同事/战友", u"工作内容"}, u"单位", kUnit),
    make({u"学校名称", u"专业", u"届/系", u"班级", u"领导/老师", u"同学", u"专业简介"}, u"学校", kSchool),
};

} // namespace

// A linear search over the eight entries. A field that names none of them, such as "姓名", gives the
// empty view.
QStringView OccupationFieldLabels::caption_of_field(QStringView field) const {
    for (const OccupationFieldCaption &f : fields) {
        if (f.field == field)
            return f.caption;
    }
    return {};
}

const OccupationFieldLabels &occupation_field_labels(int type) {
    // A type outside 0 to 7, such as -1 or 8, falls back on row 0, so the index into kRows always
    // stays in range.
    return kRows[type >= 0 && type < kOccupationTypeCount ? type : 0];
}

} // namespace nexalia::people
