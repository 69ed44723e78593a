// The line writer shared by saving and the rescue copies.
#pragma once
#include "files/files.h"
#include "platform/dosfile.h"
#include "textstore/textstore.h"

// The lines to write, one at a time; nullptr after the last.
struct LineWalk {
  virtual ~LineWalk() = default;
  virtual Plinedesc Next() = 0;
};

// The lines of a text from first on, along Fwdlink.
struct TextWalk : LineWalk {
  Plinedesc line;
  explicit TextWalk(Plinedesc first) : line(first) {}
  Plinedesc Next() override {
    Plinedesc l = line;
    if (l) line = l->Fwdlink;
    return l;
  }
};

// Each line's columns up to its last non-blank one (code page 437 as UTF-8 when form.utf8), then
// its end: CR LF, or LF alone when form.lfOnly, with 141 before the LF of a soft-ended line
// (end mark 0) when wsfile; no end after the last line when form.endsOpen, and nothing at all
// for one blank line when form.wasEmpty. 0 or the DOS error of the failed write.
int WriteLines(DosHandle out, LineWalk& lines, const TextForm& form = TextForm{});
// The number of bytes WriteLines would write.
int64_t LinesSize(LineWalk& lines, const TextForm& form);
// The first line of w's text.
Plinedesc FirstLineOf(Pwindesc w);
