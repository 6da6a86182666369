/*
 * Checks the INI helpers read_value, write_value and is_read_only against files built byte for
 * byte in a temporary folder. Reading ignores the case of section and key names, takes the first
 * match, trims and unquotes the value, and uses the default only when the key is absent. Writing
 * changes only the one value line or inserts one line, keeps every other byte, stores text as
 * GB18030, and leaves the file at mode 0600 with no other file beside it. The permission tests
 * fork a child that drops super-user rights where needed and reports back through its exit status.
 */
#include "platform/ini_file.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nexalia;

namespace {

class IniFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Each test works on a single file in its own temporary folder.
    QString path() const { return dir.filePath("SET.DLL"); }

    // Truncates the file and writes exactly these bytes. An ASSERT failure here ends only this
    // helper, not the test.
    void put(const QByteArray &bytes) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Gives an empty array when the file cannot be opened.
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniFile, MissingFileSectionOrKeyReadsDefault) {
    EXPECT_EQ(ini::read_value(path(), "title", "setup", "dflt"), QString("dflt"));
    // Without a default argument, a missing key reads as an empty string.
    EXPECT_TRUE(ini::read_value(path(), "title", "setup").isEmpty());
    put("[title]\nsetup=x\n");
    EXPECT_EQ(ini::read_value(path(), "other", "setup", "d"), QString("d"));
    EXPECT_EQ(ini::read_value(path(), "title", "other", "d"), QString("d"));
}

TEST_F(IniFile, PresentEmptyValueIsNotTheDefault) {
    put("[title]\nsetup=\n");
    EXPECT_EQ(ini::read_value(path(), "title", "setup", "d"), QString(""));
}

TEST_F(IniFile, SectionAndKeyNamesIgnoreCase) {
    // The spaces around = and after the value are trimmed.
    put("[Print]\nSetup = yes \n");
    EXPECT_EQ(ini::read_value(path(), "print", "SETUP"), QString("yes"));
    // A write in a different letter case updates the existing [Print] section instead of adding a
    // new one, as the counts below show.
    ASSERT_TRUE(ini::write_value(path(), "PRINT", "setup", "no"));
    EXPECT_EQ(ini::read_value(path(), "Print", "Setup"), QString("no"));
    // Still one section with one key.
    EXPECT_EQ(bytes().count("["), 1);
    EXPECT_EQ(bytes().count("="), 1);
}

TEST_F(IniFile, FirstOfRepeatedSectionsAndKeysWins) {
    // The later k in the same section and the later [A] section, a repeat in another case, are
    // both ignored.
    put("[a]\nk=1\nk=2\n[A]\nk=3\n");
    EXPECT_EQ(ini::read_value(path(), "a", "k"), QString("1"));
}

TEST_F(IniFile, KeysOfOneSectionDoNotLeakIntoAnother) {
    put("[a]\nx=1\n[b]\ny=2\n");
    EXPECT_EQ(ini::read_value(path(), "a", "y", "none"), QString("none"));
    EXPECT_EQ(ini::read_value(path(), "b", "y"), QString("2"));
}

TEST_F(IniFile, WriteKeepsUntouchedLines) {
    // Covers a comment line, CRLF endings, an unknown section with an inline ';', a line with no
    // '=', and blank lines. None of these may change.
    const QByteArray before = "; settings\r\n[title]\r\nsetup=Nexalia V2.1\r\n\r\n[unknown]\r\nfoo = bar ; keep\r\n"
                              "garbage line\r\n\r\n[mail]\r\nserver=smtp.example.com\r\n";
    put(before);
    // The three writes replace a value, add a key to the last section, and append a new section.
    // Every new line uses the file's CRLF ending.
    ASSERT_TRUE(ini::write_value(path(), "title", "setup", "New"));
    ASSERT_TRUE(ini::write_value(path(), "mail", "port", "25"));
    ASSERT_TRUE(ini::write_value(path(), "Remind", "setup", "1"));
    const QByteArray expected =
        "; settings\r\n[title]\r\nsetup=New\r\n\r\n[unknown]\r\nfoo = bar ; keep\r\n"
        "garbage line\r\n\r\n[mail]\r\nserver=smtp.example.com\r\nport=25\r\n[Remind]\r\nsetup=1\r\n";
    EXPECT_EQ(bytes(), expected);
}

TEST_F(IniFile, NewKeyGoesBeforeTheBlankLinesEndingItsSection) {
    // z goes straight after x=1 and before the blank line. w follows y=2, which first gets the
    // line ending it lacked.
    put("[a]\nx=1\n\n[b]\ny=2"); // no line ending at the end of the file
    ASSERT_TRUE(ini::write_value(path(), "a", "z", "3"));
    ASSERT_TRUE(ini::write_value(path(), "b", "w", "4"));
    EXPECT_EQ(bytes(), QByteArray("[a]\nx=1\nz=3\n\n[b]\ny=2\nw=4\n"));
}

