#pragma once

// A key of four species small enough to work every answer out by hand:
//
//   species  cross-section  medulla  hair tip  profile  diameter  distribution
//   A 1      1              2        1         1        50        NSW
//   B 2      1              2        2         1        60        NSW + Vic
//   C 3      2              2        3         1        70        Vic
//   D 4      2              2        4         1        80        WA
//
// The cross-section halves the species, each hair tip names one, the medulla and the profile
// separate none, and the scale features and length are not recorded.
struct FixtureKeyRow
{
    int xct, hairtip, diameter, location;
};

// Species A to D, ids 1 to 4.
inline constexpr FixtureKeyRow cFixtureKeyRows[] = {
    {1, 1, 50, 2}, {1, 2, 60, 2 | 4}, {2, 3, 70, 4}, {2, 4, 80, 16}};
inline constexpr int cFixtureKeyMedulla = 2;
inline constexpr int cFixtureKeyProfile = 1;
