#!/usr/bin/env bash
# The main window's periphery as a new user meets it, driven from outside under a virtual
# X server: the first start shows the assistant and New is chosen in it; the toolbar's
# buttons (New, Save, Undo, Redo, Insert, Delete, Open); Tools > Options switches the
# icon set and the button style, new default volumes, the grid colours reset (the open
# recipes repaint) and auto-save every minute (MALTWRIGHT_MINUTE_MS shortens the minute):
# a changed recipe is saved with its undo history intact; Window > Tile Vertical with
# three recipes; F1 on the Hops tab opens the hops page, written into the user's cache
# and not beside the program (MALTWRIGHT_URL_FILE records what would go to the browser);
# Help > Contents; Help > About shows the version.
# Screenshots go to the build folder.
name=e2e-shell
source "$(dirname "$0")/lib/e2e-support.sh"
[ -f "$build/bin/help.db" ] || fail "the program's help is missing (build first)"
# A first start (the assistant shows), normal document windows, and total rows painted
# red so that resetting the grid colours shows in the open recipes.
make_install "$tmp" MainWidth=16500 MainHeight=12600 ChildState=0 GridTotalBg=255 -ShowAssistantAtStartup
cp -r "$build/bin/help.db" "$build/bin/index_template.dat" "$build/bin/OnlineHelp" "$tmp/app/"
urls=$tmp/urls.txt
app_env=(MALTWRIGHT_MINUTE_MS=1500 MALTWRIGHT_URL_FILE="$urls")

launch_app "$tmp"

# ---- The assistant at the first start; New from it ----------------------------------------------
wait_dialog frmAssistant
wait_match dlg.at.lblNew "*,*"
shot 1-assistant
click_at dlg.at.lblNew
until_closed
wait_for documents 1
until_ok "$limit" find_main || fail "no main window within ${limit}s"
focus_main

# ---- Toolbar --------------------------------------------------------------------------------------
wait_for tb.Save 0
wait_for tb.Save.tag SaveTransparent
click_at at.tbNew
wait_for documents 2
d=$(active_doc)
type_field "doc$d" txtTotalVol "5 gal"
wait_for tb.Save 1
wait_for tb.Save.tag Save
wait_for tb.Undo 1
click_at at.tbUndo
wait_for "doc$d.txtTotalVol" ""
wait_for tb.Redo 1
click_at at.tbRedo
wait_for "doc$d.txtTotalVol" "5 gal"
click_at "doc$d.at.SSTab1.tab1"
wait_for "doc$d.SSTab1" 1
rows=$(value "doc$d.gridGrain.count")
wait_for tb.Insert 1
click_at at.tbInsert
wait_for "doc$d.gridGrain.count" $((rows + 1))
wait_for tb.Delete 1
click_at at.tbDelete
wait_for "doc$d.gridGrain.count" "$rows"
shot 2-toolbar

recipe="E2E Toolbar Ale"
click_at at.tbSave   # an untitled recipe goes through Save As
wait_dialog frmOpenSave
to_name_box
type_text "$recipe"
xdotool key Return
until_closed
wait_for "doc$d.title" "$recipe"
wait_for "doc$d.changed" 0
wait_for tb.Open 1
click_at at.tbOpen
wait_dialog frmOpenSave
xdotool key Escape
until_closed
saved=$d

# ---- Tools > Options: look, defaults, grid colours, auto-save ------------------------------------------
focus_main
xdotool key F6
wait_dialog frmOptions
wait_for "doc0.totalBg" "#ff0000"
type_into dlg txtBoilVol "6 gal"
type_into dlg txtTotalVol "5.5 gal"
click_at dlg.at.SSTab1.tab1
wait_match dlg.at.chkAutoSave "*,*"
click_at dlg.at.chkAutoSave
wait_for dlg.chkAutoSave 1
type_into dlg txtSaveInc 1
click_at dlg.at.SSTab1.tab2
wait_match dlg.at.optIcons2 "*,*"
click_at dlg.at.optIcons2
wait_for dlg.optIcons2 1
click_at dlg.at.optButtons1
wait_for dlg.optButtons1 1
popup_on dlg.at.Frame7 mnuPopup r   # the Grid Colors pop-up: Reset
wait_for popup ""
shot 3-options
click_at dlg.at.cmdOK
until_closed
wait_for tb.iconSize 24
wait_for tb.flat 1
wait_for defaultBoilVol "6 gal"
wait_for autoSave 1
wait_for "doc0.totalBg" "#00ff00"   # the open recipes repaint
wait_for "doc$saved.totalBg" "#00ff00"
focus_main
xdotool key ctrl+n
wait_for documents 3
wait_for doc2.txtTotalVol "5.5 gal"   # a new recipe takes the new defaults
shot 4-after-options

