#!/usr/bin/env bash
# A document the station opens on scripts/run_station.sh's virtual display (the delivered manual,
# through xdg-open and its viewer, as the station opens it) is never lost behind the station:
# once the station covers it (a press on the station raises the station's frame), pressing its
# button again brings that viewer in front, with the keys, and opens no second one. One press on
# its close box closes it: the viewer ends as when closed on a desktop (the station tells
# nothing), and the station's frame, which the window manager leaves as it is without one (the
# whole display, no title bar), is in front again and has the keys.
#   bash document_test.sh <repository root>
. "$(dirname "$0")/stand_ins.sh"
need xdotool xlogo xdg-open mupdf

# The window's place: "x y width height", on the display (a frame's is its own).
place() {
  [ "${1:-0}" != 0 ] || return 0
  xwininfo -display "$display" -id "$1" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
parent() { xwininfo -display "$display" -children -id "$1" | awk '/Parent window id:/ {print $4}'; }
rootWindow() { xwininfo -display "$display" -root | awk '/Window id:/ {print $4}'; }
active() { xprop -display "$display" -root _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
xdo() { DISPLAY=$display xdotool "$@"; }
# The window that shows at a point of the display ($1 $2), the pointer moved there (without
# --sync, which waits for a move that never comes when the pointer is there already).
shownAt() { xdo mousemove "$1" "$2"; sleep 0.1; (eval "$(xdo getmouselocation --shell)" && echo "$WINDOW"); }
# Window ids as numbers, so that 0x1a and 0x0000001a compare equal.
same() { [[ "$1" =~ ^(0x[0-9a-fA-F]+|[0-9]+)$ && "$2" =~ ^(0x[0-9a-fA-F]+|[0-9]+)$ ]] && [ $(($1)) -eq $(($2)) ]; }

mkdir -p "$work/document"
echo "$root/defaults/TSST PC Software Manual.pdf" >"$work/document/document"
run document "" --demo
within grep -q '^frame=' "$home/notes"
frame=$(note frame)
if [ -z "$frame" ]; then
  fail "document: the station's frame did not show"
  frame=0
else
  [ "$(place "$frame")" = "0 0 1280 1024" ] || fail "document: the frame stands at $(place "$frame")"
  same "$(parent "$frame")" "$(rootWindow)" || fail "document: the frame was given a title bar or a border"
fi

viewer=""
within eval 'viewer=$(xdo search --onlyvisible --class "^MuPDF$" 2>/dev/null | head -1); [ -n "$viewer" ]'
box=""
[ -n "$viewer" ] && box=$(parent "$viewer")
if [ -z "$viewer" ]; then
  fail "document: no viewer showed the document ($(cat "$home/opener.log" 2>/dev/null))"
elif same "$box" "$(rootWindow)"; then
  fail "document: the viewer has no close box"
else
  # The close box ends the title bar on the right, as high as the title bar: the viewer's own
  # window lies below the title bar and inside the border.
  read -r bx by bw bh < <(place "$box")
  read -r vx vy _ < <(place "$viewer")
  border=$((vx - bx)) title=$((vy - by - (vx - bx)))

  # The station covers the viewer, as its frame comes in front when pressed; its button pressed
  # again brings the viewer in front again, the same one.
  xdo windowactivate --sync "$frame"
  xdo windowraise "$frame"
  within eval 'same "$(shownAt $((bx + bw / 2)) $((by + bh / 2)))" "$frame"' ||
    fail "document: the station's frame did not cover the viewer"
  touch "$home/again"
  within eval 'test -n "$(note again)"' || fail "document: the second opening did not end ($(cat "$home/opener.log"))"
  [ "$(note again)" = 0 ] || fail "document: the second opening ended with $(note again): the station would tell it"
  within eval 'same "$(shownAt $((bx + bw / 2)) $((by + bh / 2)))" "$viewer"' ||
    fail "document: the viewer is not in front again ($(shownAt $((bx + bw / 2)) $((by + bh / 2))) shows)"
  same "$(active)" "$viewer" || fail "document: the keys go to $(active), not to the viewer"
  viewers=$(xdo search --onlyvisible --class "^MuPDF$" 2>/dev/null | wc -l)
  [ "$viewers" = 1 ] || fail "document: $viewers viewers show the document"
  xdo mousemove --sync $((bx + bw - border - title / 2)) $((by + border + title / 2)) click 1
  if ! within eval 'test -n "$(note opener)"'; then
    fail "document: the viewer stayed after its close box was pressed"
  else
    [ "$(note opener)" = 0 ] || fail "document: the opener ended with $(note opener): the station would tell it"
    [ "$(place "$frame")" = "0 0 1280 1024" ] || fail "document: the frame stands at $(place "$frame") after the viewer"
    within eval 'same "$(active)" "$frame"' || fail "document: the frame is not in front after the viewer: $(active)"
    [ "$(xdo getwindowfocus 2>/dev/null)" = "$((frame))" ] ||
      fail "document: the keys go to $(xdo getwindowfocus 2>/dev/null), not to the frame"
  fi
fi

touch "$home/quit"
within grep -q '^quit' "$home/notes" || fail "document: the station did not end"
ended

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
