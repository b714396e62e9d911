#pragma once
// The unit converter's quantity types and their units. Boxes are numbered 1 to 9 as the
// converter shows them: 1 to 5 the left column, 6 to 9 the right one.
#include <QString>
#include <QStringList>

enum UnitType { UnitMass = 0, UnitVolume = 1, UnitGravity = 2, UnitTemperature = 3, UnitPressure = 4 };

// "Mass/Weight", "Volume", "Gravity", "Temperature", "Pressure", in type order.
QStringList UnitTypeNames();

// The caption of a box for a type (lines split by "\n"), or an empty text when the
// type does not use that box.
QString UnitCaption(int type, int box);

// Converts v from the unit of box `from` to the unit of box `to` of the type. False when
// either box is not used or the result is not a finite number.
bool ConvertUnit(int type, int from, int to, double v, double &result);
