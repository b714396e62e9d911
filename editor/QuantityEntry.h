#pragma once
// How a window takes a quantity typed into it: the parser's value, or the parser's
// refusal shown in its box. The window decides whether to speak (undo and redo do not).
#include "core/QuantityParsers.h"

// True with value set when the text was accepted; otherwise false with value untouched,
// after the refusal's box unless Quiet.
inline bool TakeQuantity(const ParsedQuantity &parsed, double &value, bool Quiet = false)
{
    if (!parsed.accepted()) {
        if (!Quiet)
            MsgBox(parsed.RefusalBox());
        return false;
    }
    value = parsed.value;
    return true;
}
