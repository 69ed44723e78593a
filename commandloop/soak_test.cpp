// Random keystrokes through the whole editor, with the text store's invariants checked after every
// command: the line lists, the windows' views of them, every kept count (line numbers, line
// counts, page breaks) against a walk over the lines, the block, the markers, the undo list and
// the screen. Movement must leave every text as it was, a block copy must add exactly the block,
// and a line deleted and undone must come back.
//
// The suite runs a few seeds briefly. TAM_SOAK_SEEDS=N runs seeds 1..N (TAM_SOAK_FIRST moves the
// first) and TAM_SOAK_KEYS the commands of each; best under the sanitizer build. A failure prints
// the seed, the command, the keys that led to it and a cut-down script with the same kind of
// failure (TAM_SOAK_REDUCE=0 skips the cutting), its commands parted by "|", ready for the
// table of scripts below or for TAM_SOAK_SCRIPT.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/spine.h"
#include "commandloop/testkit/harness.h"
#include "files/files.h"
#include "files/windows.h"
#include "screen/popup.h"
#include "screen/screen.h"
#include "textstore/textstore.h"

namespace {
using Lines = std::vector<std::string>;

// A prompt still open when the script runs dry gets an Esc (now and then an N); one that keeps
// waiting through this many is a hang.
constexpr int MaxEscapesPerCommand = 64;

struct Stuck : std::runtime_error {
  Stuck() : std::runtime_error("the editor keeps waiting for keys that Esc does not satisfy") {}
};

int escapesFed = 0;

// Far more steps than any text here has lines: a walk this long has met a cycle.
constexpr int WalkLimit = 1 << 20;

std::string LineText(Plinedesc p) {
  int first, last;
  TextLenn(p->Txt, p->BuffLen, first, last);
  return std::string(reinterpret_cast<const char*>(p->Txt + 1), size_t(last));
}

Plinedesc FirstOf(Plinedesc p) {
  for (int n = 0; p->Backlink; ++n) {
    if (n > WalkLimit) return nullptr;
    p = p->Backlink;
  }
  return p;
}

// Every text shown by a window, by stream, as lines.
std::map<int, Lines> Texts() {
  std::map<int, Lines> out;
  Pwindesc w = Window1;
  do {
    if (!out.count(w->Stream)) {
      Lines& t = out[w->Stream];
      for (Plinedesc p = FirstOf(w->Curline); p; p = p->Fwdlink) t.push_back(LineText(p));
    }
    w = w->Fwdlink;
  } while (w != Window1);
  return out;
}

// The store's invariants; the first one broken, or "".
std::string CheckStore() {
  if (!Window1 || !Curwin) return "no window";
  // The ring of windows.
  std::vector<Pwindesc> ring;
  Pwindesc w = Window1;
  do {
    if (ring.size() > 4) return "window ring longer than the pool";
    if (w->Fwdlink->Backlink != w) return "window ring links disagree";
    ring.push_back(w);
    w = w->Fwdlink;
  } while (w != Window1);
  bool curIn = false;
  for (Pwindesc x : ring) curIn |= x == Curwin;
  if (!curIn) return "Curwin is not in the ring";
  if (SecondWindow != (ring.size() == 2)) return "SecondWindow disagrees with the ring";

  // Each text once: its lines, well linked and acyclic.
  std::map<int, Plinedesc> firstOfStream;
  std::map<Plinedesc, int> lineStream;  // every line of every text
  std::map<Plinedesc, Plinedesc> nextOf;
  for (Pwindesc x : ring) {
    Plinedesc first = FirstOf(x->Curline);
    if (!first) return "a cycle through Backlink";
    auto it = firstOfStream.find(x->Stream);
    if (it != firstOfStream.end()) {
      if (it->second != first) return "two windows of one stream show different texts";
      continue;
    }
    firstOfStream[x->Stream] = first;
    int n = 0;
    for (Plinedesc p = first; p; p = p->Fwdlink) {
      if (++n > WalkLimit) return "a cycle through Fwdlink";
      if (lineStream.count(p)) return "a line in two texts, or twice in one";
      lineStream[p] = x->Stream;
      if (p->Fwdlink && p->Fwdlink->Backlink != p) return "Fwdlink and Backlink disagree";
      if (p->BuffLen < 15 || p->BuffLen > Maxlinelength || (p->BuffLen + 1) % 16 != 0)
        return "BuffLen " + std::to_string(p->BuffLen) + " is no buffer size";
      // Touches the whole buffer, so that the sanitizer sees one shorter than BuffLen says.
      volatile uint8_t sum = 0;
      for (int c = 0; c <= p->BuffLen; ++c) sum = uint8_t(sum + p->Txt[c]);
      if (p->endcol > p->BuffLen) return "block end column past the buffer";
      if (p->begincol > p->BuffLen) return "block begin column past the buffer";
    }
  }
  // Each window's view.
  for (Pwindesc x : ring) {
    if (lineStream[x->Topline] != x->Stream || !lineStream.count(x->Topline))
      return "Topline is not in the window's text";
    if (!lineStream.count(x->Curline)) return "Curline is not in the window's text";
    int rows = x->Lastlineno - x->Firstlineno;
    if (x->Lineno < 1 || x->Lineno > rows)
      return "Lineno " + std::to_string(x->Lineno) + " outside 1.." + std::to_string(rows);
    int d = 1;
    Plinedesc p = x->Topline;
    while (p && p != x->Curline && d <= rows) p = p->Fwdlink, ++d;
    if (p != x->Curline || d != x->Lineno)
      return "Lineno " + std::to_string(x->Lineno) + " is not the distance from Topline";
    if (x->Colno < 1 || x->Colno > 256) return "Colno " + std::to_string(x->Colno);
    if (x->Leftedge < 1 || x->Leftedge > 256) return "Leftedge " + std::to_string(x->Leftedge);
  }
  // Windows tile the screen below the status line; zoomed, each covers all of it.
  if (zoom) {
    if (ring.size() != 2) return "zoomed without two windows";
    for (Pwindesc x : ring)
      if (x->Firstlineno != 2 || x->Lastlineno != Physcrrows) return "a zoomed window is not full size";
  } else {
    int row = 2;
    for (Pwindesc x : ring) {
      if (x->Firstlineno != row || x->Lastlineno <= x->Firstlineno) return "windows do not tile";
      row = x->Lastlineno + 1;
    }
    if (row != Physcrrows + 1) return "windows do not reach the bottom row";
  }

  // The block.
  for (Plinedesc e : {beginlineno, endlineno})
    if (e && !lineStream.count(e)) return "a block end outside every text";
  if (beginlineno && endlineno) {
    if (lineStream[beginlineno] != lineStream[endlineno]) return "block ends in two texts";
    // Begin at or above end, and every line between marked whole, which is how the block
    // commands know a cursor inside the block.
    Plinedesc p = beginlineno;
    while (p && p != endlineno) p = p->Fwdlink;
    if (!p) return "the block's begin below its end";
    bool several = beginlineno != endlineno && beginlineno->begincol != 0;
    if (several && beginlineno->endcol != beginlineno->BuffLen)
      return "the begin line of a block of several lines is not marked to its buffer end";
    if (several)
      for (p = beginlineno->Fwdlink; p != endlineno; p = p->Fwdlink)
        if (p->begincol != 1 || p->endcol == 0) return "a line inside the block left unmarked";
    if (several && endlineno->begincol != 1)
      return "the end line of a block of several lines is not marked from column 1";
  }
  // Marks only on the block's lines: the painter lights any marked line.
  std::set<Plinedesc> blockLines{beginlineno, endlineno};
  if (beginlineno && endlineno)
    for (Plinedesc p = beginlineno; p != endlineno; p = p->Fwdlink) blockLines.insert(p);
  for (const auto& [p, stream] : lineStream)
    if ((p->begincol != 0 || p->endcol != 0) && !blockLines.count(p))
      return "a line outside the block marked";
  // Markers.
  for (int m = 1; m <= Maxmarker; ++m)
    if (Marker[m] && !lineStream.count(Marker[m])) return "marker " + std::to_string(m) + " off every text";
  // The undo list: newest first through Fwdlink, back through Backlink.
  int count = 0;
  Plinedesc prev = nullptr;
  for (Plinedesc p = Undostack; p; prev = p, p = p->Fwdlink) {
    if (++count > 40000) return "a cycle in the undo list";
    if (p->Backlink != prev) return "undo list Backlink wrong";
    if (lineStream.count(p)) return "a line both in a text and on the undo list";
  }
  if (prev != Undoend) return "Undoend is not the oldest line";
  if (count != Undocount) return "Undocount " + std::to_string(Undocount) + ", list " + std::to_string(count);
  // What a finished command leaves.
  if (SavedWindowIndex != 0) return "a pop-up box left open";
  if (Intrflag != Intrpt) return "painting left off";
  if (Circin != Circout) return "type-ahead left over";
  if (Rundown) return "the editor ended";
  return "";
}

// The block's text as lines, when it is complete; empty otherwise.
Lines BlockText() {
  // Columns past a line's text are blanks; the begin line of a block of several lines counts
  // to its last character, the end line to its end column.
  Lines out;
  if (!beginlineno || !endlineno || beginlineno->begincol == 0 || beginlineno->endcol == 0) return out;
  Plinedesc q = beginlineno;
  while (q && q != endlineno) q = q->Fwdlink;
  if (!q) return out;
  for (Plinedesc p = beginlineno;; p = p->Fwdlink) {
    std::string t = LineText(p);
    int from = p == beginlineno ? p->begincol : 1;
    int to = p == endlineno ? std::min(int(p->endcol), int(p->BuffLen)) : int(t.size());
    t.resize(size_t(p->BuffLen), ' ');
    out.push_back(from <= to ? t.substr(size_t(from - 1), size_t(to - from + 1)) : "");
    if (p == endlineno) break;
  }
  return out;
}

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The text with `block` put in at line `line` (0-based), column `col`.
Lines WithBlockAt(Lines t, const Lines& block, size_t line, int col) {
  std::string cur = t[line];
  if (int(cur.size()) < col - 1) cur.resize(size_t(col - 1), ' ');
  std::string head = cur.substr(0, size_t(col - 1)), rest = cur.substr(size_t(col - 1));
  Lines mid = block;
  mid.front() = head + mid.front();
  mid.back() += rest;
  for (std::string& s : mid) s = Trim(s);
  t.erase(t.begin() + long(line));
  t.insert(t.begin() + long(line), mid.begin(), mid.end());
  return t;
}

size_t IndexOf(Plinedesc p) {
  size_t n = 0;
  for (; p->Backlink; p = p->Backlink) ++n;
  return n;
}

const Lines StartText = {
    "The quick brown fox jumps over the lazy dog, and then it runs away.",
    "",
    std::string(250, 'x') + " end",
    "\x02" "bold" "\x02 and \x13" "under" "\x13 lined words on a line",
    "\f",
    "   indented paragraph text that goes on for a while so that it wraps somewhere",
    "short",
    "",
    std::string(200, 'y') + " " + std::string(53, 'z'),
    "last line",
};

// The first line where two sets of texts differ, for the failure message.
std::string Differ(const std::map<int, Lines>& got, const std::map<int, Lines>& want) {
  for (const auto& [stream, lines] : want) {
    auto it = got.find(stream);
    if (it == got.end()) return "; stream " + std::to_string(stream) + " gone";
    const Lines& g = it->second;
    for (size_t i = 0; i < std::max(g.size(), lines.size()); ++i) {
      std::string a = i < g.size() ? g[i] : "<none>", b = i < lines.size() ? lines[i] : "<none>";
      if (a != b) return "; line " + std::to_string(i + 1) + " is \"" + a + "\", wanted \"" + b + "\"";
    }
  }
  return "";
}

enum Kind { Other, Movement, BlockCopy, DeleteUndo };

struct Command {
  std::string keys;
  Kind kind = Other;
};

std::string Pick(std::mt19937& rng, const std::vector<std::string>& from) {
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
}

// The mouse somewhere below the menu rows: a click, a drag over a few places, a hold on the
// scroll bar, or a turn of the wheel.
std::string MouseGesture(std::mt19937& rng) {
  auto n = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto at = [&](int col, int row) { return std::to_string(col) + " " + std::to_string(row); };
  int col = n(1, 80), row = n(3, Physcrrows);
  switch (n(0, 4)) {
    case 0: return "{Click " + at(col, row) + "}";
    case 1: return "{QuickClick " + at(col, row) + "}";
    case 2: {
      std::string s = "{Press " + at(col, row) + "}";
      for (int i = n(1, 3); i > 0; --i) s += "{Move " + at(n(1, 80), n(1, Physcrrows)) + "}";
      return s + "{Release " + at(n(1, 80), n(1, Physcrrows)) + "}";
    }
    case 3:
      return "{Press " + at(80, row) + "}{Hold " + std::to_string(n(0, 400)) + "}{Release " +
             at(80, n(3, Physcrrows)) + "}";
    default: return std::string(n(0, 1) ? "{WheelUp " : "{WheelDown ") + at(col, row) + "}";
  }
}

// One command of the weighted alphabet, its answers included.
Command NextCommand(std::mt19937& rng) {
  struct Entry {
    int weight;
    Kind kind;
    std::vector<std::string> keys;
  };
  static const std::vector<Entry> table = {
      {40, Other, {"a", "b", "e", "t", " ", " ", ".", ",", "X", "q", "7", "é", "-", "'"}},
      {6, Other, {"{Enter}"}},
      {6, Other, {"{Backspace}"}},
      {4, Other, {"{Del}"}},
      {3, Other, {"{Tab}"}},
      {16, Movement, {"{Left}", "{Right}", "{Up}", "{Down}"}},
      {6, Movement, {"{Home}", "{End}", "{Ctrl-Left}", "{Ctrl-Right}"}},
      {4, Movement, {"{PgUp}", "{PgDn}", "{Ctrl-PgUp}", "{Ctrl-PgDn}", "{Ctrl-Home}", "{Ctrl-End}"}},
      {3, Other, {"{^T}"}},
      {2, Other, {"{^Y}"}},
      {1, DeleteUndo, {"{^Y}{Esc}"}},
      {2, Other, {"{^Q}y"}},
      {3, Other, {"{Esc}"}},
      {2, Other, {"{Alt-F9}", "{Alt-F10}"}},
      {5, Movement, {"{F7}", "{F8}"}},
      {2, BlockCopy, {"{Ctrl-F7}"}},
      {2, Other, {"{Ctrl-F8}", "{^K}y"}},
      {1, Movement, {"{^K}h", "{^Q}b", "{^Q}k"}},
      {2, Other, {"{^B}p", "{^B}d", "{^B}s", "{^B}{Esc}", "{^B}s{Pause}p"}},
      {2, Other, {"{^O}c", "{^O}k"}},
      {1, Other, {"{^O}o{Esc}", "{^O}ob.txt{Enter}", "{^O}oc.txt{Enter}y", "{Alt-W}", "{^O}y"}},
      {1, Other, {"{Alt-Z}", "{^Q}t"}},
      {2, Movement, {"{F10}{Right}{Enter}{Down}{Left}{Esc}{Esc}", "{F1}{End}{Esc}{Esc}", "{F10}gt",
                     "{F10}ge", "{F10}wa{Esc}"}},
      {2, Other, {"{F10}dj{Esc}{Esc}", "{F10}dw{Esc}{Esc}", "{F10}ds{Esc}{Esc}", "{F10}di{Esc}{Esc}",
                  "{F10}dt4{Enter}{Esc}{Esc}", "{F10}pt2{Enter}{Esc}{Esc}", "{F10}bb",
                  "{F10}bh", "{F10}ws", "{F10}sf", "{F10}fh{Esc}{Esc}{Esc}"}},
      {2, Movement, {"{^K}1", "{^K}2", "{^K}5", "{^Q}1", "{^Q}2", "{^Q}5"}},
      {2, Other, {"{F5}", "{F6}", "{^L}"}},
      {2, Movement, {"{Ins}", "{^O}w", "{^Q}i"}},
      {1, Other, {"{^J}"}},
      {1, Other, {"{^P}b", "{^P}s", "{^P}{^Y}", "{^P}{^L}"}},
      {1, Other, {"{^O}s1{Enter}", "{^O}s3{Enter}", "{^O}s20{Enter}"}},
      {1, Movement, {"{^O}i1{Enter}", "{^O}i200{Enter}", "{^O}i256{Enter}", "{^O}n3{Enter}", "{^O}n99{Enter}"}},
      {2, Movement, {"{Alt-L}1{Enter}", "{Alt-L}3{Enter}", "{Alt-L}12{Enter}", "{Alt-L}40{Enter}",
                     "{Alt-R}30{Enter}", "{Alt-R}60{Enter}", "{Alt-R}75{Enter}", "{Alt-R}250{Enter}",
                     "{F10}pe5{Enter}{Esc}{Esc}", "{F10}pr45{Enter}{Esc}{Esc}"}},
      {6, Movement, {"{Mouse}"}},  // a click, drag, scroll-bar hold or wheel turn anywhere
      {1, Other, {"{Click 31 1}{Click 35 12}{Esc}{Esc}", "{Click 5 2}{Click 10 20}"}},
  };
  static const int total = [] {
    int t = 0;
    for (const Entry& e : table) t += e.weight;
    return t;
  }();
  int r = std::uniform_int_distribution<int>(0, total - 1)(rng);
  const Entry* e = &table[0];
  for (const Entry& x : table) {
    if (r < x.weight) {
      e = &x;
      break;
    }
    r -= x.weight;
  }
  Command c{Pick(rng, e->keys), e->kind};
  if (c.keys == "{Mouse}") c.keys = MouseGesture(rng);
  // ^O Y with one window is ^K X, which ends the program.
  if (c.keys == "{^O}y" && !SecondWindow) c.keys = "{^O}k";
  if (c.keys == "{^O}y") c.keys += Pick(rng, {"y", "n", "{Esc}"});
  if (c.keys == "{F5}" || c.keys == "{F6}") {
    c.keys += Pick(rng, {"e", "the", "x", "o", "  ", "zz", "é"}) + "{Enter}";
    if (c.keys.rfind("{F6}", 0) == 0) c.keys += Pick(rng, {"", "E", "long replacement", "x"}) + "{Enter}";
    c.keys += Pick(rng, {"g", "n", "gn", "b", "u", "w", "2", "gu", "bn", "{Backspace}"}) + "{Enter}";
    for (int i = std::uniform_int_distribution<int>(0, 3)(rng); i > 0; --i)
      c.keys += Pick(rng, {"y", "y", "n", "{Esc}"});
  }
  return c;
}

// Types keys and runs the editor; a prompt left waiting gets Esc.
void Drive(const std::string& keys) {
  escapesFed = 0;
  Keys(keys);
  RunEditor();
}

// The text each run starts from: the short one above, or many copies of it, so that the counts
// of a text of many chunks are checked too.
const Lines* soakText = &StartText;

Lines LongText() {
  Lines out;
  for (int i = 0; i < 100; ++i) out.insert(out.end(), StartText.begin(), StartText.end());
  return out;
}

void StartSoakEditor() {
  StartEditor();
  TestConsole().onStarved = [] {
    // Some questions take only Y or N ("File is new. Create the file?"): every eighth key is N.
    if (++escapesFed > MaxEscapesPerCommand) throw Stuck();
    HeadlessType(TestConsole(), escapesFed % 8 == 0 ? "n" : "{Esc}");
  };
  SetText(*soakText);
}

// TAM_SOAK_SCREEN=0 leaves the screen unchecked.
const bool checkScreen = [] {
  const char* v = std::getenv("TAM_SOAK_SCREEN");
  return !v || std::string(v) != "0";
}();

// Runs one command and checks what it left; the broken invariant, or "".
std::string Step(const Command& c) {
  std::map<int, Lines> before = Texts();
  Lines block = BlockText();
  size_t line = IndexOf(Curwin->Curline);
  int col = Curwin->Colno;
  int stream = Curwin->Stream;
  int64_t recounts = TextRecounts;
  try {
    Drive(c.keys);
  } catch (const std::exception& e) {
    return e.what();
  }
  std::string failure = CheckStore();
  if (!failure.empty()) return failure;
  std::string counts = EditCheckCounts();
  if (!counts.empty()) return "counts: " + counts;
  if (TextRecounts != recounts) return "a link written outside the primitives made a recount";
  if (checkScreen) {
    // What is on the screen is what a full repaint draws, but for the scroll bar (kept up by
    // the full repaint only) and a page-break row (dashes, or its form feed once retyped).
    std::vector<std::string> shown;
    auto row = [](int r) { return VideoRowBytes(r).substr(0, 79); };
    for (int r = 2; r <= Physcrrows; ++r) shown.push_back(row(r));
    EditRepaintAll();
    for (int r = 2; r <= Physcrrows; ++r)
      if (row(r) != shown[size_t(r - 2)] && row(r) != std::string(79, '-'))
        return "screen row " + std::to_string(r) + " stale: \"" + shown[size_t(r - 2)] + "\" repainted \"" + row(r) + "\"";
  }
  if (c.kind == Movement && Texts() != before) return "movement changed the text" + Differ(Texts(), before);
  if (c.kind == DeleteUndo) {
    // The line comes back above the cursor, which after the last line is not where it was; and
    // into a text left as one blank line it comes back as that line.
    std::map<int, Lines> after = Texts();
    for (auto* m : {&after, &before})
      for (auto& [stream, lines] : *m) {
        std::erase(lines, std::string());
        std::sort(lines.begin(), lines.end());
      }
    if (after != before) return "a deleted line did not come back with undo" + Differ(after, before);
  }
  if (c.kind == BlockCopy && !block.empty()) {
    std::map<int, Lines> after = Texts();
    if (after != before) {
      std::map<int, Lines> want = before;
      want[stream] = WithBlockAt(before[stream], block, line, col);
      if (after != want) return "the copy did not add exactly the block" + Differ(after, want);
    }
  }
  return "";
}

struct Outcome {
  std::string failure;  // "" when every check held
  size_t at = 0;        // the failing command
};

Outcome Replay(const std::vector<Command>& commands) {
  StartSoakEditor();
  for (size_t i = 0; i < commands.size(); ++i) {
    std::string f = Step(commands[i]);
    if (!f.empty()) return {f, i};
  }
  return {};
}

// The keys of the first n commands, each followed by `sep` when one is given.
std::string ScriptOf(const std::vector<Command>& commands, size_t n, const char* sep = "") {
  std::string s;
  for (size_t i = 0; i < n && i < commands.size(); ++i) {
    if (i > 0) s += sep;
    s += commands[i].keys;
  }
  return s;
}

// The failure's kind: its text up to the first detail.
std::string KindOf(const std::string& f) { return f.substr(0, f.find_first_of(";0123456789")); }

// Drops commands while the same kind of failure remains: halves first, then single commands.
std::vector<Command> Reduce(std::vector<Command> cs, const std::string& kind) {
  for (size_t chunk = cs.size() / 2; chunk >= 1; chunk /= 2) {
    for (size_t i = 0; i + chunk <= cs.size();) {
      std::vector<Command> t = cs;
      t.erase(t.begin() + long(i), t.begin() + long(i + chunk));
      Outcome o = Replay(t);
      if (!o.failure.empty() && KindOf(o.failure) == kind) {
        t.resize(o.at + 1);
        cs = t;
      } else {
        i += chunk;
      }
    }
  }
  return cs;
}

struct SoakResult {
  std::string failure;  // "" when every check held
  std::string script;   // the keys up to the failure
  std::string reduced;  // a shorter script with the same kind of failure
};

// TAM_SOAK_TRACE: every command to stderr before it runs, "|" after each: a hang leaves a script
// for TAM_SOAK_SCRIPT.
bool trace = std::getenv("TAM_SOAK_TRACE") != nullptr;

SoakResult Soak(uint32_t seed, int count, bool reduce) {
  SoakResult r;
  std::mt19937 rng(seed);
  std::vector<Command> commands;
  StartSoakEditor();
  for (int i = 0; i < count; ++i) {
    commands.push_back(NextCommand(rng));
    if (trace) fprintf(stderr, "%s|", commands.back().keys.c_str());
    std::string f = Step(commands.back());
    if (f.empty()) continue;
    r.failure = "seed " + std::to_string(seed) + ", command " + std::to_string(i + 1) + " (" +
                commands.back().keys + "): " + f;
    r.script = ScriptOf(commands, commands.size());
    if (reduce) {
      std::vector<Command> small = Reduce(commands, KindOf(f));
      Outcome o = Replay(small);
      r.reduced = ScriptOf(small, small.size(), "|") + "  -> " + o.failure;
    }
    break;
  }
  return r;
}

// Runs in a scratch directory: the commands that open windows create their files there.
class SoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old = std::filesystem::current_path();
    char tmpl[] = "/tmp/tam-soak-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path old, dir;
};

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

