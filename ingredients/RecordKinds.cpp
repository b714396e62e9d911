/*
 * Maps each RecordKind to its word, its table and its chooser caption through a fixed table
 * indexed by the kind's value.
 */
#include "ingredients/RecordKinds.h"

#include <array>

const RecordKindInfo &KindInfo(int kind)
{
    static const std::array<RecordKindInfo, 8> kinds = {{
        {QStringLiteral("style"), QStringLiteral("STYLES"), QStringLiteral("Select Style")},
        {QStringLiteral("grain"), QStringLiteral("GRAINS"), QStringLiteral("Select Grain")},
        {QStringLiteral("extract"), QStringLiteral("GRAINS"), QStringLiteral("Select Extract")},
        {QStringLiteral("hop variety"), QStringLiteral("HOPS"), QStringLiteral("Select Hop Variety")},
        {QStringLiteral("yeast"), QStringLiteral("YEAST"), QStringLiteral("Select Yeast")},
        {QStringLiteral("water profile"), QStringLiteral("WATER_PROFILES"), QStringLiteral("Select Water Profile")},
        {QStringLiteral("treatment salt"), QStringLiteral("SALTS"), QStringLiteral("Select Treatment")},
        {QStringLiteral("priming sugar"), QStringLiteral("SUGARS"), QStringLiteral("Select Priming Sugar")},
    }};
    // at() throws std::out_of_range for a kind outside 0 to 7; a negative kind wraps to a large
    // size_t and throws too. The array's order must follow the enum values.
    return kinds.at(size_t(kind));
}
