#pragma once

#include "../core/ReadOnlyDir.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "ToolOutput.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include <functional>

// Prints over an old PDF file in folder through printTo, which prints to the file it is given
// and returns the text of the error box shown, if any. On a full disk and into a read-only
// folder the print is refused in words naming `who`, the file and that the file was kept; the
// old file stays as it was, alone in its folder. Printed again with room, the file is replaced
// by a PDF whose text starts with `text`.
inline void
ExpectPrintsReplaceTheOldFileWholeOrNotAtAll(const QString& folder, const QString& who,
                                             const QString& text,
                                             const std::function<QString(const QString&)>& printTo)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/printed.pdf";
    writeFile(file, "old pages");
    const auto expectRefused = [&](const QString& error) {
        EXPECT_TRUE(error.contains(who + ": Cannot save " + file + ": ")) << error.toStdString();
        EXPECT_TRUE(error.endsWith("The file on disk was left as it was.")) << error.toStdString();
        EXPECT_EQ(readFile(file), "old pages");
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"printed.pdf"});
    };
    {
        SCOPED_TRACE("full disk");
        QString error;
        {
            const FileSizeLimit fullDisk(100);
            error = printTo(file);
        }
        expectRefused(error);
    }
    {
        SCOPED_TRACE("read-only folder");
        const ReadOnlyDir locked(folder);
        if (locked.isReadOnly())
            expectRefused(printTo(file));
    }
    EXPECT_EQ(printTo(file), QString());
    const QString printed = Words(PdfLines(file)).join(' ');
    EXPECT_TRUE(printed.startsWith(text)) << printed.toStdString();
}
