// The pools of line records and line buffers: slots found by number, in arenas of address space
// cut into slabs of 4096 slots.
#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "textstore/textstore.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TAM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TAM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TAM_POISON(p, n) ((void)(p), (void)(n))
#define TAM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace linerec {
uint8_t* RecordBase = nullptr;
uint8_t* BufferBase[SizeClasses] = {};
bool CountsStale = false;
}  // namespace linerec

LinepoolClass LinepoolRecords;
LinepoolClass LinepoolBuffers[LinepoolSizes];

namespace {
// The file being read (LinepoolExpect): its bytes read so far and still to come.
size_t ReadTaken = 0, ReadLeft = 0, ReadTotal = 0;
}  // namespace

namespace {
constexpr uint32_t SlabSlots = uint32_t(LinepoolSlabSlots);
// A free slot holds the number (+ 1) of the next free slot of its slab in its first bytes.
constexpr size_t LinkBytes = sizeof(uint32_t);
constexpr size_t ArenaAlign = size_t(2) << 20;

size_t SlabBytes(const LinepoolClass& c) { return size_t(SlabSlots) * c.slotBytes; }
uint8_t* SlabAt(const LinepoolClass& c, size_t i) { return c.base + i * SlabBytes(c); }
uint8_t* Address(const LinepoolClass& c, uint32_t slot) { return c.base + size_t(slot) * c.slotBytes; }
bool IsRecords(const LinepoolClass& c) { return &c == &LinepoolRecords; }

void PushPartial(LinepoolClass& c, int32_t i) {
  LinepoolSlab& s = c.slabs[size_t(i)];
  s.prev = -1;
  s.next = c.partial;
  if (c.partial >= 0) c.slabs[size_t(c.partial)].prev = i;
  c.partial = i;
  s.partial = true;
}

void DropPartial(LinepoolClass& c, int32_t i) {
  LinepoolSlab& s = c.slabs[size_t(i)];
  if (s.prev >= 0) c.slabs[size_t(s.prev)].next = s.next;
  else c.partial = s.next;
  if (s.next >= 0) c.slabs[size_t(s.next)].prev = s.prev;
  s.prev = s.next = -1;
  s.partial = false;
}

// Address space for every slot a class can number, taken once and kept: the system gives pages
// only as they are used.
bool Reserve(LinepoolClass& c, size_t slotBytes) {
  if (c.base) return true;
  size_t bytes = linerec::MaxSlots * slotBytes;
  c.base = static_cast<uint8_t*>(MemReservePages(bytes, ArenaAlign));
  if (!c.base) return false;
  c.slotBytes = slotBytes;
  c.capacity = bytes / SlabBytes(c) * SlabSlots;
  return true;
}

// The lowest slab not in use: the text stays packed into few pages. -1 when the arena is full.
int32_t NewSlab(LinepoolClass& c) {
  size_t i = 0;
  while (i < c.slabs.size() && c.slabs[i].present) ++i;
  if (i >= c.capacity / SlabSlots) return -1;
  if (i == c.slabs.size()) c.slabs.emplace_back();
  // Buffers are poisoned while free, under AddressSanitizer. Records are not: a freed record
  // reads as a line in no text to anyone still holding its address.
  if (!IsRecords(c)) TAM_POISON(SlabAt(c, i), SlabBytes(c));
  c.slabs[i] = LinepoolSlab{};
  c.slabs[i].present = true;
  // Record slot 0 stands for nil, buffer slot 0 of the smallest size for no buffer: neither is
  // ever handed out.
  if (i == 0 && (IsRecords(c) || &c == &LinepoolBuffers[0])) c.slabs[i].carved = 1;
  ++c.presentSlabs;
  PushPartial(c, int32_t(i));
  return int32_t(i);
}

void ReleaseSlab(LinepoolClass& c, int32_t i) {
  LinepoolSlab& s = c.slabs[size_t(i)];
  if (c.spare == i) c.spare = -1;
  if (s.partial) DropPartial(c, i);
  uint8_t* memory = SlabAt(c, size_t(i));
  if (!IsRecords(c)) TAM_UNPOISON(memory, SlabBytes(c));
  MemReleasePages(memory, SlabBytes(c));
  s = LinepoolSlab{};
  // An arena left empty starts over with small pages: the next text may be a short one.
  if (--c.presentSlabs == 0 && c.reach > 0) {
    MemSmallPages(c.base, c.reach);
    c.reach = c.decided = c.reachAtRead = c.hugeEnd = 0;
  }
}

// The 2 MB stretches of the arena up to `end` that have no page size yet get one: a huge page,
// asked for and taken whole before any of it is touched, where the file being read will fill
// the stretch at the rate the arena has grown so far; small pages otherwise.
void ChoosePageSize(LinepoolClass& c, size_t end) {
  size_t grown = c.reach > c.reachAtRead ? c.reach - c.reachAtRead : 0;
  double perByte = ReadTaken > 0 ? double(grown) / double(ReadTaken) : 0;
  double foreseen = double(c.reach) + perByte * double(ReadLeft);
  for (size_t r = c.decided / ArenaAlign * ArenaAlign; r < end; r += ArenaAlign) {
    if (r >= c.reach && foreseen >= double(r + ArenaAlign)) {
      MemHugePages(c.base + r, ArenaAlign);
      MemPopulatePages(c.base + r, ArenaAlign);
      c.hugeEnd = r + ArenaAlign;
    }
  }
  c.decided = (end + ArenaAlign - 1) / ArenaAlign * ArenaAlign;
}

// The pages of a slab come in runs: when a newly carved slot lies past the pages taken so far,
// the next run is taken whole (and with it every slot it holds). Runs start at a page and
// double up to LinepoolRunBytes, so that a short text takes no more pages than it uses.
void TakeRun(LinepoolClass& c, LinepoolSlab& s, uint32_t slot) {
  uint32_t k = slot % SlabSlots;
  if (k < s.populated) return;
  constexpr size_t Page = 4096;
  size_t from = size_t(k) * c.slotBytes / Page * Page;
  size_t run = std::clamp(from, Page, LinepoolRunBytes);
  size_t upTo = std::min((size_t(k + 1) * c.slotBytes + run - 1) / run * run, SlabBytes(c));
  upTo = std::max(upTo, std::min(from + run, SlabBytes(c)));
  uint8_t* slab = SlabAt(c, slot / SlabSlots);
  size_t end = size_t(slab - c.base) + upTo;
  if (end > c.decided) ChoosePageSize(c, end);
  MemPopulatePages(slab + from, upTo - from);
  c.reach = std::max(c.reach, end);
  // The slots that lie wholly inside the pages taken.
  s.populated = uint32_t(std::min<size_t>(upTo / c.slotBytes, SlabSlots));
}

// A slot number, or false when no slab can be had.
bool TakeSlot(LinepoolClass& c, uint32_t& slot) {
  int32_t i = c.partial;
  if (i < 0) i = NewSlab(c);
  if (i < 0) return false;
  LinepoolSlab& s = c.slabs[size_t(i)];
  if (s.free) {
    slot = s.free - 1;
    std::memcpy(&s.free, Address(c, slot), LinkBytes);
  } else {
    slot = uint32_t(i) * SlabSlots + s.carved++;
    TakeRun(c, s, slot);
  }
  if (!IsRecords(c)) TAM_UNPOISON(Address(c, slot), c.slotBytes);
  ++s.live;
  ++c.live;
  if (i == c.spare) c.spare = -1;
  if (!s.free && s.carved == SlabSlots) DropPartial(c, i);
  return true;
}

// A slab whose last object goes stays as the class's spare, and the spare before it goes
// back to the system: a line made and freed over and over (a join and its unbackspace in a
// short text) does not take and give back the same pages each time.
void GiveSlot(LinepoolClass& c, uint32_t slot) {
  int32_t i = int32_t(slot / SlabSlots);
  LinepoolSlab& s = c.slabs[size_t(i)];
  --c.live;
  if (--s.live == 0) {
    if (c.spare >= 0 && c.spare != i) ReleaseSlab(c, c.spare);
    c.spare = i;
  }
  uint8_t* at = Address(c, slot);
  std::memcpy(at, &s.free, LinkBytes);
  s.free = slot + 1;
  if (!IsRecords(c)) TAM_POISON(at + LinkBytes, c.slotBytes - LinkBytes);
  if (!s.partial) PushPartial(c, i);
}
}  // namespace

