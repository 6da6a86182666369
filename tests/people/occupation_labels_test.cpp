/*
 * Checks the caption tables for occupation types. For each type from 0 to 7, and for the
 * out-of-range types -1 and 8 that get type 0's row, it checks the eight relabelled person fields
 * and their captions. It also checks the work-contact names, which are a prefix followed by fixed
 * suffixes. It then checks that each relabelled field names a person-schema field, that
 * caption_of_field maps a field back to its caption, and that the contact items' captions agree
 * with these tables for every type from -1 to kOccupationTypeCount.
 */
#include "library/person_schema.h"
#include "people/contact_items.h"
#include "people/occupation_labels.h"

#include <gtest/gtest.h>

// gtest picks up this overload to show QString values in failure messages as quoted text rather
// than as raw bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia {
namespace {

using namespace people;

TEST(OccupationLabels, FieldCaptionsOfEachType) {
    // 工作地址标签, 单位名称标签, 单位职业标签, 单位部门标签, 单位办公室标签, 单位领导标签,
    // 单位同事标签, 单位工作内容标签; then the contact prefix.
    const struct {
        int type;
        std::array<const char *, 8> captions;
        // The prefix from which every work-contact name of the type is built.
        const char *prefix;
    } rows[] = {
        {0, {"工作地址", "单位名称", "职业", "部门", "办公室", "领导", "同事", "工作内容"}, "单位"},
        {1, {"工作地址", "单位名称", "职业", "部门", "办公室", "领导", "同事", "工作内容"}, "单位"},
        {2, {"工作地址", "单位名称", "职业", "部门", "办公室", "领导", "同事", "工作内容"}, "单位"},
        {3, {"工作地址", "执业场所", "职业", "业务范围", "主要产品", "负责人", "主要人员", "工作内容"}, "业务"},
        {4, {"工作地址", "生产单位", "职业", "生产项目", "主要产品", "负责人", "主要人员", "工作内容"}, "业务"},
        {5, {"工作地址", "打工单位", "职业/工种", "工作场所", "自定义", "领导/老板", "主要人员", "工作内容"}, "单位"},
        {6, {"工作地址", "单位名称", "职业", "部门", "自定义", "领导", "同事/战友", "工作内容"}, "单位"},
        {7, {"工作地址", "学校名称", "专业", "届/系", "班级", "领导/老师", "同学", "专业简介"}, "学校"},
        // Outside 0 to 7: type 0's row.
        {-1, {"工作地址", "单位名称", "职业", "部门", "办公室", "领导", "同事", "工作内容"}, "单位"},
        {8, {"工作地址", "单位名称", "职业", "部门", "办公室", "领导", "同事", "工作内容"}, "单位"},
    };
    // The label of each of the eight fields, in the order the fields array must hold them; these
    // are the same for every type.
    const char *labels[] = {"工作地址标签",   "单位名称标签", "单位职业标签", "单位部门标签",
                            "单位办公室标签", "单位领导标签", "单位同事标签", "单位工作内容标签"};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.type);
        const OccupationFieldLabels &l = occupation_field_labels(r.type);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(l.fields[i].label, QString::fromUtf8(labels[i]));
            EXPECT_EQ(l.fields[i].caption, QString::fromUtf8(r.captions[i])) << labels[i];
        }
        EXPECT_EQ(l.contact_prefix, QString::fromUtf8(r.prefix));
        // Contact names are the prefix followed by these suffixes, in the order of the contacts
        // array; for example, type 7 gives 学校 plus 传真2, which is 学校传真2.
        const char *suffixes[] = {"电话", "电话2", "传真", "传真2", "电邮", "电邮2", "主页", "主页2"};
        for (int i = 0; i < kWorkContactCount; ++i)
            EXPECT_EQ(l.contacts[i], QString::fromUtf8(r.prefix) + QString::fromUtf8(suffixes[i]));
        // contact() with an enum must give the same entry as indexing the contacts array.
        EXPECT_EQ(l.contact(WorkContact::Fax2), QString::fromUtf8(r.prefix) + QStringLiteral("传真2"));
    }
}

TEST(OccupationLabels, FieldsAreThoseOfThePersonAndCaptionsFollowThem) {
    for (int type = 0; type < kOccupationTypeCount; ++type) {
        for (const OccupationFieldCaption &f : occupation_field_labels(type).fields) {
            bool found = false;
            // A plain linear search is enough here; a field is found when some schema entry has
            // the same name.
            for (const db::FieldDef &d : library::person_fields())
                found = found || d.name == f.field;
            EXPECT_TRUE(found) << f.field.toString().toStdString();
            // caption_of_field must map the field name back to the caption listed with it.
            EXPECT_EQ(occupation_field_labels(type).caption_of_field(f.field), f.caption);
        }
    }
    EXPECT_EQ(occupation_field_labels(7).caption_of_field(u"单位名称"), u"学校名称");
    EXPECT_EQ(occupation_field_labels(5).caption_of_field(u"职业"), u"职业/工种");
    // A field whose caption equals its own name is still found.
    EXPECT_EQ(occupation_field_labels(3).caption_of_field(u"工作地址"), u"工作地址");
    EXPECT_TRUE(occupation_field_labels(3).caption_of_field(u"职位").isEmpty()); // not relabelled
}

TEST(OccupationLabels, ContactVocabularyIsTheCaptionOfTheWorkVariants) {
    // The menus and buttons take their captions from the vocabulary; the contact
    // items compare captions with it, so both tables must agree.
    for (int type = -1; type <= kOccupationTypeCount; ++type) {
        for (const contacts::VariantInfo &v : contacts::variants()) {
            // Only variants that carry a work contact take part, so v.work can be dereferenced
            // below.
            if (!v.work)
                continue;
            EXPECT_EQ(contacts::caption(v.variant, type), occupation_field_labels(type).contact(*v.work)) << type;
        }
    }
    EXPECT_EQ(kOccupationTypeNames[3], u"个体、自由职业");
    EXPECT_EQ(kOccupationTypeNames[7], u"学生");
}

} // namespace
} // namespace nexalia