TEST_F(SoakTest, RandomKeysKeepTheStoreSound) {
  int seeds = EnvInt("TAM_SOAK_SEEDS", 8);
  int first = EnvInt("TAM_SOAK_FIRST", 1);
  int commands = EnvInt("TAM_SOAK_KEYS", 3000);
  bool reduce = EnvInt("TAM_SOAK_REDUCE", 1) != 0;
  int failures = 0;
  for (int s = first; s < first + seeds && failures < 5; ++s) {
    SoakResult r = Soak(uint32_t(s), commands, reduce);
    if (!r.failure.empty()) {
      ++failures;
      ADD_FAILURE() << r.failure << "\nscript: " << r.script << "\nreduced: " << r.reduced;
    }
  }
}

// The same keys through a text of 1000 lines, 100 of them page breaks: chunks split, merge and
// move between texts under every command.
TEST_F(SoakTest, RandomKeysKeepTheCountsOfALongText) {
  static const Lines text = LongText();
  soakText = &text;
  int seeds = EnvInt("TAM_SOAK_SEEDS", 3);
  int first = EnvInt("TAM_SOAK_FIRST", 1);
  int commands = EnvInt("TAM_SOAK_KEYS", 3000);
  bool reduce = EnvInt("TAM_SOAK_REDUCE", 1) != 0;
  int failures = 0;
  for (int s = first; s < first + seeds && failures < 5; ++s) {
    SoakResult r = Soak(uint32_t(s), commands, reduce);
    if (!r.failure.empty()) {
      ++failures;
      ADD_FAILURE() << r.failure << "\nscript: " << r.script << "\nreduced: " << r.reduced;
    }
  }
  soakText = &StartText;
}

