/*
 * Sets up the hand-checked key. After the server fixture starts, it writes the marker file and
 * then one species row for each fixture row.
 */
#include "KeyFixture.h"

#include "FixtureKeyRows.h"
#include "TestFiles.h"

void KeyFixture::SetUp()
{
    ServerFixture::SetUp();
    // The data directory holds what the program checks for before it reads anything.
    writeFile(DataDir() + QStringLiteral("/Learn/Vellora.htm"), "<html></html>");
    QList<TRecord> rows;
    int id = 0;
    for (const FixtureKeyRow& r : cFixtureKeyRows) {
        // Ids count from 1 in table order, and Extra(id) lets subclasses add or override fields of
        // a row.
        ++id;
        rows << Species(id, TRecord{{"xct", r.xct},
                                    {"Medulla", cFixtureKeyMedulla},
                                    {"Hairtip", r.hairtip},
                                    {"Profile", cFixtureKeyProfile},
                                    {"Diameter", r.diameter},
                                    {"Location", r.location}} +
                                Extra(id));
    }
    AddSpecies(rows);
}
