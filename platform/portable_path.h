// Stored paths that move with the program's drive. A path on the drive that
// holds the program is stored with the drive replaced by a mark ("◎"), so a
// library and its files can move together to another mount point. One rule
// serves the library directory, the material lists and the goods pictures.
#pragma once

#include <QString>
#include <QStringView>

namespace nexalia::portable_path {

// The mark of the library directory and the material lists.
inline constexpr QStringView kDriveMark = u"◎";

// The stored form of path: "\" becomes "/"; a path equal to program_drive or
// beginning with program_drive + "/" becomes mark + the rest (compared with
// regard to case, as Linux paths are). An empty program_drive (the root file
// system) marks nothing.
QString to_stored(const QString &path, const QString &program_drive, QStringView mark = kDriveMark);

// The path of a stored text: "\" becomes "/", and only a leading mark is
// replaced by program_drive ("◎\资料\a.jpg" with the root drive reads
// "/资料/a.jpg"); a mark anywhere else stays.
QString from_stored(const QString &stored, const QString &program_drive, QStringView mark = kDriveMark);

// True when path reads back as itself after it is stored (no "\", no leading
// mark that was not put there by storing).
bool reads_back(const QString &path, const QString &program_drive, QStringView mark = kDriveMark);

} // namespace nexalia::portable_path
