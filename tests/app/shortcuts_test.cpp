/*
 * Tests the desktop-shortcut helpers in one temporary folder: create_shortcut writes
 * Nexalia.desktop there, shortcut_exists matches it only for the exact target and reports its
 * path, and shortcut_target reads that target back. A file without the .desktop name gives an
 * empty target even when it holds an Exec line.
 */
#include "platform/ui/shortcuts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nexalia::ui {
namespace {

TEST(Shortcuts, CreatedFoundAndMatchedByExactTarget) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/桌面");
    // The space and double quotes check that the target is read back unchanged.
    const QString target = QStringLiteral("/opt/my apps/Nexalia \"2\"/nexalia");
    EXPECT_FALSE(shortcut_exists(folder, target));
    EXPECT_FALSE(shortcut_exists(QString(), target));
    ASSERT_TRUE(create_shortcut(folder, QStringLiteral("Nexalia"), target));
    QString found;
    EXPECT_TRUE(shortcut_exists(folder, target, &found));
    EXPECT_EQ(found, folder + QStringLiteral("/Nexalia.desktop"));
    EXPECT_EQ(shortcut_target(found), target);
    // A renamed program no longer matches.
    EXPECT_FALSE(shortcut_exists(folder, QStringLiteral("/opt/my apps/Nexalia \"2\"/nexalia2")));
    // Other files are no shortcuts.
    QFile other(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("Exec=/opt/my apps/Nexalia \"2\"/nexalia\n");
    other.close();
    EXPECT_EQ(shortcut_target(other.fileName()), QString());
}

} // namespace
} // namespace nexalia::ui
