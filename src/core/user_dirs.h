// Where the configurator keeps the files it writes: the user's configuration folder
// for Form.ini, the user's data folder for TernLOG.txt and the data logs, as the
// XDG base directories name them. A file of the name already in the working folder is
// used where it is: a portable set-up started from its own folder keeps its files.
#pragma once

#include <QString>

namespace UserDirs {

// The folder name below the base directories: the program's name.
inline constexpr char kFolder[] = "fls-configurator";

// $XDG_CONFIG_HOME/fls-configurator (~/.config/fls-configurator).
QString ConfigDir();
// $XDG_DATA_HOME/fls-configurator (~/.local/share/fls-configurator).
QString DataDir();
// `name` in the working folder when it is there, else in `dir`; an absolute path.
QString Resolve(const QString &name, const QString &dir);
// Makes `dir` and the folders above it; the system's reason when it cannot.
bool MakeDir(const QString &dir, QString *reason = nullptr);

}  // namespace UserDirs
