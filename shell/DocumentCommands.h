#pragma once
// Edit commands the document window cannot carry out yet (they arrive with the clipboard
// work). Their menu items stay disabled, marked "not available yet", until it has them.
constexpr bool DocumentCanCut = false;
constexpr bool DocumentCanCopy = false;
constexpr bool DocumentCanPaste = false;
constexpr bool DocumentCanClear = false;
constexpr bool DocumentCanSelectAll = false;
