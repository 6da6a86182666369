// The captions of the occupation page for each occupation type (职业类型):
// the field labels and the vocabulary of the work contact items. The same
// fields serve an official, an employee, a self-employed person, a farmer, a
// migrant worker, a soldier and a student; only their captions change. The
// print page labels its occupation rows with the same table. No widgets.
#pragma once

#include <QStringView>

#include <array>

namespace nexalia::people {

// 职业类型组合框's items, in the order of their numbers 0 to 7.
inline constexpr int kOccupationTypeCount = 8;
inline constexpr std::array<QStringView, kOccupationTypeCount> kOccupationTypeNames = {
    u"请先选择职业类型！",
    u"政府机关单位人员",
    u"企业事业单位人员",
    u"个体、自由职业",
    u"农林牧渔业",
    u"打工者",
    u"部队",
    u"学生",
};

// One relabelled field of the occupation page.
struct OccupationFieldCaption {
    QStringView label;   // the label's object name on the occupation page
    QStringView field;   // the person field it names
    QStringView caption; // its text for the type
};

// The work contact items in vocabulary order.
enum class WorkContact { Phone, Phone2, Fax, Fax2, Email, Email2, Homepage, Homepage2 };
inline constexpr int kWorkContactCount = 8;

struct OccupationFieldLabels {
    // 工作地址标签 first (always "工作地址"), then 单位名称标签, 单位职业标签,
    // 单位部门标签, 单位办公室标签, 单位领导标签, 单位同事标签, 单位工作内容标签:
    // the order in which the page writes them.
    std::array<OccupationFieldCaption, 8> fields;
    // "单位", "业务" or "学校": the prefix of the work contact captions.
    QStringView contact_prefix;
    // The work contact captions, indexed by WorkContact ("单位电话", "单位电话2", …).
    std::array<QStringView, kWorkContactCount> contacts;

    QStringView contact(WorkContact c) const { return contacts[static_cast<int>(c)]; }
    // The caption of a person field, or an empty view when the field is not
    // one of the relabelled ones.
    QStringView caption_of_field(QStringView field) const;
};

// The row for an occupation type; a type outside 0 to 7 gives type 0's row.
const OccupationFieldLabels &occupation_field_labels(int type);

// The three prefixes of the work contact captions, each once.
inline constexpr std::array<QStringView, 3> kWorkContactPrefixes = {u"单位", u"业务", u"学校"};

} // namespace nexalia::people
