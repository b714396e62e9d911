#pragma once
// The recipe explorer edits and creates styles with the style editor of the ingredient
// database, which sits above the library; the shell registers the editor at start-up.
// The editor stores the STYLES row and brings the recipe tree up to date itself.
#include "core/ProgramWide.h"

#include <QString>

#include <array>
#include <optional>

class QWidget;

// What the explorer hands the editor: an empty StyleName for a new style; StyleFolder 0
// is the top of "My Style Folders"; a missing value leaves the editor's field as it is.
struct StyleEditorValues {
    QString StyleName;
    int StyleFolder = 0;
    std::optional<int> StyleType;
    // OG_LO, OG_HI, FG_LO, FG_HI, ABV_LO, ABV_HI, COLOR_LO, COLOR_HI, IBU_LO, IBU_HI,
    // CO2_LO, CO2_HI.
    std::array<std::optional<double>, 12> Ranges{};
    std::optional<QString> WATER_PROFILE;
    std::optional<QString> DESCR;
};

// What the explorer reads back: Cancelled, and the saved row's ID (-1 until saved).
struct StyleEditorResult {
    bool Cancelled = true;
    int ID = -1;
};

class StyleEditorLink
{
public:
    virtual ~StyleEditorLink() = default;
    virtual StyleEditorResult EditStyle(QWidget *parent, const StyleEditorValues &values) = 0;
};

// The registered editor; nullptr before start-up (the explorer then offers no editing).
inline StyleEditorLink *StyleEditor()
{
    return ProgramWide<StyleEditorLink>::Get();
}
inline void SetStyleEditor(StyleEditorLink *editor)
{
    ProgramWide<StyleEditorLink>::Set(editor);
}
