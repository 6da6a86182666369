// Stored paths that survive a change of the program's drive: a path on the
// file system the program runs from is stored with that file system's mount
// point (the program drive) written as a mark. The library directory, the
// material paths and the goods pictures use it, each with its own mark.
#pragma once

#include <QString>

namespace nexalia::text {

// "\" becomes "/" first; then a leading program_drive followed by "/" (or the
// whole path equal to it) is replaced by mark. Compared case-sensitively, as
// Linux paths are; an empty drive (the root file system) marks nothing.
QString mark_program_drive(const QString &path, const QString &program_drive, const QString &mark);

// A leading mark is replaced by program_drive (a mark elsewhere stays) and
// every "\" becomes "/".
QString unmark_program_drive(const QString &stored, const QString &program_drive, const QString &mark);

} // namespace nexalia::text
