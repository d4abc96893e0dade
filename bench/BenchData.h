#pragma once

#include <QString>

// The sample-data tool's synthetic reference data of count species, written to dir/Data (with
// a Learn folder holding an empty start page), and a user directory dir/User with its
// sub-folders. Returns the data directory.
QString WriteBenchData(const QString& dir, int count);