# ---- Auto-save: the titled recipe, changed, is saved at the next minute with its undo steps ---------------
menu w mnuWindow $((saved + 1))   # the Window menu's list: the saved recipe
wait_for "doc$saved.active" 1
click_at "doc$saved.at.SSTab1.tab0"
wait_for "doc$saved.SSTab1" 0
type_field "doc$saved" txtTotalVol "4 gal"
wait_for "doc$saved.changed" 0      # auto-saved (the database is read at the end)
until_closed
focus_main
wait_for act.mnuEditUndo 1          # the undo history is still there
shot 5-auto-saved

# ---- F1 on the Hops tab ----------------------------------------------------------------------------------
d=$(active_doc)
click_at "doc$d.at.SSTab1.tab3"
wait_for "doc$d.SSTab1" 3
focus_main
xdotool key shift+F1   # with a modifier F1 does nothing
xdotool key F1
until_ok "$limit" grep -q temp_index.html "$urls" 2>/dev/null || fail "F1 opened no page"
[ "$(wc -l <"$urls")" -eq 1 ] || fail "Shift+F1 opened a page too: $(cat "$urls")"
grep -q "recipe-hops.html" "$tmp/cache/Quellmoor/Maltwright/help/temp_index.html" ||
  fail "F1 on the Hops tab did not show the hops page"
[ ! -e "$tmp/app/OnlineHelp/temp_index.html" ] || fail "F1 wrote into the program's folder"

# ---- Window > Tile Vertical with three recipes ---------------------------------------------------------
menu w mnuWindow v
# The frame's area may change as the tiling takes away its scroll bars: compare with the
# area as it is now.
tiled() { area=$(value frameArea); [[ "$(value doc0.frame)" == 0,0,*,"${area#*,}" ]]; }
until_ok "$limit" tiled || fail "not tiled: $(value doc0.frame) in $area"
f0=$(value doc0.frame); f1=$(value doc1.frame); f2=$(value doc2.frame)
IFS=, read -r x0 _ w0 h0 <<<"$f0"
IFS=, read -r x1 y1 w1 h1 <<<"$f1"
IFS=, read -r x2 y2 w2 h2 <<<"$f2"
[ "$x1" -eq $((x0 + w0)) ] && [ "$x2" -eq $((x1 + w1)) ] && [ $((x2 + w2)) -eq "${area%,*}" ] &&
  [ "$y1" -eq 0 ] && [ "$y2" -eq 0 ] && [ "$h1" -eq "$h0" ] && [ "$h2" -eq "$h0" ] ||
  fail "recipes not side by side: $f0 / $f1 / $f2 in $area"
shot 6-tiled-vertically

# ---- Help > Contents, Help > About ----------------------------------------------------------------------
menu h mnuHelp c
wait_dialog frmHelpContents
shot 7-help-contents
xdotool key Escape
until_closed
menu h mnuHelp a
wait_dialog frmAbout
wait_for dlg.lblVersion "Version 1.0.6"
shot 8-about
xdotool key Return
until_closed

# ---- Exit; the auto-saved recipe is in the user's database ---------------------------------------------------
quit_app
grep -q '^DoAutoSave=True$' "$tmp/home/Quellmoor/Maltwright.ini" || fail "auto-save setting not stored"
grep -q '^IconStyle=2$' "$tmp/home/Quellmoor/Maltwright.ini" || fail "icon style not stored"
if command -v sqlite3 >/dev/null; then
  tv=$(sqlite3 "$tmp/data/Quellmoor/Maltwright/Maltwright.db" "SELECT TV FROM RECIPES WHERE NAME = '$recipe'")
  [ "$tv" = "4 gal" ] || fail "the auto-saved recipe holds '$tv'"
fi

echo "e2e-shell: passed"
echo "screenshots: $shots"
