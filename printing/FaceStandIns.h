#pragma once
// The type faces the sheet and the report styles name by default are not installed on
// this platform. Each one has a stand-in of the same metrics (or, for the old bitmap
// face, the nearest look), and Qt's font substitution is told about them once, so a
// QFont asking for "Arial" draws with the stand-in while its family() stays "Arial".
#include <QString>
#include <QStringList>

// The named faces that have a stand-in, in table order.
QStringList FacesWithStandIns();

// Registers the table with Qt's font substitution; later calls do nothing.
void InstallFaceStandIns();
