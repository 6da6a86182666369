/*
 * Describes the person record as a fixed list of named, typed fields. It offers lookup of one
 * field by its name and creation of a library file with all the fields. It also builds the paths
 * of the two scratch libraries in the run directory and removes those libraries together with
 * their side files.
 */
#include "library/person_schema.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace nexalia::library {

// Built once, on the first call, as a function-local static, so the reference returned here and
// the pointers person_field returns stay valid until the program ends. Each entry gives a name, a
// type and a number, and this list order is the order handed to engine.create.
const QList<db::FieldDef> &person_fields() {
    using T = db::FieldType;
    // clang-format off
    static const QList<db::FieldDef> fields = {
        {u"姓名"_s, T::Text, 30},
        {u"性别"_s, T::Integer, 20},
        {u"出生日"_s, T::DateTime, 20},
        {u"显示农历"_s, T::Logical, 20},
        {u"生日准确"_s, T::Logical, 20},
        {u"婚姻"_s, T::Integer, 20},
        {u"英文名"_s, T::Text, 30},
        {u"网名"_s, T::Text, 30},
        {u"昵称"_s, T::Text, 30},
        {u"身高体重"_s, T::Text, 40},
        {u"爱好"_s, T::Text, 60},
        {u"特长"_s, T::Text, 60},
        {u"学历"_s, T::Text, 60},
        {u"毕业院校"_s, T::Text, 60},
        {u"配偶"_s, T::Text, 20},
        {u"家庭成员"_s, T::Text, 60},
        {u"国家地区"_s, T::Text, 20},
        {u"家址邮编"_s, T::Text, 20},
        {u"家庭住址"_s, T::Text, 120},
        {u"称呼称谓"_s, T::Text, 70},
        {u"与己关系"_s, T::Text, 70},
        {u"居住地址"_s, T::Text, 120},
        {u"工作地址"_s, T::Text, 120},
        {u"通讯地址"_s, T::Text, 120},
        {u"家庭电话"_s, T::Text, 30},
        {u"家庭传真"_s, T::Text, 30},
        {u"移动电话1"_s, T::Text, 30},
        {u"移动电话2"_s, T::Text, 30},
        {u"个人电邮1"_s, T::Text, 60},
        {u"个人电邮2"_s, T::Text, 60},
        {u"QQ1"_s, T::Text, 30},
        {u"QQ2"_s, T::Text, 30},
        {u"MSN"_s, T::Text, 30},
        {u"UC"_s, T::Text, 30},
        {u"个人主页1"_s, T::Text, 60},
        {u"个人主页2"_s, T::Text, 60},
        {u"职业类型"_s, T::Integer, 20},
        {u"单位名称"_s, T::Text, 80},
        {u"单位邮编"_s, T::Text, 20},
        {u"单位地址"_s, T::Text, 80},
        {u"职业"_s, T::Text, 60},
        {u"职位"_s, T::Text, 60},
        {u"部门"_s, T::Text, 60},
        {u"办公室"_s, T::Text, 60},
        {u"领导"_s, T::Text, 60},
        {u"同事"_s, T::Text, 60},
        {u"工作内容"_s, T::Text, 80},
        {u"单位电话1"_s, T::Text, 30},
        {u"单位电话2"_s, T::Text, 30},
        {u"单位传真1"_s, T::Text, 30},
        {u"单位传真2"_s, T::Text, 30},
        {u"单位电邮1"_s, T::Text, 60},
        {u"单位电邮2"_s, T::Text, 60},
        {u"单位主页1"_s, T::Text, 60},
        {u"单位主页2"_s, T::Text, 60},
        {u"图片资料"_s, T::Memo, 20},
        {u"声音资料"_s, T::Memo, 20},
        {u"视频资料"_s, T::Memo, 20},
        {u"其它资料"_s, T::Memo, 20},
        {u"常规备注"_s, T::Memo, 20},
        {u"个人备注"_s, T::Memo, 20},
        {u"职业备注"_s, T::Memo, 20},
        {u"项目名称"_s, T::Text, 30},
        {u"照片"_s, T::Bytes, 20},
        {u"项目级索"_s, T::Real, 20},
        {u"项目编号"_s, T::Integer, 20},
        {u"项目索引"_s, T::Integer, 20},
        {u"父项索引"_s, T::Integer, 20},
        {u"图片索引"_s, T::Integer, 20},
        {u"选中图片索引"_s, T::Integer, 20},
        {u"展开项目"_s, T::Logical, 20},
        {u"剪切项目"_s, T::Logical, 20},
        {u"临时操作"_s, T::Logical, 20},
        {u"复制索引"_s, T::Text, 20},
        {u"复制父项"_s, T::Text, 20},
        {u"星级"_s, T::Integer, 20},
        {u"职权级别"_s, T::Text, 40},
        {u"商业收入"_s, T::Text, 30},
        {u"技术级别"_s, T::Text, 30},
        {u"人际能量"_s, T::Text, 30},
        {u"诚信级别"_s, T::Text, 30},
        {u"助人级别"_s, T::Text, 30},
        {u"债务级别"_s, T::Text, 30},
        {u"违法风险"_s, T::Text, 30},
        {u"关系级别"_s, T::Text, 30},
        {u"我的意向"_s, T::Text, 20},
        {u"事件提醒"_s, T::Memo, 20},
        {u"事件历史"_s, T::Memo, 20},
        {u"客户类别"_s, T::Text, 30},
        {u"客户评估"_s, T::Text, 100},
        {u"客户概况"_s, T::Memo, 20},
        {u"需求商品"_s, T::Memo, 20},
        {u"经销商品"_s, T::Memo, 20},
        {u"供货商品"_s, T::Memo, 20},
        {u"未结订单"_s, T::Memo, 20},
        {u"已结订单"_s, T::Memo, 20},
    };
    // clang-format on
    return fields;
}

// A linear search by exact name; the first match wins, and an unknown name gives nullptr.
const db::FieldDef *person_field(const QString &name) {
    for (const db::FieldDef &f : person_fields())
        if (f.name == name)
            return &f;
    return nullptr;
}

bool create_library_file(db::Engine &engine, const QString &path) { return engine.create(path, person_fields()); }

// The scratch libraries live in the run directory under fixed names, the same names
// delete_scratch_library_files removes.
QString temp_library_path(const QString &run_directory) { return run_directory + u"/临时库.edb"_s; }

QString sort_library_path(const QString &run_directory) { return run_directory + u"/排序库.edb"_s; }

void delete_scratch_library_files(const QString &run_directory) {
    // Each of the four files, .edb and .edt for both scratch libraries, is removed together with a
    // -journal and a .lock file beside it: twelve removals in all. QFile::remove returns false for
    // a file that is not there, and that result is ignored.
    for (const QString &name : {u"排序库.edb"_s, u"排序库.edt"_s, u"临时库.edb"_s, u"临时库.edt"_s}) {
        QFile::remove(run_directory + u'/' + name);
        QFile::remove(run_directory + u'/' + name + u"-journal"_s);
        QFile::remove(run_directory + u'/' + name + u".lock"_s); // the engine's lock beside the file
    }
}

} // namespace nexalia::library
