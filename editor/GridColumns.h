#pragma once
// The columns of the document window's grids, one set of names per grid, in the order of
// the headers in GridDescriptions.cpp, and the fixed rows of the grids that have them.
// Code that reads or writes a cell names its column here instead of by number.

// Every grid's first column: the captions of the closing rows; the one column aligned
// left in a grid of numbers. A whole row runs from it to the last column.
constexpr int FirstCol = 0;

// Malts & Grains and Extracts & Sugars.
namespace FermentableCol {
enum : int { Name, Amount, PPG, Points, Lovibond, HCU, Count };
}
namespace HopCol {
enum : int { Variety, AA, Form, Socks, Amount, DryHopped, Time, IBU, Count };
}
// The six ions, in the same order in the water and the treatment grid.
constexpr int IonCount = 6;
// Column 0 is fixed: the row labels ("Source Water", "Target Water", ...).
namespace WaterCol {
enum : int { Label, Profile, FirstIon, LastIon = FirstIon + IonCount - 1, Count };
}
// The water grid's rows below its header: the two profiles, a hidden spacer, then the
// two computed rows.
namespace WaterRow {
enum : int { Source = 1, Target, Spacer, Needed, Totals, Count };
}
namespace TreatmentCol {
enum : int { Salt, Grams, FirstIon, LastIon = FirstIon + IonCount - 1, Count };
}
namespace PrimingCol {
enum : int { Sugar, Fermentable, Amount, CO2, Count };
}
namespace PressureCol {
enum : int { Pressure, CO2, Count };
}
// The keg pressure grid's one data row.
namespace PressureRow {
enum : int { Keg = 1, Count };
}
namespace AdjunctCol {
enum : int { Name, Amount, WhenAdded, Time, Count };
}
namespace LogCol {
enum : int { Date, Action, Notes, Count };
}
