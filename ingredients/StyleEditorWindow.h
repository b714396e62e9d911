#pragma once
// The style editor as the recipe explorer reaches it (library/StyleEditorLink.h): the
// shell registers it at start-up with SetStyleEditor(&TheStyleEditor()).
#include "library/StyleEditorLink.h"

class StyleEditorWindow : public StyleEditorLink
{
public:
    // Opens frmStyle modally on the style named in values (a new one for ""), with the
    // given values put over what it loaded; Cancelled also when nothing could be loaded.
    StyleEditorResult EditStyle(QWidget *parent, const StyleEditorValues &values) override;
};

StyleEditorWindow &TheStyleEditor();
