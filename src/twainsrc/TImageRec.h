#pragma once

#include "TJpegImage.h"
#include "measure/TCalibration.h"

#include <QString>
#include <QStringList>

namespace TwainImageLists {

// One recorded image on its way between the user's table and a thumbnail panel.
struct TImageRec
{
    TJpegImage FImage;
    QStringList FStrings; // notes
    QString FCapDate;
    QString FIdDate; // empty while not identified
    QString FLatin;  // empty while not identified
    QString FCommon;
    TCalibration FCalibration; // the scale it was recorded at; invalid for none
    int FBatch = 0;            // sample number
    int FNumber = 0;           // image number within the sample; 0 for an image not kept yet
    bool FSelected = false;
};

} // namespace TwainImageLists
