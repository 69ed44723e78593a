// The headless console and clock that tests drive.
#include "platform/headless.h"

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cp437.h"

// Feeds the editor from a script instead of a keyboard and records what it does outside its own
// screen. HeadlessType parses text into keys and appends them to the console's queue, from which
// ReadKey takes them. Pauses and mouse input travel in that queue as marker keys; each mouse
// marker stands for the next entry of mouseInput, so the two queues must be filled and emptied in
// step. Markers are used up by the waiting calls, never returned as keys. Leave and Return switch
// the away flag, which decides whether outside output is kept.
bool HeadlessConsole::TakeResize() {
  bool r = resizePending;
  resizePending = false;
  return r;
}

namespace {
bool IsPause(const BiosKey& k) { return k.ch == ScriptPause.ch && k.scan == ScriptPause.scan; }
bool IsMouse(const BiosKey& k) { return k.ch == ScriptMouse.ch && k.scan == ScriptMouse.scan; }
}  // namespace

// Only the front of the queue counts: a key behind a pause or mouse marker is not waiting until a
// wait has used up the marker.
bool HeadlessConsole::KeyWaiting() {
  return !script.empty() && !IsPause(script.front()) && !IsMouse(script.front());
}

// Handles the mouse marker at the front of the script. A hold may take several calls, and its
// marker stays in front until the whole time has passed; reports are applied in one call.
void HeadlessConsole::TakeMouseInput(int timeoutMs) {
  if (mouseInput.empty()) {  // a marker without its entry: nothing arrives
    script.pop_front();
    return;
  }
  ScriptMouseInput& in = mouseInput.front();
  if (in.holdMs > 0) {
    // A negative timeout waits out the whole hold. A hold of 50 with timeouts of 20 passes 20, 20
    // and then 10, and only the third call goes on to remove the entry.
    int passed = timeoutMs < 0 ? in.holdMs : std::min(timeoutMs, in.holdMs);
    PlatformClock().Delay(passed);
    in.holdMs -= passed;
    if (in.holdMs > 0) return;
  } else if (mouse) {
    for (const MouseReport& r : in.reports) MouseDriverApply(mouse->driver, r);
  }
  // Entry and marker go together, also when no mouse is attached and the reports were dropped.
  mouseInput.pop_front();
  script.pop_front();
}

// Unlike WaitForKey, this accepts an empty script and does not count in flushes. A key at the
// front is left alone.
void HeadlessConsole::IdleWait(int timeoutMs) {
  if (script.empty()) return;
  if (IsPause(script.front())) script.pop_front();
  else if (IsMouse(script.front())) TakeMouseInput(timeoutMs);
}

// Waits until a real key is in front, using up one marker, or part of a hold, per round. If the
// script is empty after a wait, as when its last entry was a pause, the result is {0, 0}.
BiosKey HeadlessConsole::ReadKey() {
  while (!KeyWaiting()) {
    WaitForKey(-1);
    if (script.empty()) return {0, 0};
  }
  BiosKey k = script.front();
  script.pop_front();
  return k;
}

void HeadlessConsole::WaitForKey(int timeoutMs) {
  ++flushes;
  if (!script.empty()) {
    if (IsPause(script.front())) script.pop_front();
    else if (IsMouse(script.front())) TakeMouseInput(timeoutMs);
    return;
  }
  // The hook may add to the script; ReadKey looks again after it returns. Without a hook the run
  // ends here rather than hanging.
  if (onStarved) {
    onStarved();
    return;
  }
  std::fputs("headless console: the editor waits for a key but the key script is empty\n",
             stderr);
  std::abort();
}

void HeadlessConsole::Leave() {
  ++leaves;
  away = true;
}

void HeadlessConsole::Return() {
  ++returns;
  away = false;
}

void HeadlessConsole::OutsideWrite(const std::string& text, int) {
  if (away) outside += text;
}

void HeadlessConsole::OutsideClear() {
  // A form feed marks the clear within the recorded text, so its place among the writes can be
  // seen.
  if (away) outside += '\f';
}

int HeadlessProcess::Run(const std::string& program, const std::vector<std::string>& args) {
  calls.push_back({program, args});
  // Noted before the hook runs, so a hook that changes the console's state does not affect it.
  awayDuringRun = console && console->away;
  if (onRun) onRun();
  // Read after the hook, which can therefore still set the result.
  return result;
}

