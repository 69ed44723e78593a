// Mail merge: the current text is a form letter printed once for each record (line) of a data
// file, its field markers replaced by the record's values.
//
// A record holds up to 16 comma-separated fields of up to 64 characters; a double quote
// anywhere toggles quoting (commas inside quotes are text) and is never part of a value. In
// the letter, a vertical bar and a digit 1-9 insert that field, a bar, 1 and a digit 0-6
// insert fields 10-16, and two bars before the number also reformat the marker's paragraph
// (down to the next blank line). A bar followed by anything else stays as it is.
#pragma once
#include <string>

#include "platform/dosfile.h"
#include "textstore/textstore.h"

constexpr int MaxMergeFields = 16;
constexpr size_t MaxMergeField = 64;
constexpr size_t MaxMergeRecord = 255;

extern std::string MailMergeFileName;  // the data file of the last merge, offered next time

void ResetMailMerge();

// Splits one record into fields 1..16 (index 0 unused); missing fields are empty. A value
// longer than 64 characters is cut there, its 65th character dropped and the rest taken as the
// next field.
void ParseMMData(const std::string& line, std::string fields[MaxMergeFields + 1]);
// The field a marker at column col of l stands for (its bar there), 0 when it is none; len is
// the marker's length and reformat tells two bars.
int ReadMergeMarker(Plinedesc l, int col, int& len, bool& reformat);
// Replaces every marker of the current window's text by its field, reformatting the
// paragraphs that ask for it. Values are inserted as they are: a bar inside a value is text.
void SubstituteMarkers(const std::string fields[MaxMergeFields + 1]);
// "Enter Mail Merge data filename: ": opens it. True when open and not empty.
bool GetMailMergeFile(std::string& name, DosHandle& file);
// Between records: C continue to the end (1), P print and single step (2), S skip this record
// (3), Esc stop (0).
int AskMergeStep();
