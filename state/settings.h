// The settings file "SET.DLL" beside the program: every value it holds, with
// its section, key and what a missing value reads as, and the rules the
// start-up and the settings page apply to them. No widgets.
#pragma once

#include <QColor>
#include <QString>

#include <functional>

namespace nexalia::settings {

inline const QString kDefaultTitle = QStringLiteral("Nexalia V2.1");

// One value of the settings file. Section and key names compare without
// regard to letter case, so "Print" also finds a section written "print".
struct Entry {
    const char *section;
    const char *key;
    const char *fallback; // what a missing file, section or key reads as
};

// Every value of the file. Each program setting has a section of its own with
// the key "setup"; the outbox of mass mailing keeps several keys in "mail".
inline constexpr Entry kSkinColour{"color", "setup", ""};            // Windows colour value; empty: designed colours
inline constexpr Entry kBarColour{"ZZTcolor", "setup", ""};          // customer chart bars; empty or 0: red
inline constexpr Entry kTitle{"name", "setup", ""};                  // window title; empty: kDefaultTitle
inline constexpr Entry kNoStartWindow{"Login", "setup", ""};         // "1": no start choice at start-up
inline constexpr Entry kNoAutoRemind{"Remind", "setup", ""};         // "1": reminders only on request
inline constexpr Entry kShowToolsPage{"tool", "setup", ""};          // "1": the tools page is shown
inline constexpr Entry kShowPrintPage{"Print", "setup", ""};         // "1": the print page is shown
inline constexpr Entry kShowSettingsPage{"setup", "setup", ""};      // "1": the settings page is shown
inline constexpr Entry kShowSearchPage{"search", "setup", ""};       // "1": the search page is shown
inline constexpr Entry kShowCustomersPage{"customers", "setup", ""}; // "1": the customer page is shown
inline constexpr Entry kHideInterpersonalPage{"interpersonal", "setup", ""}; // "1": that page is hidden
inline constexpr Entry kDefaultGroups{"group", "setup", ""};       // "、"-separated; empty: 亲人、朋友、同事
inline constexpr Entry kLibraryDirectory{"contents", "setup", ""}; // portable path; empty: the default folder
inline constexpr Entry kMailSenderName{"mail", "name", ""};
inline constexpr Entry kMailSenderAddress{"mail", "mail", ""};
inline constexpr Entry kMailPort{"mail", "Port", ""};
inline constexpr Entry kMailServer{"mail", "Servers", ""}; // host, or "smtps://host"
// PEM file of the certificates that SMTP over TLS trusts; empty: the system's.
inline constexpr Entry kMailCaFile{"mail", "CAFile", ""};

inline constexpr const Entry *kAllEntries[] = {
    &kSkinColour,
    &kBarColour,
    &kTitle,
    &kNoStartWindow,
    &kNoAutoRemind,
    &kShowToolsPage,
    &kShowPrintPage,
    &kShowSettingsPage,
    &kShowSearchPage,
    &kShowCustomersPage,
    &kHideInterpersonalPage,
    &kDefaultGroups,
    &kLibraryDirectory,
    &kMailSenderName,
    &kMailSenderAddress,
    &kMailPort,
    &kMailServer,
    &kMailCaFile,
};

QString settings_file(const QString &run_directory); // run_directory + "/SET.DLL"

QString read(const QString &run_directory, const Entry &entry);
// False when the file could not be written; the running program keeps the new value anyway.
// A read-only file is kept as it is and reported to the read-only notice.
bool write(const QString &run_directory, const Entry &entry, const QString &value);

// Called with the settings file whenever a write finds it read-only (the
// main window tells the user); none by default.
void set_read_only_notice(std::function<void(const QString &file)> notice);

// A colour setting as a number: the empty text and any non-number give 0.
int colour_number(const QString &text);

// Windows colour values (blue × 65536 + green × 256 + red).
QColor from_windows_colour(int value);
int to_windows_colour(const QColor &colour);

// The default group list: spaces removed, runs of "、" made one, one leading
// and one trailing "、" dropped; a list of nothing but separators is empty.
QString normalize_group_list(const QString &text);

} // namespace nexalia::settings
