#!/usr/bin/env bash
# ARCHITECTURE.md and every docs/*.md keep the measure that lets them be read in one sitting, and
# every path they name exists:
#   - at most 40,000 characters a file;
#   - no paragraph over 1,500 characters (a run of non-blank lines outside tables and code
#     fences; a heading and each list item are paragraphs of their own);
#   - no table row over 600 characters;
#   - no sentence over 400 characters (a sentence ends at ". ", "? " or "! ", though not at
#     "e.g. " or "i.e. "; in a table row each cell ends one too);
#   - every path exists. A path is a backticked token (its first word) that holds a "/" or ends
#     in .h .hpp .c .cpp .md .txt .sh .ini .sql .json .conf .cmake .py, and the target of a
#     relative Markdown link. A token with a "/" is taken from the repository's root, a link from
#     its file's folder; a bare file name must be the name of a file somewhere in the repository.
#     "*" and "<placeholder>" are globs and must match at least one. Not repository paths, and
#     skipped: a token that starts with "/" or "~/" (the host's own files), "TSST_HOME/" (the
#     station's runtime tree) or "$", and one holding "\" or "://" (Windows forms, addresses).
# Characters are counted as UTF-8 characters. The places that fail are named as file:line.
#   bash docs_measure_test.sh <repository root> [file ...]   (files default to the map and docs/)
root=${1:?repository root}
cd "$root" || exit 1
shift
if [ $# -eq 0 ]; then
  shopt -s nullglob
  set -- ARCHITECTURE.md docs/*.md
fi

# Every file and folder of the repository (build folders and .git aside), one a line.
listing=$(mktemp) && trap 'rm -f "$listing"' EXIT
find . \( -path ./.git -o -path './build*' \) -prune -o -print | sed -n 's|^\./||p' >"$listing"

awk -v maxFile=40000 -v maxPara=1500 -v maxRow=600 -v maxSentence=400 '
function chars(s) { gsub(/[\200-\277]/, "", s); return length(s) }
function fail(where, what) { printf "%s: %s\n", where, what; failed = 1 }
function excerpt(s) { return chars(s) > 70 ? substr(s, 1, 70) "..." : s }
function globRegex(g,   r) {
  r = g
  gsub(/<[^<>]*>/, "*", r)
  gsub(/[.+^$(){}|\[\]]/, "\\\\&", r)
  gsub(/\*/, "[^/]*", r)
  gsub(/\?/, "[^/]", r)
  return "^" r "$"
}
function exists(p, byName,   r, k) {
  if (p !~ /[*?<]/) return byName ? (p in names) : (p in paths)
  r = globRegex(p)
  if (byName) { for (k in names) if (k ~ r) return 1 }
  else for (k in paths) if (k ~ r) return 1
  return 0
}
function checkPath(t, where,   w) {
  w = t
  sub(/^[ \t]+/, "", w)
  sub(/[ \t].*/, "", w)
  if (w ~ /^~?\// || w ~ /^TSST_HOME\// || w ~ /^\$/ || w ~ /\\/ || w ~ /:\/\//) return
  if (w !~ /\// && w !~ /\.(h|hpp|c|cpp|md|txt|sh|ini|sql|json|conf|cmake|py)$/) return
  sub(/^\.\//, "", w)
  sub(/\/+$/, "", w)
  if (w == "") return
  if (w ~ /\//) { if (!exists(w, 0)) fail(where, "no such path: " w) }
  else if (!exists(w, 1)) fail(where, "no file of that name: " w)
}
function checkLink(target, where,   p, n, parts, out, i, m) {
  sub(/#.*/, "", target)
  if (target == "" || target ~ /:/) return
  p = dir target
  n = split(p, parts, "/"); m = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "." || parts[i] == "") continue
    if (parts[i] == ".." && m > 0) { m--; continue }
    out[++m] = parts[i]
  }
  p = ""
  for (i = 1; i <= m; i++) p = p (i > 1 ? "/" : "") out[i]
  sub(/\/+$/, "", p)
  if (!(p in paths)) fail(where, "link to no such path: " target)
}
# The paths and links a text names, and its sentences (cells split at "|" when a row).
function examine(text, where, isRow,   s, n, spans, i, rest, t) {
  n = split(text, spans, "`")
  for (i = 2; i <= n; i += 2) checkPath(spans[i], where)
  rest = text
  while (match(rest, /\]\([^)]*\)/)) {
    checkLink(substr(rest, RSTART + 2, RLENGTH - 3), where)
    rest = substr(rest, RSTART + RLENGTH)
  }
  s = text
  gsub(/e\.g\. |i\.e\. /, "eg_ ", s)
  gsub(/[.?!]["\)]?[ \t]+/, "&\001", s)
  if (isRow) gsub(/\|/, "\001", s)
  n = split(s, spans, "\001")
  for (i = 1; i <= n; i++) {
    t = spans[i]; sub(/^[ \t]+/, "", t); sub(/[ \t]+$/, "", t)
    if (chars(t) > maxSentence)
      fail(where, "sentence of " chars(t) " characters (at most " maxSentence "): " excerpt(t))
  }
}
function endParagraph() {
  if (para != "") {
    if (chars(para) > maxPara)
      fail(FILENAME ":" paraLine, "paragraph of " chars(para) " characters (at most " maxPara ")")
    examine(para, FILENAME ":" paraLine, 0)
  }
  para = ""
}
function endFile() {
  endParagraph()
  if (size > maxFile) fail(current, size " characters (at most " maxFile ")")
}
NR == FNR { paths[$0] = 1; n = split($0, seg, "/"); names[seg[n]] = 1; next }
FNR == 1 {
  if (current != "") endFile()
  current = FILENAME; size = 0; fenced = 0; para = ""
  dir = FILENAME; if (dir ~ /\//) sub(/[^\/]*$/, "", dir); else dir = ""
}
{ size += chars($0) + 1 }
/^[ \t]*```/ { endParagraph(); fenced = !fenced; next }
fenced { next }
/^[ \t]*$/ { endParagraph(); next }
/^[ \t]*\|/ {
  endParagraph()
  if (chars($0) > maxRow) fail(FILENAME ":" FNR, "table row of " chars($0) " characters (at most " maxRow ")")
  examine($0, FILENAME ":" FNR, 1)
  next
}
/^#/ { endParagraph(); examine($0, FILENAME ":" FNR, 0); next }
/^[ \t]*([-*+]|[0-9]+\.)[ \t]/ { endParagraph() }
{
  if (para == "") { para = $0; paraLine = FNR } else para = para " " $0
  sub(/^[ \t]+/, "", para)
}
END { if (current != "") endFile(); exit failed }
' "$listing" "$@"
