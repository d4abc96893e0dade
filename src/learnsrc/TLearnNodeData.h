#pragma once

#include <QString>

class TIniFiler;

// What a node of the Learn tree stands for: a book or folder (a directory) or a page (a file).
class TLearnNodeData
{
public:
    TLearnNodeData(TIniFiler* iniFiler, bool dropTarget, const QString& path, const QString& name)
        : FIniFiler(iniFiler), FDropTarget(dropTarget), FPath(path), FName(name)
    {
    }

    // A page's file name without extension; a book's or folder's own page without extension.
    QString GetNamePath() const;

    TIniFiler* FIniFiler = nullptr;
    bool FDropTarget = false;
    QString FPath;
    QString FName;
};
