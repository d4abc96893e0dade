/*
 * Derives the key under which the Learn table stores a page or picture file.
 */
#include "LearnKey.h"

QString LearnKey(const QString& fileName, const QString& learnDir)
{
    QString key = fileName.toLower();
    const QString prefix = learnDir.toLower();
    if (!prefix.isEmpty() && key.startsWith(prefix))
        key.remove(0, prefix.size());
    key.replace('\\', '/');
    while (key.startsWith('.'))
        key.remove(0, 1);
    // Each pass cuts through the first "..": "a/../b/../c" becomes "/b/../c", then "/c".
    for (qsizetype up = key.indexOf(".."); up >= 0; up = key.indexOf(".."))
        key.remove(0, up + 2);
    return key;
}
