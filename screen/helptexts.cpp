// The help screens' texts and the command-key table. Texts are code page 437: "\x11\xC4" and
// "\xC4\x10" are the left and right arrows of the quick-command screen.
#include "screen/helptexts.h"

#include <algorithm>
#include <cstring>

// Every command, grouped by prefix. The control-key help screen shows the ones with a row; the
// manual lists them all.
const CommandKey CommandKeys[] = {
    {"^A", "Ctrl-Left", "Word Left", 0, false},
    {"^B", "", "Reformat  Paragraph", 4, false},
    {"^C", "PgDn", "Page Down", 0, false},
    {"^D", "Right", "Character Right", 0, false},
    {"^E", "Up", "Line Up", 0, false},
    {"^F", "Ctrl-Right", "Word Right", 0, false},
    {"^G", "Del", "Delete Character", 0, false},
    {"^H", "Backspace", "Delete Character Left", 0, false},
    {"^I", "Tab", "Tab", 4, true},
    {"^J", "Ctrl-Enter", "Page Break", 0, false},
    {"^L", "Ctrl-F5", "Repeat Last Find/Replace", 5, false},
    {"^M", "Enter", "New Line", 0, false},
    {"^P", "", "Insert Ctrl Character", 5, true},
    {"^R", "PgUp", "Page Up", 0, false},
    {"^S", "Left", "Character Left", 0, false},
    {"^T", "", "Delete Word Right", 6, false},
    {"^U", "", "Abort the Running Command", 0, false},
    {"^V", "Ins", "Toggle Insert/Typeover", 0, false},
    {"^W", "Ctrl-PgUp", "Top of File", 0, false},
    {"^X", "Down", "Line Down", 0, false},
    {"^Y", "", "Delete Line", 6, true},
    {"^Z", "Ctrl-PgDn", "Bottom of File", 0, false},
    {"Esc", "", "Bring Back Deleted Lines", 0, false},

    {"^KB", "F7", "Mark Block Begin", 17, false},
    {"^KC", "Ctrl-F7", "Copy Block", 18, false},
    {"^KD", "F2", "Save File", 19, false},
    {"^KE", "", "Block to the System Clipboard", 0, false},
    {"^KF", "Alt-S", "Shell (type exit to return)", 0, false},
    {"^KG", "", "Run a Program", 0, false},
    {"^KH", "", "Toggle Block Hide", 20, false},
    {"^KK", "F8", "Mark Block End", 21, false},
    {"^KL", "", "Check Spelling", 22, false},
    {"^KM", "", "Set Marker (Or ^K1..9)", 23, false},
    {"^KN", "", "Count Words", 24, false},
    {"^KP", "", "Print From Memory", 17, true},
    {"^KQ", "F3", "Abandon File", 18, true},
    {"^KR", "", "Read Block From Disk", 19, true},
    {"^KS", "", "Save File", 20, true},
    {"^KV", "Ctrl-F8", "Move Block", 21, true},
    {"^KW", "", "Write Block To Disk", 22, true},
    {"^KX", "Alt-X", "Exit Window", 23, true},
    {"^KY", "", "Delete Block", 24, true},

    {"^QA", "F6", "Find and Replace", 8, false},
    {"^QB", "", "Go To Top of Block", 9, false},
    {"^QC", "", "Go To End of File", 0, false},
    {"^QD", "End", "Go To End of Line", 0, false},
    {"^QF", "F5", "Find", 10, false},
    {"^QI", "", "Toggle AutoIndent", 11, false},
    {"^QJ", "", "Go To Marker (Or ^Q1..9)", 12, false},
    {"^QK", "", "Go To End of Block", 0, false},
    {"^QM", "", "Go To Marker (as ^QJ)", 0, false},
    {"^QP", "", "Print Code Menu", 13, false},
    {"^QR", "", "Go To Top of File", 0, false},
    {"^QS", "Home", "Go To Start of Line", 0, false},
    {"^QT", "", "Insert Date/Time Stamp", 14, false},
    {"^QW", "", "WordStar Text To Plain ASCII", 0, false},
    {"^QY", "", "Delete Text To End of Line", 15, false},

    {"^OC", "Alt-C", "Center Line", 0, false},
    {"^OG", "Alt-G", "Graphics On/Off", 8, true},
    {"^OH", "Alt-W", "Switch Window", 0, false},
    {"^OI", "", "Go To Column", 9, true},
    {"^OK", "", "Change Case", 0, false},
    {"^OL", "Alt-L", "Left Margin", 0, false},
    {"^ON", "", "Go To Line", 10, true},
    {"^OO", "", "Open Second Window", 11, true},
    {"^OR", "Alt-R", "Right Margin", 0, false},
    {"^OS", "", "Undo Limit", 0, false},
    {"^OW", "", "Toggle Word Wrap", 12, true},
    {"^OY", "", "Close Current Window", 13, true},
    {"^OZ", "Alt-Z", "Zoom Window On/Off", 0, false},

    {"^NA", "Alt-F9", "Undelete Character", 0, false},
    {"^NB", "Alt-F10", "Unbackspace Character", 0, false},
    {"^NC", "Alt-E", "25 or 43/50 Lines", 0, false},
    {"^ND", "F4", "Disk Directory", 0, false},
    {"^NE", "Ctrl-Home", "Top of Screen", 0, false},
    {"^NF", "Ctrl-End", "Bottom of Screen", 0, false},
    {"^NG", "F1", "Help Menu", 0, false},
    {"^NH", "F10", "Activate Menus", 0, false},
    {"^NI", "Alt-M", "Record a Macro (Start/End)", 0, false},
    {"^NJ", "Alt-J", "Justify On/Off", 0, false},
    {"^NK", "Ctrl-F9", "Repaginate", 0, false},
    {"^NL", "Ctrl-F2", "Save As", 0, false},
    {"^NP", "F9", "Print a File", 0, false},
    {"^N0..9", "Alt-0..9", "Play a Macro", 0, false},

    {"Alt-A", "", "ASCII Chart", 0, false},
    {"Alt-B", "", "Bold Print Code (^B)", 0, false},
    {"Alt-D", "", "Doublespace Print Code (^D)", 0, false},
    {"Alt-F", "", "Footer Print Code (^F)", 0, false},
    {"Alt-H", "", "Header Print Code (^H)", 0, false},
    {"Alt-I", "", "Italics Print Code (^I)", 0, false},
    {"Alt-T", "", "Superscript Print Code (^T)", 0, false},
    {"Alt-U", "", "Underline Print Code (^U)", 0, false},
    {"Alt-V", "", "Subscript Print Code (^V)", 0, false},
    {"Alt-F1..F8", "", "User Print Codes (^A ^C ^E ^K ^N ^O ^P ^Q)", 0, false},
};
// Counted from the table itself, so a new entry needs no change here. In an entry the last two
// values are the screen row on the control-key help and whether it stands in the right half; row 0
// keeps a command off that screen.
const int CommandKeyCount = int(sizeof CommandKeys / sizeof CommandKeys[0]);

