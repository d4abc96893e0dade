#pragma once

// Help topics (context numbers of the program's help document) of the windows and options that
// help the user decide between species and look closer: beside the contexts of the main
// windows, each near the topic of the window it belongs to.
enum : int
{
    cHelpDifferences = 111,
    cHelpPictures = 112,
    cHelpBestNext = 122,
    cHelpShowExcluded = 123,
    cHelpTolerance = 142,
    cHelpKeyTool = 170,
    cHelpSpeciesEditor = 310,
    cHelpExportSpecies = 320,
    cHelpImportTable = 321,
    cHelpExportTable = 322,
    cHelpImportSdd = 323,
    cHelpPrivateCopy = 330,
    cHelpCheckCollection = 340,
    cHelpPrintKey = 352,
    cHelpPublishWeb = 354,
    cHelpSurvey = 360,
    cHelpTwainMenu = 501,
    cHelpMeasuring = 502,
    cHelpCalibrate = 503
};
