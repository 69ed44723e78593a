// The line record's packed layout. A text of a million short lines is a million records, so
// the record is kept to 13 bytes: the two links and the buffer are numbers of pool slots rather
// than pointers, packed with the buffer's size class and three bookkeeping bits into 11 bytes,
// followed by the two block columns.
//
//   bits  0..26  Fwdlink    record slot (0 = nil)
//   bits 27..53  Backlink   record slot (0 = nil)
//   bits 54..80  Txt        slot in its size class
//   bits 81..84  size class (buffer of 16 * (class + 1) bytes, so BuffLen = 16 * class + 15)
//   bits 85..87  Linked, Head, Pagebreak (the line-count bookkeeping of textstore/linecount.cpp)
//   byte 11      begincol
//   byte 12      endcol
//
// The fields keep the names and the use of plain fields: `p->Fwdlink` reads as a Plinedesc (a
// pointer into the record arena), takes one, compares with nullptr and with other lines, and
// `p->Txt` reads as the buffer's address (p->Txt[1], p->Txt + c, memcpy into it). BuffLen is
// read-only: it changes with the buffer (EditSizeline). A copy of a field (`auto n = p->Fwdlink`)
// is a snapshot of the value; assigning one field to another assigns the value only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

struct Linedesc;

namespace linerec {
constexpr int SlotBits = 27;
constexpr uint32_t SlotMask = (uint32_t(1) << SlotBits) - 1;
constexpr size_t MaxSlots = size_t(1) << SlotBits;
constexpr int RecordBytes = 13;
constexpr int FieldBytes = 11;
constexpr int SizeClasses = 16;
constexpr int SlabShift = 12;  // slots per slab: 4096
constexpr uint32_t SlabSlotMask = (uint32_t(1) << SlabShift) - 1;

// Links in the word at byte 0; buffer, class and flags in the word at byte 3 (bits 24..87).
constexpr int FwdAt = 0, BackAt = 27;
constexpr int HighWord = 3;
constexpr int TxtAt = 54 - 24, ClassAt = 81 - 24;
// The flags are the top three bits of byte 10.
constexpr uint8_t LinkedBit = 0x20, HeadBit = 0x40, PagebreakBit = 0x80;
constexpr int FlagsByte = 10;

extern uint8_t* RecordBase;                  // record slot s lives at RecordBase + 13 * s
extern uint8_t** BufferSlabs[SizeClasses];   // slab of each 4096 buffer slots, per class
// Set when a link of a line inside a counted text was written as a plain field rather than
// through the linking primitives: the next count walks every text again.
extern bool CountsStale;

inline uint64_t Word(const uint8_t* b, int at) {
  uint64_t v;
  std::memcpy(&v, b + at, sizeof v);
  return v;
}
inline void SetWord(uint8_t* b, int at, uint64_t v) { std::memcpy(b + at, &v, sizeof v); }
inline Linedesc* RecordAt(uint32_t slot) {
  return slot ? reinterpret_cast<Linedesc*>(RecordBase + size_t(slot) * RecordBytes) : nullptr;
}
inline uint32_t SlotOf(const Linedesc* p) {
  return p ? uint32_t(size_t(reinterpret_cast<const uint8_t*>(p) - RecordBase) / RecordBytes) : 0;
}
inline uint8_t* BufferAt(uint32_t sizeClass, uint32_t slot) {
  if (sizeClass == 0 && slot == 0) return nullptr;
  return BufferSlabs[sizeClass][slot >> SlabShift] +
         size_t(slot & SlabSlotMask) * ((sizeClass + 1) << 4);
}
inline uint32_t LinkIn(const uint8_t* b, int at) { return uint32_t(Word(b, 0) >> at) & SlotMask; }
inline void SetLinkIn(uint8_t* b, int at, uint32_t slot) {
  uint64_t w = Word(b, 0);
  w = (w & ~(uint64_t(SlotMask) << at)) | (uint64_t(slot) << at);
  SetWord(b, 0, w);
}
inline uint32_t ClassIn(const uint8_t* b) { return uint32_t(Word(b, HighWord) >> ClassAt) & 15; }
inline uint32_t TxtIn(const uint8_t* b) { return uint32_t(Word(b, HighWord) >> TxtAt) & SlotMask; }
inline void SetTxtIn(uint8_t* b, uint32_t sizeClass, uint32_t slot) {
  uint64_t w = Word(b, HighWord);
  constexpr uint64_t mask = (uint64_t(SlotMask) << TxtAt) | (uint64_t(15) << ClassAt);
  w = (w & ~mask) | (uint64_t(slot) << TxtAt) | (uint64_t(sizeClass) << ClassAt);
  SetWord(b, HighWord, w);
}
}  // namespace linerec

// Fwdlink and Backlink.
template <int At>
struct LineLinkField {
  uint8_t bits[linerec::FieldBytes];

  LineLinkField() = default;
  LineLinkField(std::nullptr_t) : bits{} {}  // so that `c ? p->Fwdlink : nullptr` reads as before
  LineLinkField(const LineLinkField&) = default;
  operator Linedesc*() const { return linerec::RecordAt(linerec::LinkIn(bits, At)); }
  Linedesc* operator->() const { return *this; }
  LineLinkField& operator=(Linedesc* p) {
    uint32_t slot = linerec::SlotOf(p);
    if ((bits[linerec::FlagsByte] & linerec::LinkedBit) && slot != linerec::LinkIn(bits, At))
      linerec::CountsStale = true;
    linerec::SetLinkIn(bits, At, slot);
    return *this;
  }
  LineLinkField& operator=(const LineLinkField& o) { return *this = static_cast<Linedesc*>(o); }
};

// Txt: the buffer, byte 0 (the line-end mark) and columns 1..BuffLen.
struct LineTextField {
  uint8_t bits[linerec::FieldBytes];

  LineTextField() = default;
  LineTextField(std::nullptr_t) : bits{} {}
  LineTextField(const LineTextField&) = default;
  operator uint8_t*() const { return linerec::BufferAt(linerec::ClassIn(bits), linerec::TxtIn(bits)); }
  // Swapping two lines' buffers swaps their sizes with them.
  LineTextField& operator=(const LineTextField& o) {
    linerec::SetTxtIn(bits, linerec::ClassIn(o.bits), linerec::TxtIn(o.bits));
    return *this;
  }
};

// BuffLen: 15, 31, ..., 255, from the buffer's size class.
struct LineBuffLenField {
  uint8_t bits[linerec::FieldBytes];

  LineBuffLenField() = default;
  LineBuffLenField(const LineBuffLenField&) = default;
  operator int16_t() const { return int16_t(16 * linerec::ClassIn(bits) + 15); }
  LineBuffLenField& operator=(const LineBuffLenField&) = delete;
};

struct Linedesc {
  union {
    LineLinkField<linerec::FwdAt> Fwdlink;    // next line; nullptr on the last line
    LineLinkField<linerec::BackAt> Backlink;  // previous line; nullptr on the first line
    LineTextField Txt;                         // BuffLen + 1 bytes
    LineBuffLenField BuffLen;                  // usable columns: 16k - 1, at most 255
    uint8_t fieldBits[linerec::FieldBytes];
  };
  uint8_t begincol;  // first column of the line inside the block; 0 outside
  uint8_t endcol;    // last column of the line inside the block; 0 outside
};
static_assert(sizeof(Linedesc) == linerec::RecordBytes);