TEST_F(IniFile, ChineseValuesAreGb18030OnDisk) {
    const QString title = QString::fromUtf8("人际关系管理 V2.1");
    ASSERT_TRUE(ini::write_value(path(), "title", "setup", title));
    // The value is on disk as GB18030 and never as UTF-8, and it reads back as the same text.
    EXPECT_TRUE(bytes().contains(text::to_gb18030(title)));
    EXPECT_FALSE(bytes().contains(title.toUtf8()));
    EXPECT_EQ(ini::read_value(path(), "title", "setup"), title);
    // A value written directly in GB18030 is decoded when read.
    put("[dir]\nsetup=" + text::to_gb18030(QString::fromUtf8("◎/Nexalia数据库")) + "\n");
    EXPECT_EQ(ini::read_value(path(), "dir", "setup"), QString::fromUtf8("◎/Nexalia数据库"));
}

TEST_F(IniFile, InvalidBytesDoNotBreakReadingOrGetLost) {
    static const char raw[] = "[junk]\nbad=\x81\xFF\xFE\x80\n";
    // sizeof raw - 1 leaves out the terminating NUL, so only the listed bytes are written.
    const QByteArray junk(raw, sizeof raw - 1);
    put(junk + "[title]\nsetup=ok\n");
    EXPECT_EQ(ini::read_value(path(), "title", "setup"), QString("ok"));
    ini::read_value(path(), "junk", "bad"); // must not crash
    ASSERT_TRUE(ini::write_value(path(), "title", "setup", "new"));
    // Rewriting another section keeps the undecodable bytes exactly as they were.
    EXPECT_TRUE(bytes().startsWith(junk));
}

TEST_F(IniFile, ValueStaysOnItsLine) {
    // Each CR and each LF becomes a space, so "a\r\n" turns into "a  " and the value cannot start
    // a forged section.
    ASSERT_TRUE(ini::write_value(path(), "mail", "user", "a\r\n[title]\r\nsetup=forged"));
    EXPECT_EQ(ini::read_value(path(), "title", "setup", "none"), QString("none"));
    EXPECT_EQ(ini::read_value(path(), "mail", "user"), QString("a  [title]  setup=forged"));
}

TEST_F(IniFile, WrittenFileHasMode0600AndNoTempFileLeft) {
    put("[a]\nx=1\n");
    // Starting at 0644 shows that the write sets 0600 rather than keeping the old mode.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    ASSERT_TRUE(ini::write_value(path(), "a", "x", "2"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"SET.DLL"});
}

TEST_F(IniFile, WriteToUnwritableFolderFailsAndKeepsOldFile) {
    put("[a]\nx=1\n");
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    // At 0555 no file can be created or renamed in the folder, while the file itself is still
    // writable by its owner.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    // The super-user writes anywhere, so the write runs as "nobody" in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child drops to uid 65534 only when running as the super-user. Exit 0 means the write
        // failed as expected.
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        _exit(ini::write_value(path(), "a", "x", "2") ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ::chmod(folder.constData(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write reported success, 2: could not drop privileges";
    EXPECT_EQ(bytes(), QByteArray("[a]\nx=1\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"SET.DLL"});
}

// A file nobody may write is kept as it is, also by the super-user, whose
// writes no permission bit stops.
TEST_F(IniFile, ReadOnlyFileIsNeverReplaced) {
    // Both modes deny writing to everyone, and the check holds for whoever runs the test,
    // including the super-user.
    for (const mode_t mode : {0444, 0400}) {
        SCOPED_TRACE(mode);
        put("[a]\nx=1\n");
        const QByteArray name = QFile::encodeName(path());
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
        EXPECT_TRUE(ini::is_read_only(path()));
        EXPECT_FALSE(ini::write_value(path(), "a", "x", "2"));
        EXPECT_EQ(bytes(), QByteArray("[a]\nx=1\n"));
        struct stat st {};
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"SET.DLL"});
        // Makes the file writable again so the next round's put can truncate it.
        ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    }
}

// Another user's file in a folder anyone may write: a rename could replace
// it, but the user may not write the file, so it stays.
TEST_F(IniFile, FileTheUserMayNotWriteIsNeverReplacedThroughTheFolder) {
    // Only the super-user can own the file while another user runs the write.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the super-user to give the file to another user";
    put("[a]\nx=1\n");
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    // At 0777 anyone may create and rename entries in the folder. The file stays 0644 and owned by
    // the super-user.
    ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because once the user id is dropped the process can no
        // longer change its group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        _exit(ini::write_value(path(), "a", "x", "2") ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ::chmod(folder.constData(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write reported success, 2: could not drop privileges";
    EXPECT_EQ(bytes(), QByteArray("[a]\nx=1\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"SET.DLL"});
}

TEST_F(IniFile, QuotedValueLosesItsQuotes) {
    // A matching pair of double or single quotes is removed, keeping the spaces inside. A lone
    // opening quote stays part of the value.
    put("[a]\nx=\"  spaced \"\ny='1'\nz=\"half\n");
    EXPECT_EQ(ini::read_value(path(), "a", "x"), QString("  spaced "));
    EXPECT_EQ(ini::read_value(path(), "a", "y"), QString("1"));
    EXPECT_EQ(ini::read_value(path(), "a", "z"), QString("\"half"));
}

} // namespace
