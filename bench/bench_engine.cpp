// Times the record engine against the sqlcipher command-line tool on the same
// 10,000-person library: a full scan reading five fields, a bulk append of
// 10,000 records in one transaction, and a sort into a new file.
//   bench_engine [work-folder]
#include "library/person_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace nexalia;
using namespace Qt::StringLiterals;

namespace {

const QString kTool = u"/usr/bin/sqlcipher"_s;

QString person_name(QRandomGenerator &rng)
{
    static const QString family = u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤"_s;
    static const QString given = u"伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超秀兰霞平刚桂英华玉兰萍红建国志文斌辉鹏宇浩然子涵梓萱欣怡"_s;
    QString n = family.at(rng.bounded(family.size()));
    for (int i = 0, k = 1 + rng.bounded(2); i < k; ++i)
        n += given.at(rng.bounded(given.size()));
    return n;
}

QString plan_list(QRandomGenerator &rng)
{
    QString s;
    for (int i = 0, k = rng.bounded(4); i < k; ++i)
        s += u"%1年%2月%3日■拜访★生日★□★■■3■1■0■◎"_s.arg(2020 + rng.bounded(7)).arg(1 + rng.bounded(12)).arg(1 + rng.bounded(28));
    return s;
}

// Builds the library: one root, 20 groups, persons spread over them.
bool build_library(db::Engine &engine, const QString &path, int persons)
{
    if (!library::create_library_file(engine, path) || !engine.open(path, library::kLibraryAlias))
        return false;
    QRandomGenerator rng(42);
    const QByteArray photo = [&] {
        QByteArray b(30000, '\0');
        for (char &c : b)
            c = char(rng.bounded(256));
        return b;
    }();
    db::Transaction tx(engine);
    int position = 0;
    auto node = [&](const QString &label, int parent, int image) {
        engine.add_blank();
        engine.write(u"项目名称"_s, label);
        engine.write(u"项目编号"_s, position + 1);
        engine.write(u"项目索引"_s, position);
        engine.write(u"父项索引"_s, parent);
        engine.write(u"图片索引"_s, image);
        engine.write(u"选中图片索引"_s, image + 1);
        return position++;
    };
    node(u"我"_s, -1, 0);
    const int groups = 20;
    for (int g = 0; g < groups; ++g) {
        const int group = node(u"分组%1"_s.arg(g + 1), 0, 4);
        for (int p = 0; p < persons / groups; ++p) {
            const QString name = person_name(rng);
            node(name, group, rng.bounded(2) * 2);
            engine.write(u"姓名"_s, name);
            engine.write(u"性别"_s, 1 + rng.bounded(2));
            engine.write(u"出生日"_s, double(15000 + rng.bounded(20000)));
            engine.write(u"生日准确"_s, true);
            engine.write(u"移动电话1"_s, u"13%1"_s.arg(rng.bounded(100000000, 999999999)));
            engine.write(u"个人电邮1"_s, u"user%1@example.com"_s.arg(position));
            engine.write(u"家庭住址"_s, u"北京市海淀区中关村大街%1号"_s.arg(rng.bounded(1000)));
            engine.write(u"单位名称"_s, u"某某科技有限公司"_s);
            engine.write(u"常规备注"_s, u"认识于一次行业会议，喜欢喝茶，孩子在读小学。"_s.repeated(1 + rng.bounded(5)));
            engine.write(u"事件提醒"_s, plan_list(rng));
            engine.write(u"事件历史"_s, plan_list(rng));
            engine.write(u"星级"_s, rng.bounded(7) - 3);
            engine.write(u"关系级别"_s, u"朋友"_s);
            if (rng.bounded(10) == 0)
                engine.write(u"照片"_s, photo);
        }
    }
    return tx.commit();
}

double seconds(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

double run_tool(const QString &db_path, const QByteArray &script)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(kTool, {db_path});
    p.write(script);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return seconds(t);
}

void report(const char *what, double ours, double tool)
{
    std::printf("%-44s engine %8.3f s   sqlcipher %8.3f s   ratio %5.2f\n", what, ours, tool, ours / tool);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(dir);
    const QString lib = dir + u"/bench.edb"_s;
    if (!QFile::exists(kTool)) {
        std::fprintf(stderr, "%s is missing (Debian package sqlcipher)\n", qPrintable(kTool));
        return 1;
    }

    db::Engine engine;
    QElapsedTimer t;
    t.start();
    if (!build_library(engine, lib, 10000)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    std::printf("built a library of %d records (%.1f MB) in %.3f s\n", engine.record_count(),
                QFileInfo(lib).size() / 1e6, seconds(t));
    engine.close_all();

    // Each figure is the best of three runs, against a machine that may be busy.
    auto best = [](auto &&run) {
        double b = 1e9;
        for (int i = 0; i < 3; ++i)
            b = std::min(b, run());
        return b;
    };
    auto remove = [](const QString &f) { QFile::remove(f); };

    // 1. Full scan reading five fields (the open included, as for the tool).
    qint64 checksum = 0;
    const double scan = best([&] {
        QElapsedTimer t;
        t.start();
        engine.open(lib, library::kLibraryAlias);
        for (int n = 1; n <= engine.record_count(); ++n) {
            engine.go_to(n);
            checksum += engine.read(u"项目索引"_s).toInt() + engine.read(u"父项索引"_s).toInt()
                + engine.read(u"项目名称"_s).toString().size() + engine.read(u"图片索引"_s).toInt()
                + engine.read(u"出生日"_s).toDouble();
        }
        const double s = seconds(t);
        engine.close_all();
        return s;
    });
    const double scan_tool = best([&] {
        return run_tool(lib, "SELECT \"项目索引\", \"父项索引\", \"项目名称\", \"图片索引\", \"出生日\" FROM records;\n");
    });
    report("open + full scan reading 5 fields", scan, scan_tool);

    // 2. Bulk append of every record into an empty library, one transaction.
    engine.open(lib, library::kLibraryAlias);
    const QString target = dir + u"/append.edb"_s;
    const double append = best([&] {
        library::create_library_file(engine, target);
        QElapsedTimer t;
        t.start();
        engine.open(target, u"目标"_s);
        db::Transaction tx(engine);
        engine.append(library::kLibraryAlias);
        tx.commit();
        const double s = seconds(t);
        engine.close(u"目标"_s);
        return s;
    });
    const double append_tool = best([&] {
        library::create_library_file(engine, target);
        return run_tool(target, "ATTACH '" + lib.toUtf8() + "' AS src KEY '';\nBEGIN;\n"
                                "INSERT INTO records SELECT * FROM src.records;\n"
                                "INSERT INTO byte_sets SELECT * FROM src.byte_sets;\nCOMMIT;\n");
    });
    report("bulk append of 10,000 records", append, append_tool);

    // 3. Sort into a new file.
    const QString sorted = dir + u"/sorted.edb"_s;
    const double sort = best([&] {
        remove(sorted);
        engine.set_current(library::kLibraryAlias);
        QElapsedTimer t;
        t.start();
        engine.sort(sorted, {u"姓名"_s});
        return seconds(t);
    });
    const double sort_tool = best([&] {
        remove(sorted);
        return run_tool(lib, "ATTACH '" + sorted.toUtf8() + "' AS dst KEY '';\nBEGIN;\n"
                             "CREATE TABLE dst.fields AS SELECT * FROM fields;\n"
                             "CREATE TABLE dst.records AS SELECT * FROM records ORDER BY \"姓名\";\n"
                             "CREATE TABLE dst.byte_sets AS SELECT * FROM byte_sets;\nCOMMIT;\n");
    });
    report("sort by 姓名 into a new file", sort, sort_tool);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
