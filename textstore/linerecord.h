// The line record's packed layout. A text of a million short lines is a million records, so
// the record is kept to 13 bytes: the two links and the buffer are numbers of pool slots rather
// than pointers, packed with the buffer's size class and three bookkeeping bits into 11 bytes,
// followed by the two block columns.
//
//   bytes 0..3   bits 0..26 Fwdlink (record slot, 0 = nil), 27..30 the buffer's size class
//                (a buffer of 16 * (class + 1) bytes: BuffLen = 16 * class + 15), 31 Linked
//   bytes 4..7   bits 0..26 Backlink, 27 Head, 28 Pagebreak, 29..31 Txt's slot, bits 24..26
//   bytes 8..10  Txt's slot in its size class, bits 0..23
//   byte 11      begincol
//   byte 12      endcol
//
// Linked, Head and Pagebreak are the line-count bookkeeping of textstore/linecount.cpp. Every
// part is read and written in the width it is stored in, never through a wider word that
// spans two parts, so that a write is never held up waiting for an earlier one to land.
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

// The two link words: Fwdlink in the one at byte 0, Backlink in the one at byte 4.
constexpr int FwdAt = 0, BackAt = 4;
constexpr uint32_t ClassShift = 27, LinkedBit = 1u << 31;              // in the word at byte 0
constexpr uint32_t HeadBit = 1u << 27, PagebreakBit = 1u << 28, SlotHighShift = 29;  // byte 4

extern uint8_t* RecordBase;                 // record slot s lives at RecordBase + 13 * s
extern uint8_t* BufferBase[SizeClasses];    // buffer slot s of class k at BufferBase[k] + s * 16 * (k + 1)
// Set when a link of a line inside a counted text was written as a plain field rather than
// through the linking primitives: the next count walks every text again.
extern bool CountsStale;

inline uint32_t Load32(const uint8_t* b, int at) {
  uint32_t v;
  std::memcpy(&v, b + at, sizeof v);
  return v;
}
inline void Store32(uint8_t* b, int at, uint32_t v) { std::memcpy(b + at, &v, sizeof v); }
inline Linedesc* RecordAt(uint32_t slot) {
  return slot ? reinterpret_cast<Linedesc*>(RecordBase + size_t(slot) * RecordBytes) : nullptr;
}
inline uint32_t SlotOf(const Linedesc* p) {
  return p ? uint32_t(size_t(reinterpret_cast<const uint8_t*>(p) - RecordBase) / RecordBytes) : 0;
}
inline uint8_t* BufferAt(uint32_t sizeClass, uint32_t slot) {
  if (sizeClass == 0 && slot == 0) return nullptr;
  return BufferBase[sizeClass] + size_t(slot) * ((sizeClass + 1) << 4);
}
inline uint32_t LinkIn(const uint8_t* b, int at) { return Load32(b, at) & SlotMask; }
inline void SetLinkIn(uint8_t* b, int at, uint32_t slot) {
  Store32(b, at, (Load32(b, at) & ~SlotMask) | slot);
}
inline uint32_t ClassIn(const uint8_t* b) { return (Load32(b, 0) >> ClassShift) & 15; }
inline uint32_t TxtIn(const uint8_t* b) {
  uint16_t low;
  std::memcpy(&low, b + 8, sizeof low);
  return (Load32(b, 4) >> SlotHighShift) << 24 | uint32_t(b[10]) << 16 | low;
}
inline void SetTxtIn(uint8_t* b, uint32_t sizeClass, uint32_t slot) {
  Store32(b, 0, (Load32(b, 0) & ~(15u << ClassShift)) | sizeClass << ClassShift);
  Store32(b, 4, (Load32(b, 4) & ~(7u << SlotHighShift)) | (slot >> 24) << SlotHighShift);
  uint16_t low = uint16_t(slot);
  std::memcpy(b + 8, &low, sizeof low);
  b[10] = uint8_t(slot >> 16);
}
// A fresh record: no links, no bits, the buffer of `sizeClass` at `slot`, no block columns.
inline void InitRecord(uint8_t* b, uint32_t sizeClass, uint32_t slot) {
  Store32(b, 0, sizeClass << ClassShift);
  Store32(b, 4, (slot >> 24) << SlotHighShift);
  uint16_t low = uint16_t(slot);
  std::memcpy(b + 8, &low, sizeof low);
  b[10] = uint8_t(slot >> 16);
  b[11] = b[12] = 0;
}
// The bookkeeping bits: Linked in the word at byte 0, Head and Pagebreak in the one at byte 4.
inline int FlagWord(uint32_t bit) { return bit == LinkedBit ? 0 : 4; }
inline bool FlagIn(const uint8_t* b, uint32_t bit) { return (Load32(b, FlagWord(bit)) & bit) != 0; }
inline void SetFlagIn(uint8_t* b, uint32_t bit, bool on) {
  int at = FlagWord(bit);
  uint32_t w = Load32(b, at);
  Store32(b, at, on ? w | bit : w & ~bit);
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
    if (linerec::FlagIn(bits, linerec::LinkedBit) && slot != linerec::LinkIn(bits, At))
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