// Scripts the soak once failed on, cut down; "|" separates the commands, and the store is
// checked after each. Where the fault was a hang, the check fails on the broken block marks
// before the command that would hang is typed.
struct Case {
  const char* what;
  const char* script;
};
const Case Regressions[] = {
    {"undo puts a line back between two lines of the block, then a move onto it",
     "{Enter}|{F8}|{Left}|{Down}|{^J}|{^Y}|{Backspace}|{F7}|é|{Enter}|.|{Backspace}|{F8}|{Esc}|{Ctrl-F8}"},
    {"Return beyond the buffer of the block's begin line, then a move onto the new line",
     "{F7}|X|{Enter}|{^O}c|{Up}|{Enter}|{Ctrl-F8}"},
    {"a replacement grows a line marked to its end; Return past the old end, then a move",
     "{^O}o{Esc}|X|{F8}|{Enter}|{F8}|{Up}|e|{F6}e{Enter}long replacement{Enter}gn{Enter}ny|{Enter}|{Ctrl-F8}"},
    {"Backspace joins onto a roomy line whose block marks reach past the joined text",
     "{F7}|{Ins}|{Enter}|-|{^B}s{Pause}p|{F8}|{^Y}|{^Y}|{F7}|e|{Ctrl-F7}|{^J}|{Up}|{Backspace}"},
    {"Backspace just past the buffer of the block's begin line, which grows it",
     "{Down}|{Down}|{Down}|{Down}|{Down}|{Down}|{^O}i16{Enter}|{F7}|{Down}|{F8}|{Up}|{Backspace}"},
    {"Return with a left margin, joins back into the block's end line, Return above it",
     "{Alt-L}3{Enter}|{Alt-R}60{Enter}|{F8}|{Enter}|{Enter}|{F8}|{Backspace}|{Backspace}|{Up}|"
     "{Enter}"},
    {"Del at column 256 grows the buffer of a line marked to its end",
     "{Down}|{Down}|{F8}|{^O}i255{Enter}|{Right}|{Up}|{Up}|{F7}|{Del}"},
    {"a replacement makes room in a roomy line whose block lies past its text",
     "{Ctrl-PgDn}|{Enter}|{^O}i200{Enter}|{Up}| |{F8}|{F10}ge|{^Y}|"
     "{F6}  {Enter}long replacement{Enter}n{Enter}"},
    {"Return at the begin of an empty block, its end just left of it",
     "{F7}|{F8}|{Enter}"},
    {"Return left of a block end set without a begin",
     "{Ctrl-End}|{F7}|{Up}|q|{F8}|{Home}|{Enter}"},
    {"^Q Y blanks a roomy line past the begin of its block",
     "{Down}|{Left}|{F8}|{Ctrl-Home}|{^Q}y"},
    {"a block moved into the other window, whose top line was the end line",
     "{F7}|{PgDn}|{F8}|{F10}ws|{Ctrl-F8}"},
    {"page breaks with auto-indent below a block begin set without an end",
     "{Ins}| |{F8}|{Tab}|{F7}|{^J}|{^J}"},
    {"word wrap justifies the begin line of a block into a larger buffer",
     "{Down}|a|a| |b|b| |c|c|c|c|c|c|c|c|c|c|c|c|c|c|{Home}|{F7}|{Down}|{F8}|{Alt-R}20{Enter}|"
     "{F10}dj{Esc}{Esc}|{Up}|{End}|c"},
};

// The first failure of a "|" script, "" when it runs clean.
std::string RunScript(const std::string& all) {
  StartSoakEditor();
  std::string failure;
  for (size_t i = 0; i <= all.size() && failure.empty();) {
    size_t j = all.find('|', i);
    if (j == std::string::npos) j = all.size();
    failure = Step({all.substr(i, j - i), Other});
    i = j + 1;
  }
  return failure;
}

TEST_F(SoakTest, ScriptsThatOnceBrokeTheStore) {
  for (const Case& c : Regressions) EXPECT_EQ(RunScript(c.script), "") << c.what;
  // TAM_SOAK_SCRIPT replays one more, such as the trace of a soak that hung.
  if (const char* s = std::getenv("TAM_SOAK_SCRIPT")) {
    EXPECT_EQ(RunScript(s), "") << s;
  }
}

}  // namespace