// Gives the group a command belongs to: "^KB" gives "^K", "^N0..9" gives "^N" and "Alt-F1..F8"
// gives "Alt". A single control key such as "^A", and "Esc", have no prefix and give an empty
// string.
std::string CommandKeyPrefix(const CommandKey& k) {
  if (std::strncmp(k.keys, "Alt", 3) == 0) return "Alt";
  // The length tells a two-key command from a single one: "^K" by itself would be a plain control
  // key, and a third character makes it a prefix.
  if (k.keys[0] == '^' && std::strlen(k.keys) > 2) return std::string(k.keys, 2);
  return "";
}

namespace {
// Fourteen characters. Placed at offset 19 it ends at 33, which leaves one blank before the
// right-hand key at 34.
const char* const CtrlNote = "(  ^ = Ctrl  )";

// Brings a string to exactly the given width. It fills with blanks, but it also cuts: a key longer
// than 5 characters, or a left half longer than 34, would lose its end without notice.
std::string Padded(const std::string& s, size_t width) {
  std::string t = s;
  t.resize(width, ' ');
  return t;
}

// Two commands a line: a blank, the key in 5 and the command in 28, then the key in 5 and the
// command in 22. The last line holds the note on "^" between its two commands.
std::vector<HelpLine> WordStarLines() {
  // The first pass finds the lowest row in use, 24 with this table. That row gets the note, so a
  // command given a lower row would move the note along with it.
  int last = 0;
  for (int i = 0; i < CommandKeyCount; ++i) last = std::max(last, CommandKeys[i].wsRow);
  std::vector<HelpLine> lines;
  // The row numbers are rows of the screen, not of the box. The rows before the first command are
  // passed over like the other empty ones.
  for (int row = 1; row <= last; ++row) {
    const CommandKey *left = nullptr, *right = nullptr;
    // The table is ordered by prefix and not by row, so it is searched through for each row. With
    // two entries for the same row and half, the later one would win.
    for (int i = 0; i < CommandKeyCount; ++i) {
      if (CommandKeys[i].wsRow != row) continue;
      (CommandKeys[i].wsRight ? right : left) = &CommandKeys[i];
    }
    // A row without commands makes no line at all. ShowHelpScreen draws at the row a line names,
    // so rows 7 and 16 stay empty and set the groups apart.
    if (!left && !right) continue;
    std::string text = " ";
    // A key in 5 cells after the leading blank puts the command at offset 6. Row 4 starts " ^B
    // Reformat  Paragraph", and "^QB" gets two blanks after it.
    if (left) text += Padded(left->keys, 5) + left->what;
    // On the last row the left command has 13 characters before the cut at 19. "Count Words" takes
    // 11; a longer text there would lose its end to the note.
    if (row == last) text = Padded(text, 19) + CtrlNote;
    // Sets the right half at offset 34, screen column 37, whether or not there is a left command.
    // The blanks this leaves behind a row with no right command are taken off again below, and
    // ShowHelpScreen fills the line up when it draws it.
    text = Padded(text, 34);
    if (right) text += Padded(right->keys, 5) + right->what;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    lines.push_back({row, text});
  }
  return lines;
}

// Each screen is a topic, then the box as X, Y, width and height, then its lines with their screen
// rows. A line may have up to width - 4 characters and must lie between the borders, from Y + 1 to
// Y + height - 2, in rising order. The box itself must stay within 80 columns and 25 rows.
// ShowHelpScreen checks none of the line rules; the test of all screens does.
std::vector<HelpScreen> MakeScreens() {
  // The list has its full length from the start and is filled by id, so the order of the
  // assignments does not matter. An id without one would keep an empty screen.
  std::vector<HelpScreen> s(HelpScreenCount);
  // The arrows are two bytes each and fill two columns, so the length of a string is still its
  // width on the screen. A hex escape takes in all the hex digits that follow it; here a dot or
  // another escape ends it. A digit or a letter from A to F right after one would become part of
  // the character, unless the string were split there.
  s[HelpQuick] = {"Quick commands", 1, 4, 72, 20, {
      {5, "  FORMATTING:"},
      {7, "  Alt-C......Center Line          Alt-L......Left Margin"},
      {8, "  Alt-J......Justify On/Off       Alt-R......Right Margin"},
      {9, "  Ctrl-B.....Reformat Paragraph"},
      {11, "  CURSOR MOVEMENT:"},
      {13, "  Ctrl-\x11\xC4....Word Left            Ctrl-\xC4\x10....Word Right"},
      {14, "  Ctrl-PgUp..Top of File          Ctrl-PgDn..Bottom of File"},
      {15, "  Ctrl-Home..Top of Screen        Ctrl-End...Bottom of Screen"},
      {16, "  Tab........Move to next Tab stop"},
      {18, "  UNDELETE:"},
      {20, "  ALT-F9.....Undelete Character   Alt-F10....Unbackspace Character"},
      {21, "  ESC........Undelete line"},
  }};
  // This text is made from the command table, so a change there shows here by itself. The box
  // covers rows 3 to 25, one row higher than the other screens start, and the table's rows 4 to 24
  // fill it from border to border. A command on row 25 would be drawn over the frame.
  s[HelpWordStar] = {"Wordstar commands", 1, 3, 65, 23, WordStarLines()};
  // Written by hand, so a function key changed in the command table must be changed here as well,
  // and also in the test that holds this screen line by line. The leading blank of each text adds
  // to the column the box leaves free beside its border.
  s[HelpFunction] = {"Function keys", 1, 4, 50, 17, {
      {5, "               FUNCTION KEYS"},
      {7, " F1:  Help              F2:  Save File"},
      {8, " F3:  Open New File     F4:  Disk Directory"},
      {9, " F5:  Find Text         F6:  Find and Replace"},
      {10, " F7:  Mark Block Begin  F8:  Mark Block End"},
      {11, " F9:  Print a File     F10:  Activate Menus"},
      {13, " Alt-F1..Alt-F8: User defined print codes"},
      {14, " Alt-F9: Undelete     Alt-F10: Unbackspace"},
      {16, " Ctrl-F2: Save As     Ctrl-F5: Find Next"},
      {17, " Ctrl-F7: Block copy  Ctrl-F8: Block move"},
      {18, " Ctrl-F9: Repaginate"},
      {19, " F1 or F10 taken by the terminal: ^NG, ^NH"},
  }};
  // Lines here can be 63 characters long, and the one about the printer pause uses them all. The
  // box ends on row 22, which leaves row 21 empty above the border.
  s[HelpPrint] = {"Printing files", 1, 4, 67, 19, {
      {5, "                        Printing Files"},
      {6, " Insert these markers before and after the text you wish to"},
      {7, " format:"},
      {8, "     Alt-B......Bold                Alt-I......Italics"},
      {9, "     Alt-D......Doublespace         Alt-T......Superscript"},
      {10, "     Alt-F......Footer              Alt-U......Underline"},
      {11, "     Alt-H......Header              Alt-V......Subscript"},
      {12, "     Alt-F1 thru Alt-F8....User Patches"},
      {14, "     Ctrl-Enter............Page Break"},
      {16, " priNter pause ON: the printer stops for a new sheet each page."},
      {17, " fInal form feed ON: a form feed ejects the last sheet."},
      {18, " Set printer... chooses the printer driver and the port."},
      {19, " set printer Codes... edits the codes a driver sends."},
      {20, " F9 prints a file from disk, ^KP the marked block from memory."},
  }};
  // The inner rows run from 5 to 23 and the last line is on 23, so another line needs a taller
  // box. There is room for one more row before the box reaches row 25. The line on Copy and Move
  // is already at the full 61 characters.
  s[HelpBlock] = {"Block commands", 1, 4, 65, 21, {
      {5, "                        Block Commands"},
      {7, " Mark the start of a block with Block Begin (F7 or ^KB) and"},
      {8, " its end with Block End (F8 or ^KK); the block is shown"},
      {9, " highlighted. Copy (Ctrl-F7) and Move (Ctrl-F8) put it at the"},
      {10, " cursor, Delete (^KY) removes it, Write (^KW) saves it to a"},
      {11, " file and Hide (^KH) takes the marks away. ^QB and ^QK go to"},
      {12, " its beginning and end, also in the other window."},
      {14, "                      Checking Spelling"},
      {16, " Spell check (^KL) checks the marked block or, without one,"},
      {17, " the document from the cursor on. Each word not found in the"},
      {18, " dictionaries is lit with a menu of ways to fix it; Esc there"},
      {19, " stops the check, and so does Y to the question a key asks."},
      {21, " ^KE puts the block on the system clipboard (in terminals and"},
      {22, " tmux that take OSC 52). A mouse drag marks a block; Shift"},
      {23, " with the mouse selects in the terminal itself instead."},
  }};
  // The texts may be 46 characters wide, and the first line on Next uses all of them. Rows 22 and
  // 23 are free for more text without changing the box.
  s[HelpSearch] = {"Search commands", 1, 4, 50, 21, {
      {5, "                Search Commands"},
      {7, " Find (F5 or ^QF) asks for the text to find"},
      {8, " and for options, then moves the cursor to the"},
      {9, " next place where it is found."},
      {11, " find/Replace (F6 or ^QA) also asks for the"},
      {12, " new text, and asks before each replacement"},
      {13, " unless the option N is given."},
      {15, " Next (Ctrl-F5 or ^L) repeats the last Find or"},
      {16, " find/Replace."},
      {18, " Options: U ignore case, W whole words only,"},
      {19, " B backwards, G the whole text from its start,"},
      {20, " N replace without asking, and a number to do"},
      {21, " it that many times."},
  }};
  // The box has the same width as the search screen but ends on row 18. After the last line on row
  // 16 one row is free.
  s[HelpGoto] = {"Go to commands", 1, 4, 50, 15, {
      {5, "                 Go To"},
      {7, " The cursor keys move by character and line;"},
      {8, " Ctrl-Left and Ctrl-Right move by word, PgUp"},
      {9, " and PgDn by screen, Ctrl-PgUp and Ctrl-PgDn"},
      {10, " to the top and bottom of the file. ^ON goes"},
      {11, " to a line number, ^OI to a column."},
      {13, " Markers are bookmarks: ^K and a digit 1-9 (or"},
      {14, " ^KM) sets one at the cursor; ^Q and the digit"},
      {15, " (or ^QJ) goes back to it, also in the other"},
      {16, " window."},
  }};
  // The lowest box of all, 9 rows high, with text up to row 10 and its border on row 12. The first
  // line of the explanation fills the 62 characters there are.
  s[HelpPreferences] = {"Defaults", 1, 4, 66, 9, {
      {5, "                      Default Settings"},
      {7, " The settings of this menu can be saved in a parameter file of"},
      {8, " any name (saVe parameter file) and read back later (Read"},
      {9, " parameter file). A file named TAM.INI is loaded when the"},
      {10, " editor starts. The margins are set in the Print menu."},
  }};
  // This box reaches the bottom of the screen: 4 + 22 - 1 = 25, with the last line on row 24. It
  // cannot grow downwards, so new text must replace a line or use one of the empty rows between
  // the paragraphs. The first line on Zoom has the full 56 characters.
  s[HelpWindow] = {"Window commands", 1, 4, 60, 22, {
      {5, "                         Windows"},
      {7, " Open or Switch (Alt-W) splits the screen and opens a"},
      {8, " file in the second window; once it is open, Alt-W"},
      {9, " moves between the two windows."},
      {11, " Ascii chart (Alt-A) shows every character with its"},
      {12, " decimal and hexadecimal code; PgDn shows the rest."},
      {14, " Close (Alt-X) closes the current window; with one"},
      {15, " window it ends the editor."},
      {17, " Zoom (Alt-Z) gives the current window the whole screen;"},
      {18, " Alt-W then shows the other one, Alt-Z both again."},
      {20, " Dos (Alt-S) starts a shell; type exit to return to"},
      {21, " Tambrel."},
      {23, " Run a program (^KG) asks for a command, runs it and"},
      {24, " returns to the text."},
  }};
  // The lines run on without a gap from row 7 to row 16, the last inner row, so a new entry needs
  // a higher box. The line for Close is exactly 48 characters, the most that fit.
  s[HelpFile] = {"File commands", 1, 4, 52, 14, {
      {5, "                 File Menu"},
      {7, " Open: leaves this text and opens another file."},
      {8, " Close: closes this text and opens another file."},
      {9, " Save: saves the file under its own name."},
      {10, " save As: saves the text under a new name."},
      {11, " Directory: lists the files of a directory."},
      {12, " set Logged directory: changes the directory."},
      {13, " copY: copies a file."},
      {14, " reName: gives a file a new name."},
      {15, " Erase: deletes a file."},
      {16, " auto saVe ON: saves file every 5 minutes."},
  }};
  // The number of keys and the file name are plain text, not taken from the macro code, so they
  // have to be kept in step by hand. The box ends on row 22 and the text on row 16, which leaves
  // five rows free.
  s[HelpMacro] = {"Macro commands", 1, 4, 50, 19, {
      {5, "                  Macros"},
      {7, " Alt-M starts recording a macro of up to 252"},
      {8, " keys (a function or Alt key counts two);"},
      {9, " Alt-M again ends the recording and asks for"},
      {10, " a key number 0-9 and a name."},
      {12, " Alt and the number (Alt-0 .. Alt-9) plays the"},
      {13, " macro. Save macros writes them to a file."},
      {15, " Tambrel loads TAM.MAC when it starts and runs"},
      {16, " the macro on Alt-0 at once if it is defined."},
  }};
  return s;
}
}  // namespace

// The texts are built at the first call and kept until the program ends, so the reference may be
// held and later calls cost no more than a lookup. The index is not checked: the id must be below
// HelpScreenCount, which is the count itself and names no screen.
const HelpScreen& HelpScreenOf(HelpId id) {
  static const std::vector<HelpScreen> screens = MakeScreens();
  return screens[size_t(id)];
}
