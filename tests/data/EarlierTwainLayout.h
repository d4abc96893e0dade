/*
 * Field and index definitions of the image table in the layout earlier versions of the program
 * used, kept as constants so a table can be created in that layout.
 */
#pragma once

#include "platform/TFieldDef.h"
#include "platform/TIndexDef.h"

#include <QList>

// The image table as every earlier version of the program made it.
inline const QList<TFieldDef> cEarlierTwainFields{
    {QStringLiteral("id"), ftInteger, 0, true},
    {QStringLiteral("DiagFeature"), ftInteger, 0, true},
    {QStringLiteral("Latin"), ftString, 50, false},
    {QStringLiteral("Common"), ftString, 50, false},
    {QStringLiteral("CapDate"), ftString, 50, false},
    {QStringLiteral("IdDate"), ftString, 50, false},
    {QStringLiteral("Memo"), ftMemo, 0, false},
    {QStringLiteral("Image"), ftBlob, 0, false}};
// A single index, named id and built on the id field.
inline const QList<TIndexDef> cEarlierTwainIndexes{
    {QStringLiteral("id"), {QStringLiteral("id")}, true, true}};
