/*
 * Derives the catalogue folders from the program's location, without checking that they exist.
 */
#include "catalogue_dirs.h"

#include <QCoreApplication>
#include <QDir>

QStringList CatalogueDirs()
{
    const QDir bin(QCoreApplication::applicationDirPath());
    // cleanPath folds the ".." as text, without resolving symlinks.
    return {bin.filePath(QStringLiteral("lang")),
            QDir::cleanPath(bin.filePath(QStringLiteral("../share/fls-configurator/lang")))};
}
