// The line writer shared by saving and the rescue copies.
#pragma once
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

// Each line's columns up to its last non-blank one, then CR LF, or 141 LF for a soft-ended line
// (end mark 0) when wsfile. 0 or the DOS error of the failed write.
int WriteLines(DosHandle out, LineWalk& lines);
// The first line of w's text.
Plinedesc FirstLineOf(Pwindesc w);
