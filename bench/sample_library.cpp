/*
 * Builds and times sample data for the benchmarks. A fixed-seed generator fills a new person
 * library with one root, twenty groups and their persons, committing in batches. The other helpers
 * time writing into a fresh library, time an outside tool fed a script on its standard input, and
 * gather "name value" figures printed by a child run of this same program.
 */
#include "bench/sample_library.h"

#include "library/person_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>

#include <optional>

using namespace Qt::StringLiterals;

namespace nexalia::bench {

namespace {

QString person_name(QRandomGenerator &rng) {
    static const QString family =
        u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤"_s;
    static const QString given =
        u"伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超秀兰霞平刚桂英华玉兰萍红建国志文斌辉鹏宇浩然子涵梓萱欣怡"_s;
    // One family character followed by one or two given characters, each drawn uniformly; when
    // rng.bounded(2) gives 1, k is 2 and the name has three characters.
    QString n = family.at(rng.bounded(family.size()));
    for (int i = 0, k = 1 + rng.bounded(2); i < k; ++i)
        n += given.at(rng.bounded(given.size()));
    return n;
}

// Zero to three entries, so the result is empty when rng.bounded(4) gives 0. Days stop at 28, so
// every year and month gives a real date.
QString plan_list(QRandomGenerator &rng) {
    QString s;
    for (int i = 0, k = rng.bounded(4); i < k; ++i)
        s += u"%1年%2月%3日■拜访★生日★□★■■3■1■0■◎"_s.arg(2020 + rng.bounded(7))
                 .arg(1 + rng.bounded(12))
                 .arg(1 + rng.bounded(28));
    return s;
}

} // namespace

// Positions count from 0 in insertion order, groups included. With first_group 0 each group gets
// persons / 20, 500 for 10,000. With first_group 99 the first group gets 99 and the others (10000
// - 99) / 19 = 521 each, so 9,998 persons in all.
bool build_sample_library(db::Engine &engine, const QString &path, int persons, int first_group) {
    if (!library::create_library_file(engine, path) || !engine.open(path, library::kLibraryAlias))
        return false;
    // Seed 42 makes every build hold the same data. The single random photo is shared by the
    // roughly one person in ten who gets one.
    QRandomGenerator rng(42);
    const QByteArray photo = [&] {
        QByteArray b(30000, '\0');
        for (char &c : b)
            c = char(rng.bounded(256));
        return b;
    }();
    // Transactions of a few thousand persons: memory holds no more waiting at once.
    std::optional<db::Transaction> tx(std::in_place, engine);
    // Holds any earlier batch's failure until the final result.
    bool committed = true;
    int position = 0;
    // Returns the position it wrote, which later nodes use as their parent index; 项目编号 is that
    // position plus one.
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
        const int members = first_group == 0 ? persons / groups
                            : g == 0         ? first_group
                                             : (persons - first_group) / (groups - 1);
        for (int p = 0; p < members; ++p) {
            // The check runs before each person. Because position also counts groups, batches hold
            // slightly fewer than 5,000 persons.
            if (position % 5000 == 0) {
                committed = tx->commit() && committed;
                tx.emplace(engine);
            }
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
    return tx->commit() && committed;
}

// Creating the file comes before the timer starts and closing after it stops, so only opening, the
// write callback and the commit are timed.
double time_writing_new_library(db::Engine &engine, const QString &target, const std::function<void()> &write) {
    library::create_library_file(engine, target);
    QElapsedTimer t;
    t.start();
    engine.open(target, QStringLiteral("目标"));
    db::Transaction tx(engine);
    write();
    tx.commit();
    const double s = seconds(t);
    engine.close(QStringLiteral("目标"));
    return s;
}

// The time includes starting the process. Closing the write channel lets the tool see the end of
// its script, and the wait has no limit.
double run_tool(const QString &tool, const QStringList &arguments, const QByteArray &script) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(tool, arguments);
    p.write(script);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return seconds(t);
}

// An empty password gives no lines; otherwise the key and a 4096-byte page size lead the script.
QByteArray tool_key_lines(const QString &password) {
    if (password.isEmpty())
        return {};
    return "PRAGMA key = '" + password.toUtf8() + "';\nPRAGMA cipher_page_size = 4096;\n";
}

// Only output lines of exactly two space-separated parts count; "open 0.042" maps open to 0.042. A
// failed run prints its error output but still returns the figures it read.
QHash<QString, double> run_figures(const QStringList &arguments) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), arguments);
    p.waitForFinished(-1);
    QHash<QString, double> figures;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            figures.insert(QString::fromUtf8(parts[0]), parts[1].toDouble());
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
    return figures;
}

} // namespace nexalia::bench
