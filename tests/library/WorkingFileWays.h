#pragma once
// The ways an export's working file is made, for cases that follow each: without a name
// and named once whole; under a name of its own first, renamed without replacing; and so
// where the file system cannot refuse a rename that replaces.
#include "library/ExportWorkingFile.h"

struct WorkingFileWay {
    const char *name;
    WorkingFileFeatures features;
};

inline const WorkingFileWay kWorkingFileWays[] = {
    {"made without a name", {true, true}},
    {"made under a name of its own first", {false, true}},
    {"made under a name first where a rename may replace", {false, false}},
};
