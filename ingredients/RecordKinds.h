#pragma once
// The record kinds shared by the chooser, the list fillers, the editor launch and the
// set-up window, with the words and tables that go with each.
#include <QString>

enum RecordKind : int {
    rkStyle = 0,
    rkGrain = 1,
    rkExtract = 2,
    rkHop = 3,
    rkYeast = 4,
    rkWater = 5,
    rkSalt = 6,
    rkSugar = 7,
};

constexpr bool IsRecordKind(int kind)
{
    return kind >= rkStyle && kind <= rkSugar;
}

// Grains and extracts share GRAINS and its lists, grouped under grain-type header rows.
constexpr bool IsGrainKind(int kind)
{
    return kind == rkGrain || kind == rkExtract;
}

struct RecordKindInfo {
    QString kindWord;       // in the set-up window's delete question ("hop variety")
    QString table;          // where the records live
    QString chooserCaption; // "Select Hop Variety"
};

// The words of a kind; only for IsRecordKind(kind).
const RecordKindInfo &KindInfo(int kind);
