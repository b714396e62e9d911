#pragma once
// The columns of the document window's grids, one set of names per grid, in the order of
// the headers in GridDescriptions.cpp. Code that reads or writes a cell names its column
// here instead of by number.

// Malts & Grains and Extracts & Sugars.
namespace FermentableCol {
enum : int { Name, Amount, PPG, Points, Lovibond, HCU, Count };
}
namespace HopCol {
enum : int { Variety, AA, Form, Socks, Amount, DryHopped, Time, IBU, Count };
}
// Column 0 is fixed: the row labels ("Source Water", "Target Water", ...).
namespace WaterCol {
enum : int { Label, Profile, FirstIon, Count = FirstIon + 6 };
}
namespace TreatmentCol {
enum : int { Salt, Grams, FirstIon, Count = FirstIon + 6 };
}
namespace PrimingCol {
enum : int { Sugar, Fermentable, Amount, CO2, Count };
}
namespace PressureCol {
enum : int { Pressure, CO2, Count };
}
namespace AdjunctCol {
enum : int { Name, Amount, WhenAdded, Time, Count };
}
namespace LogCol {
enum : int { Date, Action, Notes, Count };
}
