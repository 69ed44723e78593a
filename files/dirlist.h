// The directory list (^N D, F4, the File menu, and an open prompt answered with a mask): the
// normal files that match the mask, sorted, in five columns a page, with the free disk space
// and memory; the file chosen is opened in the current window.
#pragma once
#include <string>
#include <vector>

constexpr int MaxFiles = 300;  // most names the list holds

// The names of the normal files that mask matches (DOS mask rules on the last part; see
// DosMaskMatch), sorted by their bytes, at most MaxFiles (the first in that order). A mask that
// is empty, ends in '/' or names a directory lists that directory's "*.*". directory: the full
// path of the directory listed.
void GetDirectoryArray(const std::string& mask, std::vector<std::string>& list,
                       std::string& directory);

// 1. "Directory mask:" asked, offering DirMask; Esc leaves, anything else becomes DirMask ("*.*"
//    added to an empty one or one that ends in '/').
// 2. The names in columns of 9 rows (25 in 43/50-line mode), 45 (125) a page; a name wider than
//    its column is shown cut with a mark (0x10) at its end. Every page but the last says "Press
//    PgDn for more........"; the last shows the free disk space and memory.
// 3. The arrow keys move the highlight over the names, PgDn and PgUp turn the pages (round
//    from the last to the first), Home and End go to the page's first and last name, Esc
//    leaves, Enter chooses.
//    With the mouse: a button held over a name takes the highlight there (columns snapped to
//    the names'), letting go on a name chooses it, on the rows below the list turns the page,
//    outside the box leaves; the wheel turns the pages.
// 4. The file chosen is opened after AbandonFile agrees (asking when the text has changed),
//    under its full name however it was shown.
void getdirectory();