Linedesc* LinepoolNewRecord() {
  if (!Reserve(LinepoolRecords, linerec::RecordBytes)) return nullptr;
  linerec::RecordBase = LinepoolRecords.base;
  uint32_t slot;
  if (!TakeSlot(LinepoolRecords, slot)) return nullptr;
  return reinterpret_cast<Linedesc*>(Address(LinepoolRecords, slot));
}

uint8_t* LinepoolNewBuffer(uint32_t sizeClass, uint32_t& slot) {
  LinepoolClass& c = LinepoolBuffers[sizeClass];
  if (!Reserve(c, (sizeClass + 1) * 16)) return nullptr;
  linerec::BufferBase[sizeClass] = c.base;
  if (!TakeSlot(c, slot)) return nullptr;
  return Address(c, slot);
}

void LinepoolFreeRecord(Linedesc* p) {
  // A freed record reads as a line in no text, for anyone still holding its address.
  std::memset(static_cast<void*>(p), 0, sizeof(Linedesc));
  GiveSlot(LinepoolRecords, linerec::SlotOf(p));
}

void LinepoolFreeBuffer(uint32_t sizeClass, uint32_t slot) {
  GiveSlot(LinepoolBuffers[sizeClass], slot);
}

void LinepoolExpect(size_t bytesToCome) {
  if (ReadLeft == 0 && ReadTaken == 0 && bytesToCome > 0) {  // a read begins
    ReadTotal = bytesToCome;
    LinepoolRecords.reachAtRead = LinepoolRecords.reach;
    for (LinepoolClass& c : LinepoolBuffers) c.reachAtRead = c.reach;
  }
  ReadLeft = bytesToCome;
  ReadTaken = ReadTotal > bytesToCome ? ReadTotal - bytesToCome : 0;
  if (bytesToCome == 0) ReadTaken = ReadTotal = 0;
}

void ResetLinepool() {
  ReadTaken = ReadLeft = ReadTotal = 0;
  auto reset = [](LinepoolClass& c) {
    c.reachAtRead = 0;
    for (size_t i = 0; i < c.slabs.size(); ++i)
      if (c.slabs[i].present && c.slabs[i].live == 0) ReleaseSlab(c, int32_t(i));
    while (!c.slabs.empty() && !c.slabs.back().present) c.slabs.pop_back();
    if (c.slabs.empty()) std::vector<LinepoolSlab>().swap(c.slabs);
  };
  reset(LinepoolRecords);
  for (LinepoolClass& c : LinepoolBuffers) reset(c);
}
