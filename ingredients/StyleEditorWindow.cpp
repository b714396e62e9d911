/*
 * Opens the style editor on a named style and lays the caller's values over the loaded record
 * before running it modally.
 */
#include "ingredients/StyleEditorWindow.h"

#include "ingredients/StyleRecords.h"
#include "ingredients/frmStyle.h"
#include "platform/SystemServices.h"

#include <QPlainTextEdit>

StyleEditorResult StyleEditorWindow::EditStyle(QWidget *parent, const StyleEditorValues &values)
{
    frmStyle editor(parent);
    if (!editor.LoadRecord(values.StyleName))
        return {};
    editor.SetStyleFolder(values.StyleFolder);
    if (values.StyleType)
        editor.SetStyleType(*values.StyleType);
    // Ranges lines up by index with StyleRangeColumns, and an unset entry keeps the loaded value.
    for (size_t i = 0; i < values.Ranges.size(); ++i) {
        if (values.Ranges[i])
            editor.SetColumnValue(StyleRangeColumns[i], *values.Ranges[i]);
    }
    if (values.WATER_PROFILE)
        editor.SetWaterProfile(*values.WATER_PROFILE);
    if (values.DESCR)
        editor.txtDesc->setPlainText(*values.DESCR);
    RunModal(editor);
    // Cancelled and ID are both read after the modal run ends.
    return {editor.Cancelled(), editor.ID()};
}

StyleEditorWindow &TheStyleEditor()
{
    // A function-local static gives one editor object for the process, created on the first call.
    static StyleEditorWindow editor;
    return editor;
}
