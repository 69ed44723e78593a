// The PDF writer, on cairo: pages are gathered as lines of characters with their attributes
// and drawn when they are complete.
#include "printing/pdfout.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/printerport.h"
#include "settings/settings.h"

namespace {
// cairo is loaded with the first PDF: linked in, it and the twenty libraries it brings (X,
// fonts, images) would take two megabytes of every editor's resident memory.
#define TAM_CAIRO_CALLS(X)                                                                    \
  X(cairo_create) X(cairo_destroy) X(cairo_line_to) X(cairo_move_to)                          \
  X(cairo_pdf_surface_create_for_stream) X(cairo_pdf_surface_set_metadata)                    \
  X(cairo_select_font_face) X(cairo_set_font_size) X(cairo_set_line_width)                    \
  X(cairo_set_source_rgb) X(cairo_show_page) X(cairo_show_text) X(cairo_stroke)               \
  X(cairo_surface_destroy) X(cairo_surface_finish) X(cairo_surface_status)                    \
  X(cairo_text_extents)
struct CairoLibrary {
#define TAM_CAIRO_MEMBER(f) decltype(&::f) f = nullptr;
  TAM_CAIRO_CALLS(TAM_CAIRO_MEMBER)
#undef TAM_CAIRO_MEMBER
};
CairoLibrary lib;

// True once every function is there; a system without cairo makes no PDF.
bool LoadCairo() {
  static bool loaded = false;
  if (loaded) return true;
  void* handle = PlatformOpenLibrary("libcairo.so.2");
  if (!handle) return false;
  CairoLibrary found;
#define TAM_CAIRO_FIND(f)                                                                     \
  found.f = reinterpret_cast<decltype(&::f)>(PlatformLibraryFunction(handle, #f));             \
  if (!found.f) return false;
  TAM_CAIRO_CALLS(TAM_CAIRO_FIND)
#undef TAM_CAIRO_FIND
  lib = found;
  loaded = true;
  return true;
}

constexpr uint8_t Bold = 1, Italic = 2, Underline = 4, Super = 8, Sub = 16;
constexpr double SheetMargin = 18;     // points kept blank round the page
constexpr double LinePitch = 12;       // six lines to the inch
constexpr int MinColumns = 80;
// DejaVu Sans Mono covers all of code page 437 and has real bold and oblique faces; Debian's
// font configuration always brings it. Without it the font system picks the nearest face.
constexpr const char* FontFamily = "DejaVu Sans Mono";

struct Glyph {
  int col;
  uint8_t ch;
  uint8_t attr;
};
using Line = std::vector<Glyph>;

struct Document {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  double width = 612, height = 792;
  int pagelines = 66;
  std::vector<Line> page;   // lines of the page being gathered
  int col = 0;              // output column, 0-based
  uint8_t attr = 0;
  int escape = 0;           // bytes of ESC % ! seen
  bool pageStarted = false; // something was put on the page being gathered
  int pages = 0;
  uint8_t status = PrnReady;
};
Document doc;

cairo_status_t HandOn(void*, const unsigned char* data, unsigned int n) {
  uint8_t st = PrnWrite(data, n);
  if (st & PrnIoError) {
    doc.status = st;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

void UseFont(uint8_t attr, double size) {
  lib.cairo_select_font_face(doc.cr, FontFamily,
                         attr & Italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                         attr & Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  lib.cairo_set_font_size(doc.cr, attr & (Super | Sub) ? size * 0.65 : size);
}

std::string Utf8(const Line& line, size_t from, size_t to) {
  std::string s;
  char buf[4];
  for (size_t i = from; i < to; ++i) s.append(buf, size_t(EncodeUtf8(Cp437ToUnicode[line[i].ch], buf)));
  return s;
}

// Runs of neighbouring characters with one set of attributes, each drawn at its column.
void DrawLine(const Line& line, double left, double baseline, double advance, double size) {
  size_t i = 0;
  while (i < line.size()) {
    size_t j = i + 1;
    while (j < line.size() && line[j].attr == line[i].attr && line[j].col == line[j - 1].col + 1) ++j;
    uint8_t a = line[i].attr;
    double x = left + line[i].col * advance;
    double y = baseline - (a & Super ? size * 0.35 : 0) + (a & Sub ? size * 0.15 : 0);
    UseFont(a, size);
    lib.cairo_move_to(doc.cr, x, y);
    lib.cairo_show_text(doc.cr, Utf8(line, i, j).c_str());
    if (a & Underline) {
      lib.cairo_set_line_width(doc.cr, size * 0.06);
      lib.cairo_move_to(doc.cr, x, baseline + size * 0.15);
      lib.cairo_line_to(doc.cr, x + double(j - i) * advance, baseline + size * 0.15);
      lib.cairo_stroke(doc.cr);
    }
    i = j;
  }
}

void FinishPage() {
  if (!doc.cr) return;
  int cols = MinColumns;
  for (const Line& l : doc.page)
    for (const Glyph& g : l) cols = std::max(cols, g.col + 1);
  double pitch = std::min(LinePitch, (doc.height - 2 * SheetMargin) / std::max(doc.pagelines, 1));
  // The font's advance per point of size, so that the longest line fits across the sheet.
  UseFont(0, 1000);
  cairo_text_extents_t ext;
  lib.cairo_text_extents(doc.cr, "M", &ext);
  double perPoint = ext.x_advance > 0 ? ext.x_advance / 1000 : 0.6;
  double size = std::min(pitch, (doc.width - 2 * SheetMargin) / (cols * perPoint));
  double advance = size * perPoint;
  double top = (doc.height - doc.pagelines * pitch) / 2;
  lib.cairo_set_source_rgb(doc.cr, 0, 0, 0);
  for (size_t i = 0; i < doc.page.size(); ++i) {
    std::sort(doc.page[i].begin(), doc.page[i].end(),
              [](const Glyph& a, const Glyph& b) { return a.col < b.col; });
    DrawLine(doc.page[i], SheetMargin, top + double(i) * pitch + pitch * 0.78, advance, size);
  }
  lib.cairo_show_page(doc.cr);
  ++doc.pages;
  doc.page.clear();
  doc.pageStarted = false;
}

Line& CurrentLine() {
  if (doc.page.empty()) doc.page.emplace_back();
  return doc.page.back();
}

void Command(uint8_t c) {
  switch (c) {
    case 'B': doc.attr |= Bold; break;
    case 'b': doc.attr &= uint8_t(~Bold); break;
    case 'I': doc.attr |= Italic; break;
    case 'i': doc.attr &= uint8_t(~Italic); break;
    case 'U': doc.attr |= Underline; break;
    case 'u': doc.attr &= uint8_t(~Underline); break;
    case 'T': doc.attr = uint8_t((doc.attr | Super) & ~Sub); break;
    case 't': doc.attr &= uint8_t(~Super); break;
    case 'V': doc.attr = uint8_t((doc.attr | Sub) & ~Super); break;
    case 'v': doc.attr &= uint8_t(~Sub); break;
    default: break;
  }
}
}  // namespace

bool PdfBegin(const std::string& title) {
  if (doc.cr) PdfEnd();
  doc = Document{};
  if (!LoadCairo()) return false;
  PrinterPaperSize(doc.width, doc.height);
  doc.pagelines = std::max(pagelength, 1);
  doc.surface = lib.cairo_pdf_surface_create_for_stream(HandOn, nullptr, doc.width, doc.height);
  if (lib.cairo_surface_status(doc.surface) != CAIRO_STATUS_SUCCESS) {
    lib.cairo_surface_destroy(doc.surface);
    doc.surface = nullptr;
    return false;
  }
  lib.cairo_pdf_surface_set_metadata(doc.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  lib.cairo_pdf_surface_set_metadata(doc.surface, CAIRO_PDF_METADATA_CREATOR, "tam");
  doc.cr = lib.cairo_create(doc.surface);
  doc.page.emplace_back();
  return true;
}

bool PdfIsOpen() { return doc.cr != nullptr; }

void PdfByte(uint8_t b) {
  if (!doc.cr) return;
  if (doc.escape > 0) {
    if (doc.escape == 1 && b == '%') doc.escape = 2;
    else if (doc.escape == 2 && b == '!') doc.escape = 3;
    else {
      if (doc.escape == 3) Command(b);
      doc.escape = 0;
    }
    return;
  }
  switch (b) {
    case 27: doc.escape = 1; return;
    case 13: doc.col = 0; return;
    case 8: doc.col = std::max(doc.col - 1, 0); return;
    case 10:
      doc.col = 0;
      doc.pageStarted = true;
      if (int(doc.page.size()) >= doc.pagelines) FinishPage();
      doc.page.emplace_back();
      return;
    case 12:
      // A form feed right where the page ended by its line count starts no empty page.
      if (doc.pageStarted || !CurrentLine().empty() || doc.page.size() > 1) FinishPage();
      doc.page.assign(1, Line{});
      doc.col = 0;
      return;
    default:
      break;
  }
  if (b < 32) return;
  if (int(doc.page.size()) > doc.pagelines) {
    FinishPage();
    doc.page.emplace_back();
  }
  doc.pageStarted = true;
  if (b != ' ' || (doc.attr & Underline)) CurrentLine().push_back({doc.col, b, doc.attr});
  ++doc.col;
}

uint8_t PdfStatus() { return doc.status; }

uint8_t PdfEnd() {
  if (!doc.cr) return doc.status;
  bool content = false;
  for (const Line& l : doc.page) content = content || !l.empty();
  if (content || doc.pages == 0) FinishPage();
  lib.cairo_destroy(doc.cr);
  lib.cairo_surface_finish(doc.surface);
  lib.cairo_surface_destroy(doc.surface);
  doc.cr = nullptr;
  doc.surface = nullptr;
  return doc.status;
}
