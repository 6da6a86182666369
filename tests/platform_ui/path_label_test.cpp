// Paths in fixed-width labels: shortened to the width with their start and
// their last name whole and no character cut, the whole text in the tool
// tip, shortened again for a new width.
#include "platform/ui/path_label.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>

#include <gtest/gtest.h>

namespace nexalia::ui {
namespace {

using namespace Qt::StringLiterals;

// Whether `shown` is the whole text, or a start of it, "…" and an end of it
// cut between two characters: never inside a surrogate pair (𠀀) nor between a
// letter and its combining mark.
bool shortened_between_characters(const QString &whole, const QString &shown) {
    if (shown == whole)
        return true;
    const qsizetype dots = shown.indexOf(u'…');
    if (dots < 0 || shown.indexOf(u'…', dots + 1) >= 0)
        return false;
    const QString head = shown.left(dots), tail = shown.mid(dots + 1);
    if (!whole.startsWith(head) || !whole.endsWith(tail) || head.size() + tail.size() >= whole.size())
        return false;
    const auto starts_a_character = [&whole](qsizetype i) { return !whole[i].isLowSurrogate() && !whole[i].isMark(); };
    return starts_a_character(head.size()) && starts_a_character(whole.size() - tail.size());
}

struct PathCase {
    const char *what;
    QString text, start, end; // what stays at every width tried
};

const QString kOddNames = u"资料𠀀e\u0301文件夹"_s; // a 4-byte character and a letter with a combining mark

const PathCase kCases[] = {
    {"a Latin path", u"/home/user/"_s + u"documents/"_s.repeated(12) + u"people.edb"_s, u"/home/user/"_s,
     u"/people.edb"_s},
    {"CJK and odd characters at every cut", u"/数据/"_s + kOddNames.repeated(12) + u"/我的人际库𠀀.edb"_s, u"/数据/"_s,
     u"/我的人际库𠀀.edb"_s},
    {"a person's path after a lead",
     u" 当前资料人物路径：我\\"_s + (u"同事𠀀"_s.repeated(6) + u"\\"_s).repeated(3) + u"张三"_s,
     u" 当前资料人物路径："_s, u"\\张三"_s},
    {"a folder with its trailing slash", u" 默认目录：/home/"_s + kOddNames.repeated(10) + u"/Nexalia数据库/"_s,
     u" 默认目录：/home/"_s, u"/Nexalia数据库/"_s},
    {"a file name longer than the label", u"/a/"_s + u"很长的文件名"_s.repeated(30) + u".edb"_s, u"/a/"_s, u".edb"_s},
};

TEST(PathLabel, ShortenedPathsKeepTheirStartAndLastNameWhole) {
    const QFontMetrics metrics(QApplication::font());
    for (const PathCase &c : kCases) {
        for (int width = 240; width <= 640; width += 7) {
            const QString shown = shortened_path(c.text, metrics, width);
            const std::string where = std::string(c.what) + " at " + std::to_string(width) + ": " + shown.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(shown), width) << where;
            EXPECT_TRUE(shown.startsWith(c.start)) << where;
            EXPECT_TRUE(shown.endsWith(c.end)) << where;
            EXPECT_TRUE(shortened_between_characters(c.text, shown)) << where;
        }
        EXPECT_EQ(shortened_path(c.text, metrics, metrics.horizontalAdvance(c.text)), c.text) << c.what;
    }
}

TEST(PathLabel, TheLabelShortensAgainForANewWidthUntilItGetsAnotherText) {
    QLabel label;
    label.setFixedWidth(300);
    label.show();
    const QString path = kCases[1].text, name = kCases[1].end;
    show_path(&label, path);
    EXPECT_EQ(label.toolTip(), path);
    for (int width : {300, 180, 420}) {
        label.setFixedWidth(width);
        EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), width) << width;
        EXPECT_TRUE(label.text().endsWith(name)) << width;
        EXPECT_TRUE(label.text().contains(u'…')) << width;
    }
    label.setFixedWidth(label.fontMetrics().horizontalAdvance(path) + 10);
    EXPECT_EQ(label.text(), path);
    // Another path on the same label.
    show_path(&label, u"/home/user/people.edb"_s);
    EXPECT_EQ(label.text(), u"/home/user/people.edb"_s);
    EXPECT_EQ(label.toolTip(), u"/home/user/people.edb"_s);
    // A note set on the label stays at any width, and the path's tool tip goes.
    label.setText(u"注：双击此图标可显示人际处理子选择夹"_s);
    label.setFixedWidth(200);
    EXPECT_EQ(label.text(), u"注：双击此图标可显示人际处理子选择夹"_s);
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&label, &hover);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

} // namespace
} // namespace nexalia::ui
