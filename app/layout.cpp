#include "app/layout.h"

namespace nexalia::app {

QRect Placement::applied_to(const QRect &d) const {
    return QRect(x == kKeep ? d.x() : x, y == kKeep ? d.y() : y, width == kKeep ? d.width() : width,
                 height == kKeep ? d.height() : height);
}

namespace {
constexpr int K = Placement::kKeep;

struct Builder {
    QList<Placement> list;
    void at(const QString &name, int x, int y, int w, int h) { list.append({name, x, y, w, h}); }
    void width(const QStringList &names, int w) {
        for (const QString &n : names)
            at(n, K, K, w, K);
    }
    void left(const QStringList &names, int x) {
        for (const QString &n : names)
            at(n, x, K, K, K);
    }
};

QStringList numbered(const QString &stem, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << stem + QString::number(i);
    return out;
}
} // namespace

QList<Placement> page_placements(int W, int H) {
    Builder b;
    const int right = W - 416; // right-hand column of the record pages
    const int right_box = right + 64;
    // Backgrounds and the edit buttons of the record pages.
    for (const QString &n : numbered(QStringLiteral("底色标签"), 1, 7))
        b.at(n, 0, 0, W - 2, H - 26);
    const QStringList edit_buttons = numbered(QStringLiteral("开始修改"), 1, 5) << QStringLiteral("导出CSV按钮");
    const QStringList cancel_buttons = numbered(QStringLiteral("取消"), 1, 5) << QStringLiteral("导出EXCEL按钮");
    for (const QString &n : edit_buttons)
        b.at(n, W / 2 - 107, H - 62, K, K);
    for (const QString &n : cancel_buttons)
        b.at(n, W / 2 + 25, H - 62, K, K);

    // General page.
    b.left({QStringLiteral("头像图片框")}, W - 218);
    b.left({QStringLiteral("头像操作按钮")}, W - 158);
    b.width({QStringLiteral("称呼称谓编辑框"), QStringLiteral("与己关系编辑框"), QStringLiteral("居住地址编辑框"),
             QStringLiteral("工作地址编辑框")},
            W - 317);
    b.width({QStringLiteral("通讯地址编辑框")}, W - 123);
    b.at(QStringLiteral("常规备注编辑框"), K, K, W - 64, H - 463);

    // Personal page.
    b.width({QStringLiteral("英文名编辑框"), QStringLiteral("身高体重编辑框"), QStringLiteral("爱好编辑框"),
             QStringLiteral("特长编辑框"), QStringLiteral("学历编辑框"), QStringLiteral("毕业院校编辑框"),
             QStringLiteral("国家地区编辑框")},
            W - 517);
    b.left({QStringLiteral("配偶标签"), QStringLiteral("家庭成员标签"), QStringLiteral("家邮标签"),
            QStringLiteral("网讯按钮2"), QStringLiteral("个邮按钮2"), QStringLiteral("个主按钮2"),
            QStringLiteral("生日常显外形框")},
           right);
    b.left({QStringLiteral("配偶编辑框"), QStringLiteral("家庭成员编辑框"), QStringLiteral("家邮编辑框"),
            QStringLiteral("网讯编辑框2"), QStringLiteral("个邮编辑框2"), QStringLiteral("个主编辑框2")},
           right_box);
    b.width({QStringLiteral("家庭住址编辑框")}, W - 123);
    b.at(QStringLiteral("个人备注编辑框"), K, K, W - 64, H - 471);

    // Occupation page.
    b.width({QStringLiteral("单位名称编辑框")}, W - 340);
    b.left({QStringLiteral("单位邮编标签")}, W - 250);
    b.left({QStringLiteral("单位邮编编辑框")}, W - 186);
    b.width({QStringLiteral("单位地址编辑框"), QStringLiteral("工作内容编辑框")}, W - 167);
    b.width({QStringLiteral("职业编辑框"), QStringLiteral("部门编辑框"), QStringLiteral("领导编辑框")}, W - 517);
    b.left({QStringLiteral("职位标签"), QStringLiteral("单位办公室标签"), QStringLiteral("单位同事标签"),
            QStringLiteral("单邮按钮2"), QStringLiteral("单主按钮2")},
           right);
    b.left({QStringLiteral("职位编辑框"), QStringLiteral("办公室编辑框"), QStringLiteral("同事编辑框"),
            QStringLiteral("单邮编辑框2"), QStringLiteral("单主编辑框2")},
           right_box);
    b.at(QStringLiteral("职业备注编辑框"), K, K, W - 64, H - 401);

    // Related materials page.
    b.at(QStringLiteral("影音分组框"), K, K, W - 54, H - 73);
    b.left({QStringLiteral("添加资料文件按钮")}, W - 230);
    b.left({QStringLiteral("删除资料文件按钮")}, W - 146);
    b.at(QStringLiteral("影音超级列表框"), K, K, W - 78, H - 169);
    b.width({QStringLiteral("等候透明标签")}, W - 78);
    b.at(QStringLiteral("相关资料注明透明标签"), K, H - 60, W - 60, K);

    // Interpersonal and customer pages: the inner tab controls.
    const int inner = W - 52;
    b.at(QStringLiteral("人际选择夹"), 24, K, W - 48, H - 98);
    b.width({QStringLiteral("总交往内容编辑框"), QStringLiteral("总交往策略编辑框"), QStringLiteral("角色内容编辑框"),
             QStringLiteral("角色策略编辑框"), QStringLiteral("交往内容编辑框"), QStringLiteral("交往策略编辑框")},
            inner - 80);
    b.at(QStringLiteral("建议超级编辑框"), K, K, W - 128, H - 422);
    b.at(QStringLiteral("客户选择夹"), K, K, W - 48, H - 98);
    b.width({QStringLiteral("客户类别外形框"), QStringLiteral("客户评估外形框"), QStringLiteral("商品超级列表框"),
             QStringLiteral("编辑商品分组框")},
            inner - 40);
    b.width({QStringLiteral("客户评估柱状图控件")}, inner - 60);
    b.left({QStringLiteral("客户评估颜色选择器")}, inner - 220); // over the chart's top right, its legend box
    b.at(QStringLiteral("客户概况编辑框"), K, K, inner - 40, H - 520);
    b.at(QStringLiteral("商品超级列表框"), K, K, inner - 40, H - 468);
    b.at(QStringLiteral("编辑商品分组框"), K, H - 428, inner - 40, K);
    const int orders = (H - 336) / 2; // the order list and the item list share what the edit tabs leave
    b.at(QStringLiteral("订单超级列表框"), 24, K, W - 96, orders);
    b.at(QStringLiteral("订单详情透明标签"), K, orders + 34, K, K);
    b.at(QStringLiteral("订单详情超级列表框"), 24, orders + 56, W - 96, orders);
    b.at(QStringLiteral("订单编辑高级选择夹"), K, 2 * orders + 62, W - 96, K);

    // Search page.
    b.width({QStringLiteral("搜索编辑框")}, W - 255);
    b.left({QStringLiteral("搜索按钮")}, W - 136);
    b.at(QStringLiteral("搜索超级列表框"), K, K, W - 120, H - 260);
    b.at(QStringLiteral("清空搜索按钮"), W - 180, H - 118, K, K);

    // Settings page: the eight frames and what sits at their right ends.
    const int fw = W - 79;
    b.width({QStringLiteral("登陆设置外形框"), QStringLiteral("快捷方式设置外形框"),
             QStringLiteral("软件名称设置外形框"), QStringLiteral("选择夹设置外形框"),
             QStringLiteral("数据库设密外形框"), QStringLiteral("数据库初始目录外形框"),
             QStringLiteral("默认分组外形框"), QStringLiteral("皮肤颜色外形框")},
            fw);
    b.width({QStringLiteral("软件名称编辑框")}, fw - 200);
    b.left({QStringLiteral("软件名称按钮"), QStringLiteral("确定密码按钮"), QStringLiteral("浏览目录按钮"),
            QStringLiteral("确定分组按钮")},
           fw - 96);
    b.width({QStringLiteral("数据库全路径标签")}, fw - 110);
    b.width({QStringLiteral("数据库加密透明标签")}, fw - 4);
    b.width(
        {QStringLiteral("数据库初始目录标签"), QStringLiteral("自定分组编辑框"), QStringLiteral("自定分组透明标签")},
        fw - 130);
    b.width({QStringLiteral("彩条标签")}, fw - 360);

    // Print page.
    const int grid = H - 248;
    b.at(QStringLiteral("资料高表"), 50, 40, W - 100, grid * 5 / 8);
    b.at(QStringLiteral("资料选择外形框"), 50, 48 + grid * 5 / 8, W - 100, K);
    b.at(QStringLiteral("图片选择外形框"), 50, 96 + grid * 5 / 8, W - 100, K);
    b.at(QStringLiteral("打印图片标签"), K, grid * 5 / 8 + 140, K, K);
    b.at(QStringLiteral("图片高表"), 50, grid * 5 / 8 + 162, W - 100, grid * 3 / 8);
    b.at(QStringLiteral("资料打印预览按钮"), W / 2 - 200, H - 68, K, K);
    b.at(QStringLiteral("打印资料按钮"), W / 2 - 110, H - 68, K, K);
    b.at(QStringLiteral("图片打印预览按钮"), W / 2 + 28, H - 68, K, K);
    b.at(QStringLiteral("打印图片按钮"), W / 2 + 118, H - 68, K, K);

    // Tools and export pages.
    for (const QString &n :
         {QStringLiteral("工具超文本浏览框"), QStringLiteral("超文本掩盖标签"), QStringLiteral("邮件群发外形框")})
        b.at(n, 30, 66, W - 60, H - 110);
    b.at(QStringLiteral("导出项目选择列表框"), 32, 64, W - 64, H - 140);
    return b.list;
}

ShellGeometry shell_geometry(int CW, int CH, bool widened) {
    ShellGeometry g;
    const int W = CW - 258, H = CH - 102;
    const int top = 78; // below the menu bar and the toolbar
    g.skin = QRect(0, 0, CW, CH);
    g.menu_bar = QRect(0, 0, CW + 20, 24);
    g.toolbar = QRect(0, 24, CW + 20, 52);
    g.status_bar = QRect(0, CH - 22, CW, 22);
    g.status_part0_width = CW - 200;
    g.tabs = QRect(250, top, W, H);
    if (widened) {
        g.tree = QRect(6, top, CW - 14, H);
        g.toggle = QRect(CW - 16, CH / 2 - 50, 7, 100);
    } else {
        g.tree = QRect(6, top, 236, H);
        g.toggle = QRect(243, CH / 2 - 50, 7, 100);
    }
    return g;
}

} // namespace nexalia::app
