#pragma once
// Where the English catalogue fls_en.qm is looked for on disk, in order, before the one
// built into the program (":/lang"):
//   1. "lang" beside the program (a build tree: a corrected catalogue put there needs no
//      rebuild and takes precedence);
//   2. "share/fls-configurator/lang" beside the program's folder (an installed program,
//      /usr/bin -> /usr/share/fls-configurator/lang; also an unpacked package anywhere).
// Needs the application object (the program's folder).
#include <QStringList>

QStringList CatalogueDirs();
