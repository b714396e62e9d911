/*
 * Builds one editor class for two kinds. With profile true it edits WATER_PROFILES, and with false
 * it edits SALTS. The kind picks the titles, the value header and whether ion values show whole or
 * to one decimal. Both kinds share six ion rows, each bound to one column such as CA or SO4.
 */
#include "ingredients/frmWater.h"

namespace {

// The kind's word, used in the title, the name label, the grid caption and EditorWords.
QString WaterKindWord(bool profile)
{
    return profile ? QStringLiteral("Water Profile") : QStringLiteral("Treatment Salt");
}

} // namespace

frmWater::frmWater(bool profile, QWidget *parent)
    : IngredientEditor(QStringLiteral("frmWater"), WaterKindWord(profile) + QStringLiteral(" Details"),
                       WaterKindWord(profile) + QStringLiteral(" Name"), QString(), parent),
      m_profile(profile)
{
    // Profiles show whole values under PPM; salts show one decimal under PPM/Gal/g.
    const DisplayPattern pattern = profile ? DisplayPattern::Whole : DisplayPattern::OneDecimal;
    std::vector<RangeRow> rows;
    const char *const ions[][2] = {{"Calcium", "CA"},   {"Carbonate", "CO3"}, {"Chloride", "CL"},
                                   {"Magnesium", "MG"}, {"Sodium", "NA"},     {"Sulfate", "SO4"}};
    for (const auto &ion : ions)
        rows.push_back({QString::fromLatin1(ion[0]), QString::fromLatin1(ion[1]), QString(), pattern,
                        Reader::NonNegative, QStringLiteral("numeric")});
    SetupRangeGrid(WaterKindWord(m_profile) + QStringLiteral(" Info"),
                   {QString(), profile ? QStringLiteral("PPM") : QStringLiteral("PPM/Gal/g")}, std::move(rows), 4860,
                   4905);
}

IngredientEditor::Words frmWater::EditorWords() const
{
    return {m_profile ? QStringLiteral("WATER_PROFILES") : QStringLiteral("SALTS"), WaterKindWord(m_profile),
            WaterKindWord(m_profile), QStringLiteral("DESCR"),
            m_profile ? QStringLiteral("Profile") : QStringLiteral("Treatment")};
}
