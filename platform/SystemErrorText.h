#pragma once
// An error of the system (an errno value) as the brewer is told it: in words of what is
// wrong where the system's own would puzzle a brewer ("Too many open files", "Is a
// directory"), else the system's text.
#include <QString>

QString SystemErrorText(int error);
