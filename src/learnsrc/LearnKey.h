#pragma once

#include <QString>

// The key under which the "Learn" table holds a page or picture: its full file name in lower
// case, less the learn directory, with "/" as separator ("/book/page.htm"). Leading dots go,
// and everything up to and including the last ".." goes, so "../images/p.gif" seen from a
// folder page is looked up as "/images/p.gif".
QString LearnKey(const QString& fileName, const QString& learnDir);
