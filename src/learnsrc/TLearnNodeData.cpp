/*
 * Joins a node's path and name with "/", or gives the path alone when the name is empty.
 */
#include "TLearnNodeData.h"

QString TLearnNodeData::GetNamePath() const
{
    return FName.isEmpty() ? FPath : FPath + "/" + FName;
}