namespace {
struct NamedKey {
  const char* name;
  BiosKey plain, shift, ctrl, alt;
};
// PC keyboard codes: (character, scan code); character 0 marks an extended key.
// Entries of {0, 0} mean the BIOS reports nothing useful for that combination; 0xFF scan codes
// are keys that the BIOS delivers without a meaning for the editor.
const NamedKey namedKeys[] = {
    {"Enter", {13, 0x1C}, {13, 0x1C}, {10, 0x1C}, {0, 0xA6}},
    {"Esc", {27, 0x01}, {27, 0x01}, {27, 0x01}, {0, 0x01}},
    {"Tab", {9, 0x0F}, {0, 0x0F}, {0, 0x94}, {0, 0xA5}},
    {"Backspace", {8, 0x0E}, {8, 0x0E}, {127, 0x0E}, {0, 0x0E}},
    {"Del", {0, 0x53}, {0, 0x53}, {0, 0x93}, {0, 0xA3}},
    {"Ins", {0, 0x52}, {0, 0x52}, {0, 0x92}, {0, 0xA2}},
    {"Home", {0, 0x47}, {0, 0x47}, {0, 0x77}, {0, 0x97}},
    {"End", {0, 0x4F}, {0, 0x4F}, {0, 0x75}, {0, 0x9F}},
    {"PgUp", {0, 0x49}, {0, 0x49}, {0, 0x84}, {0, 0x99}},
    {"PgDn", {0, 0x51}, {0, 0x51}, {0, 0x76}, {0, 0xA1}},
    {"Up", {0, 0x48}, {0, 0x48}, {0, 0x8D}, {0, 0x98}},
    {"Down", {0, 0x50}, {0, 0x50}, {0, 0x91}, {0, 0xA0}},
    {"Left", {0, 0x4B}, {0, 0x4B}, {0, 0x73}, {0, 0x9B}},
    {"Right", {0, 0x4D}, {0, 0x4D}, {0, 0x74}, {0, 0x9D}},
    {"F11", {0, 0x85}, {0, 0x87}, {0, 0x89}, {0, 0x8B}},
    {"F12", {0, 0x86}, {0, 0x88}, {0, 0x8A}, {0, 0x8C}},
};

// Scan codes of the letter and digit keys of a US layout, for Alt combinations.
const uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

bool ieq(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}
}  // namespace

// Turns a name such as "Ctrl-Home", "^C", "F5" or "a" into the character and scan code pair. Case
// is ignored except for a single letter without modifiers, which keeps its own. False means the
// name is unknown or the combination is not offered.
bool KeyByName(std::string_view name, BiosKey& out) {
  bool shift = false, ctrl = false, alt = false;
  for (;;) {
    // The length must exceed the prefix, so that something is left to name the key.
    if (name.size() > 6 && ieq(name.substr(0, 6), "Shift-")) { shift = true; name.remove_prefix(6); }
    else if (name.size() > 5 && ieq(name.substr(0, 5), "Ctrl-")) { ctrl = true; name.remove_prefix(5); }
    else if (name.size() > 4 && ieq(name.substr(0, 4), "Alt-")) { alt = true; name.remove_prefix(4); }
    else break;
  }
  if (name.size() == 2 && name[0] == '^' && !shift && !ctrl && !alt) {
    char c = name[1];
    if (std::isalpha((unsigned char)c)) {
      int up = std::toupper((unsigned char)c);
      // "^C" gives character 3 with the scan code of C, 0x2E. The other control characters, such
      // as "^[" for 27, get scan code 0.
      out = {uint8_t(up - '@'), letterScan[up - 'A']};
      return true;
    }
    if (c >= '@' && c <= '_') {
      out = {uint8_t(c - '@'), 0};
      return true;
    }
    return false;
  }
  int mods = int(shift) + int(ctrl) + int(alt);
  if (mods > 1) return false;
  // The table comes before the function key rule because F11 and F12 do not continue the F1 to F10
  // scan codes.
  for (const NamedKey& k : namedKeys) {
    if (ieq(name, k.name)) {
      out = shift ? k.shift : ctrl ? k.ctrl : alt ? k.alt : k.plain;
      return true;
    }
  }
  // F1..F10: scan 0x3B..0x44; Shift 0x54..; Ctrl 0x5E..; Alt 0x68..
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 10) return false;
    uint8_t base = shift ? 0x54 : ctrl ? 0x5E : alt ? 0x68 : 0x3B;
    // F10 gives 0x3B + 9 = 0x44, and Shift-F1 gives 0x54.
    out = {0, uint8_t(base + n - 1)};
    return true;
  }
  if (name.size() == 1) {
    char c = name[0];
    if (std::isalpha((unsigned char)c)) {
      int up = std::toupper((unsigned char)c);
      uint8_t scan = letterScan[up - 'A'];
      if (alt) out = {0, scan};
      else if (ctrl) out = {uint8_t(up - '@'), scan};
      else if (shift) out = {uint8_t(up), scan};
      else out = {uint8_t(c), scan};
      return true;
    }
    if (c >= '0' && c <= '9') {
      // Zero follows nine on the keyboard, so it needs its own code: Alt-1 is 0x78, Alt-9 is 0x80
      // and Alt-0 is 0x81.
      if (alt) out = {0, uint8_t(c == '0' ? 0x81 : 0x78 + (c - '1'))};
      else if (ctrl || shift) return false;
      else out = {uint8_t(c), uint8_t(c == '0' ? 0x0B : 0x02 + (c - '1'))};
      return true;
    }
  }
  return false;
}

