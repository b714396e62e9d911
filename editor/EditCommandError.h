#pragma once
// A failed Edit command (Cut, Copy, Paste, Delete, Select All) is reported in a box and
// goes no further: "Error during copy:", the error's description and its number.
#include <QString>

#include <exception>

void ReportEditCommandError(const QString &what, const std::exception &error);
