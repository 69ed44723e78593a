// Writes the manual page tam(1) from the tables the program itself uses: the command-line
// options (--help) and the help screens with the command keys. The build runs it; the result is
// installed into share/man/man1.
//
//   tam_manpage OUTPUT
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "commandloop/usage.h"
#include "platform/cp437.h"
#include "screen/helptexts.h"

namespace {
// Code page 437 text for roff: a backslash stands for itself, every character beyond ASCII
// becomes its Unicode name, and a line may not start with a control character.
std::string Roff(const std::string& text) {
  // The text is escaped byte by byte and the guard for the first character is added last. Added
  // earlier, its own backslash would be turned into \e by the loop.
  std::string out;
  for (unsigned char c : text) {
    // Tested first, because a backslash is printable ASCII: the last branch would copy it raw and
    // roff would read it as the start of an escape.
    if (c == '\\') {
      out += "\\e";
    } else if (c < 0x20 || c >= 0x7F) {
      // At least four hex digits, as roff's names want: byte 0xC4, the horizontal line of code
      // page 437, becomes \[u2500]. Even eight digits would take 13 bytes with the terminator, so
      // 16 hold any value. The loop variable is unsigned, which keeps bytes from 0x80 up from
      // indexing the table negatively.
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\[u%04X]", unsigned(Cp437ToUnicode[c]));
      out += buf;
    } else {
      out += char(c);
    }
  }
  // Roff takes a line that begins with a dot or an apostrophe as a request and would not print it;
  // \& has no width and hides the character from that rule. Just the start of the whole text is
  // checked, so the argument must be a single line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// Dashes of an option name are minus signs, so that the option can be copied and searched for.
std::string OptionName(const std::string& name) {
  std::string out;
  // "--no-mouse" becomes "\-\-no\-mouse". Nothing but the dash is escaped here.
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// "^QA" reads "^Q A" in the manual: a prefix, then its second key.
std::string KeyName(const CommandKey& k) {
  std::string prefix = CommandKeyPrefix(k);
  // Two characters means a caret prefix such as ^K, and keys + 2 steps over it to the second key.
  // An empty prefix or "Alt" has another length, so those names are returned whole.
  if (prefix.size() == 2) return prefix + " " + (k.keys + 2);
  return k.keys;
}

// One word space between words: the help screen pads some commands to line them up.
std::string Squeezed(const std::string& s) {
  std::string out;
  // A blank is kept when something precedes it and that is not a blank: leading blanks vanish,
  // runs shrink to one, and one trailing blank can remain. "  Save   file " gives "Save file ".
  for (char c : s)
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  return out;
}

// Finished roff source that does not pass through Roff, so its escapes are written by hand with
// the backslash doubled for C++. The date field of .TH is empty, which keeps the output the same
// from run to run while the tables stay the same. The text must end in a newline, as the next
// piece starts with a request that has to stand at the start of a line.
const char* const Header =
    ".TH TAM 1 \"\" \"tam 0.1\" \"User Commands\"\n"
    ".SH NAME\n"
    "tam \\- a WordStar-style text editor and small word processor for terminals\n"
    ".SH SYNOPSIS\n"
    ".B tam\n"
    "[\\fIoptions\\fR] [\\fIFILE\\fR [\\fISECOND-FILE\\fR]]\n"
    ".SH DESCRIPTION\n"
    "Tambrel, \\fBtam\\fR, edits plain text files in one or two windows on an 80-column screen\n"
    "of 25, 43 or 50 rows. It is driven by WordStar control keys (single keys and the prefixes\n"
    "^K, ^Q, ^O and ^N), by function and Alt keys that give the same commands, and by a\n"
    "pull-down menu bar (F10). Beyond editing it reformats and justifies paragraphs between\n"
    "margins, centres lines, marks, copies and moves blocks, finds and replaces, and keeps the\n"
    "previous version of a saved file.\n"
    ".PP\n"
    "Started with \\fIFILE\\fR, tam opens it; a name that does not exist yet is created on the\n"
    "first save, after asking. \\fISECOND-FILE\\fR opens in a second window below the first.\n"
    "Started without a name, tam asks for one (\"Open File:\"); Escape starts with an unnamed\n"
    "text.\n"
    ".PP\n"
    "Row 1 is the status line: the file name, the menu hint (or the zoom mark), Caps Lock, word\n"
    "wrap and Num Lock, and the page, line and column of the cursor. Each window starts with its\n"
    "ruler (margins L and R, tab stops) and has a scroll bar in column 80.\n"
    ".PP\n"
    "The terminal must be at least 80 columns by 24 rows; on a terminal of exactly 24 rows the\n"
    "screen has 24. Alt-E switches to 43 or 50 rows when the terminal has them and back to 25;\n"
    "when the terminal shrinks below the rows in use, tam takes the largest that fits.\n";

// Opens the section that the .SS groups of KeyGroup belong to, so it has to be appended before the
// first of them.
const char* const KeysIntro =
    ".SH KEYS\n"
    "A caret (^) stands for Ctrl. A prefix key (^K, ^Q, ^O, ^N) waits for a second key, a letter\n"
    "in either case or with Ctrl: ^K B, ^K b and ^K ^B are the same command. The key in\n"
    "parentheses gives the same command.\n"
    ".PP\n"
    "Some terminals and window managers keep F1 and F10 for themselves (GNOME Terminal, for\n"
    "one): ^N G opens the help menu and ^N H the menu bar in their place.\n";

// The width given to the first .TP holds for the following ones that name none, up to the next
// .PP.
const char* const Mouse =
    ".SH MOUSE\n"
    "In terminals that report the mouse (xterm and most others, tmux with \\fBmouse on\\fR):\n"
    ".TP 20\n"
    ".B click\n"
    "Puts the cursor there; a click in the other window switches to it. A click on the top two\n"
    "rows opens the menu at the entry under the pointer.\n"
    ".TP\n"
    ".B drag\n"
    "Marks a block from where the button went down to the pointer, forwards or backwards.\n"
    ".TP\n"
    ".B scroll bar\n"
    "Its arrows scroll a line, beside the elevator a page, repeating while the button is held;\n"
    "the elevator dragged to a row goes to that part of the text.\n"
    ".TP\n"
    ".B wheel\n"
    "Three lines a notch, in the window under the pointer; Up and Down in an open menu list.\n"
    ".TP\n"
    ".B menus\n"
    "The highlight follows a held button; letting go on an item chooses it, anywhere outside\n"
    "the menu leaves it. Prompts and help screens take a click as Enter.\n"
    ".PP\n"
    "Shift with the mouse is the terminal's own selection (copy and paste as the terminal does\n"
    "them); with \\fB\\-\\-no\\-mouse\\fR (or \\fBTAM_NO_MOUSE=1\\fR) the terminal has the mouse\n"
    "without Shift as well.\n"
    ".PP\n"
    "^K E puts the block on the system clipboard through the terminal (OSC 52), in terminals\n"
    "that take it: kitty, foot, WezTerm, Alacritty, xterm and iTerm2 once their settings allow\n"
    "it, tmux with \\fBset-clipboard on\\fR (GNOME Terminal does not). Nothing is ever read back\n"
    "from the clipboard but what you paste.\n";

// .IB sets its arguments in italic and bold by turns with no space between, so NAME and .BAK print
// as one word. An argument with blanks in it needs quotes, as in the .BR line, or the turns would
// shift.
const char* const Trailer =
    ".SH FILES\n"
    ".TP\n"
    ".IB NAME .BAK\n"
    "The previous version of NAME, kept by a save when backups are on.\n"
    ".TP\n"
    ".IB NAME .tam-saved\n"
    "A changed text, rescued when the terminal hangs up or tam is told to end (SIGTERM, SIGHUP);\n"
    "an unnamed text goes to the configuration directory as NONAME.tam-saved. An existing file is\n"
    "never replaced: a number is added to the name instead.\n"
    ".TP\n"
    ".B TAM.INI\n"
    "The parameter file: defaults, colours, screen height and the last answers to prompts. Read\n"
    "at start, saved and read from the Defaults and Print menus (a new one goes to the\n"
    "configuration directory); a file in use gets the last answers when tam ends. One found\n"
    "outside the configuration directory is used only after asking.\n"
    ".TP\n"
    ".B TAM.MAC\n"
    "The ten keystroke macros (Alt-M records, Alt-0..Alt-9 play), saved and read from the Macros\n"
    "menu (a new one goes to the configuration directory). Macro 0 runs at start (from a file\n"
    "outside the configuration directory only after asking).\n"
    ".TP\n"
    ".B ZORMAIN.DIC\\fR, \\fBZORRAM.DIC\n"
    "The spelling dictionaries, made by the build from Debian's wamerican word list with\n"
    "\\fBtam\\-mkdict\\fR [\\fB\\-o\\fR \\fIDIR\\fR] [\\fB\\-\\-frequent\\fR \\fIFILE\\fR] [\\fIWORDLIST\\fR] (any file\n"
    "of words, one a line) and installed in the data directory.\n"
    ".TP\n"
    ".B ZORAUX.DIC\n"
    "The user dictionary: the words added during a spelling check, one \" WORD \" a line. A new one\n"
    "goes to the configuration directory.\n"
    ".TP\n"
    ".BR KEYBOARD.INI \", printer drivers (\" *.PRD )\n"
    "The print translation table and the printer drivers. The build installs PLAIN.PRD (no\n"
    "codes), EPSON.PRD (ESC/P), HPPCL.PRD (PCL 5) and PDF.PRD (the job becomes a PDF\n"
    "document) in the data directory; a driver is found there by its bare name.\n"
    ".PP\n"
    "Support files are looked for in the current directory, along \\fBPATH\\fR, in the directory\n"
    "tam was started in, in \\fI$XDG_CONFIG_HOME/tam\\fR (default \\fI~/.config/tam\\fR), and in the\n"
    "installed data directory \\fIshare/tam\\fR next to the program. Files tam creates for the user\n"
    "go to the configuration directory.\n"
    ".SH ENVIRONMENT\n"
    ".TP\n"
    ".B TAM_MEMORY\n"
    "Memory the editor may use for text, as \\fB\\-\\-memory\\fR.\n"
    ".TP\n"
    ".B TAM_LPT1\\fR, \\fBTAM_LPT2\\fR, \\fBTAM_LPT3\n"
    "Where the printer ports print, as \\fB\\-\\-lpt1\\fR to \\fB\\-\\-lpt3\\fR: a device path, or a\n"
    "command to pipe into (run without a shell). LPT1 prints into \\fBlp\\fR when not set.\n"
    ".TP\n"
    ".B PAPERSIZE\n"
    "The sheet of the PDF driver, \\fBa4\\fR or \\fBletter\\fR (else \\fI/etc/papersize\\fR says).\n"
    ".TP\n"
    ".B TAM_NO_MOUSE\n"
    "Set to anything but 0, the mouse is left to the terminal, as \\fB\\-\\-no\\-mouse\\fR.\n"
    ".TP\n"
    ".B XDG_CONFIG_HOME\\fR, \\fBHOME\n"
    "Where the configuration directory is.\n"
    ".TP\n"
    ".B PATH\n"
    "Searched for support files.\n"
    ".TP\n"
    ".B TERM\\fR, \\fBCOLORTERM\n"
    "The terminal; \\fBTERM=dumb\\fR is refused. With \\fBCOLORTERM=truecolor\\fR (or\n"
    "\\fB24bit\\fR) the exact VGA colours are used.\n"
    ".TP\n"
    ".B LANG\\fR, \\fBLC_ALL\n"
    "A UTF-8 locale shows the line drawing and every character as it is; otherwise ASCII\n"
    "look-alikes stand in.\n"
    ".SH EXIT STATUS\n"
    "0 after ^K X; 1 when standard input and output are not a terminal; 2 for a bad option;\n"
    "128 plus the signal number when a signal ended tam (after the rescue copies were written).\n";

// One tagged paragraph for each row of ProgramOptions, in table order. .TP takes the line after it
// as the tag, so the name must follow at once and the meaning comes on the line below.
void Options(std::string& out) {
  out += ".SH OPTIONS\n";
  for (int i = 0; i < ProgramOptionCount; ++i) {
    out += ".TP\n.B " + OptionName(ProgramOptions[i].name) + "\n";
    // A copy, so that the first letter can be raised without touching the table. This happens
    // before Roff, while the first byte is still the text's own and not part of an escape.
    std::string meaning = ProgramOptions[i].meaning;
    meaning[0] = char(std::toupper(static_cast<unsigned char>(meaning[0])));
    // The full stop is added here; a meaning that brought its own would show two.
    out += Roff(meaning) + ".\n";
  }
}

// Every call goes through the whole table and takes the entries whose prefix matches, in table
// order. A command whose prefix is none of those main passes would be left out of the page without
// a message.
void KeyGroup(std::string& out, const char* prefix, const char* title) {
  // .PD 0 takes out the space between entries, to make a compact list; the plain .PD after the
  // loop restores it, or the sections that follow would be set tight as well.
  out += ".SS " + std::string(title) + "\n.PD 0\n";
  for (int i = 0; i < CommandKeyCount; ++i) {
    const CommandKey& k = CommandKeys[i];
    if (CommandKeyPrefix(k) != prefix) continue;
    out += ".TP 20\n.B " + Roff(KeyName(k));
    // The second key returns to roman type within the .B line; an empty one gets no parentheses.
    if (*k.also) out += " \\fR(" + Roff(k.also) + ")";
    // Squeezing comes before Roff: it can bring a dot to the front by removing leading blanks, and
    // Roff then still guards it.
    out += "\n" + Roff(Squeezed(k.what)) + "\n";
  }
  out += ".PD\n";
}

// A help screen as it shows, line for line; a title line at its top is left to the section's
// own heading.
void Verbatim(std::string& out, HelpId id, bool skipTitle) {
  const HelpScreen& s = HelpScreenOf(id);
  // No-fill mode keeps each screen line on a line of its own, where roff would otherwise run them
  // together into paragraphs.
  out += ".SS " + std::string(s.topic) + "\n.nf\n";
  // -1 stands for no line written yet, so empty rows above the first line shown, or those left by
  // a skipped title, add no space.
  int previous = -1;
  // The title is skipped by its place in the list, not by its row; a screen without lines gives
  // just the heading.
  for (size_t i = skipTitle ? 1 : 0; i < s.lines.size(); ++i) {
    const HelpLine& line = s.lines[i];
    // Rows the screen leaves empty have no entry in the list and are made up here: after row 3, a
    // line on row 6 gets two .sp, for rows 4 and 5.
    if (previous >= 0)
      for (int r = previous + 1; r < line.row; ++r) out += ".sp\n";
    std::string text = line.text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Unlike the key descriptions this text is not squeezed, since its inner and leading blanks
    // line up the columns.
    out += Roff(text) + "\n";
    previous = line.row;
  }
  out += ".fi\n";
}
}  // namespace

// The page is put together in memory in reading order and written at the end, so a wrong call
// (status 2) touches no file. Status 1 means the output could not be written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tam_manpage OUTPUT\n");
    return 2;
  }
  std::string out = Header;
  Options(out);
  out += KeysIntro;
  KeyGroup(out, "", "Single control keys");
  KeyGroup(out, "^K", "^K: blocks, files and ending");
  KeyGroup(out, "^Q", "^Q: finding, going to and quick commands");
  KeyGroup(out, "^O", "^O: windows, margins and on-screen settings");
  KeyGroup(out, "^N", "^N: more commands");
  KeyGroup(out, "Alt", "Alt keys without a control key");
  // No .SH has come since KeysIntro, so these two screens become subsections of KEYS; they must
  // stay ahead of Mouse, which opens a section of its own.
  Verbatim(out, HelpFunction, true);
  Verbatim(out, HelpQuick, false);
  out += Mouse;
  out += ".SH HELP SCREENS\n"
         "The Help menu (F1 or ^N G) and the Help item of every menu show these screens; Enter or\n"
         "Escape closes them.\n";
  // The order here is the order on the page. The function key and quick screens are not repeated,
  // having been printed under KEYS.
  for (HelpId id : {HelpFile, HelpPrint, HelpWindow, HelpPreferences, HelpSearch, HelpGoto,
                    HelpBlock, HelpMacro})
    Verbatim(out, id, true);
  out += Trailer;
  // Binary mode writes each newline as it is, and an older page is emptied first.
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out;
  // Closing flushes what is still buffered, so an error such as a full disk may not show until
  // now. The one test after it also covers a failed open or write, because the stream keeps its
  // error state. A partly written file is left where it is.
  file.close();
  if (!file) {
    std::fprintf(stderr, "tam_manpage: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