namespace {
// "{Press 10 5}" and the other mouse entries of a key script (see HeadlessType); false when the
// name is not one of them.
bool MouseByName(std::string_view name, std::vector<ScriptMouseInput>& out) {
  bool shift = false;
  if (name.size() > 6 && ieq(name.substr(0, 6), "Shift-")) {
    shift = true;
    name.remove_prefix(6);
  }
  size_t space = name.find(' ');
  // Mouse entries have a space before their numbers; a name without one, such as "Shift-Tab", is
  // left to KeyByName.
  if (space == std::string_view::npos) return false;
  std::string word(name.substr(0, space));
  int numbers[2] = {0, 0}, count = 0;
  for (size_t i = space; i < name.size() && count <= 2;) {
    while (i < name.size() && name[i] == ' ') ++i;
    if (i == name.size()) break;
    // Refuses a third number as well as anything that is not a digit.
    if (!std::isdigit((unsigned char)name[i]) || count == 2) return false;
    int v = 0;
    while (i < name.size() && std::isdigit((unsigned char)name[i])) v = v * 10 + (name[i++] - '0');
    numbers[count++] = v;
  }
  if (ieq(word, "Hold")) {
    if (count != 1 || shift) return false;
    ScriptMouseInput hold;
    hold.holdMs = numbers[0];
    out.push_back(hold);
    return true;
  }
  if (count != 2) return false;
  int col = numbers[0], row = numbers[1];
  int b = MouseLeft;
  size_t dash = word.find('-');
  if (dash != std::string::npos) {
    std::string which = word.substr(dash + 1);
    // The button is cut off, so "Press-Right" is compared below as "Press". Without a suffix the
    // left button is meant.
    word.resize(dash);
    if (ieq(which, "Right")) b = MouseRight;
    else if (ieq(which, "Middle")) b = MouseMiddle;
    else return false;
    if (!ieq(word, "Press") && !ieq(word, "Release") && !ieq(word, "Click")) return false;
  }
  auto report = [&](MouseReportKind kind) { return MouseReport{kind, b, col, row, shift}; };
  auto one = [&](std::vector<MouseReport> reports) {
    ScriptMouseInput in;
    in.reports = std::move(reports);
    out.push_back(in);
  };
  if (ieq(word, "Press")) one({report(MouseReportKind::Press)});
  else if (ieq(word, "Release")) one({report(MouseReportKind::Release)});
  else if (ieq(word, "Move")) one({report(MouseReportKind::Motion)});
  else if (ieq(word, "WheelUp")) one({report(MouseReportKind::WheelUp)});
  else if (ieq(word, "WheelDown")) one({report(MouseReportKind::WheelDown)});
  else if (ieq(word, "Click")) {
    // Two entries, so press and release arrive in separate waits; QuickClick puts both reports
    // into one entry and they arrive in the same wait.
    one({report(MouseReportKind::Press)});
    one({report(MouseReportKind::Release)});
  } else if (ieq(word, "QuickClick")) {
    one({report(MouseReportKind::Press), report(MouseReportKind::Release)});
  } else {
    return false;
  }
  return true;
}
}  // namespace

// Everything is collected in local lists and handed to the console only at the end, so a script
// with an error returns false and adds nothing.
bool HeadlessType(HeadlessConsole& console, std::string_view script) {
  std::deque<BiosKey> keys;
  std::vector<ScriptMouseInput> mouseInput;
  size_t i = 0;
  while (i < script.size()) {
    unsigned char c = (unsigned char)script[i];
    if (c == '{') {
      if (i + 1 < script.size() && script[i + 1] == '{') {
        keys.push_back({'{', 0});
        i += 2;
        continue;
      }
      size_t close = script.find('}', i + 1);
      if (close == std::string_view::npos) return false;
      if (script.substr(i + 1, close - i - 1) == "Pause") {
        keys.push_back(ScriptPause);
        i = close + 1;
        continue;
      }
      std::string_view name = script.substr(i + 1, close - i - 1);
      size_t before = mouseInput.size();
      if (MouseByName(name, mouseInput)) {
        // One marker for each entry added: "{Click 3 4}" needs two.
        for (size_t n = before; n < mouseInput.size(); ++n) keys.push_back(ScriptMouse);
        i = close + 1;
        continue;
      }
      BiosKey k;
      if (!KeyByName(name, k)) return false;
      keys.push_back(k);
      i = close + 1;
      continue;
    }
    if (c < 0x80) {
      keys.push_back({c, 0});
      ++i;
      continue;
    }
    // UTF-8 text: one code page 437 character per code point.
    char32_t cp = 0;
    int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // Length 1 here is a continuation byte without a lead byte; the other test catches a sequence
    // cut off by the end of the script.
    if (len == 1 || i + len > script.size()) return false;
    // Keeps the payload bits of the lead byte. For C3 A9 that is 3, and the loop makes (3 << 6) |
    // 0x29 = 0xE9, which is é.
    cp = c & (0x7F >> len);
    for (int j = 1; j < len; ++j) cp = (cp << 6) | ((unsigned char)script[i + j] & 0x3F);
    int code = UnicodeToCp437(cp);
    // A character that code page 437 lacks makes the whole script fail.
    if (code < 0) return false;
    keys.push_back({uint8_t(code), 0});
    i += len;
  }
  for (const BiosKey& k : keys) console.script.push_back(k);
  for (ScriptMouseInput& m : mouseInput) console.mouseInput.push_back(std::move(m));
  return true;
}
