// The pools of line records and line buffers: slots found by number, in slabs of 4096.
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
uint8_t** BufferSlabs[SizeClasses] = {};
bool CountsStale = false;
}  // namespace linerec

LinepoolClass LinepoolRecords;
LinepoolClass LinepoolBuffers[LinepoolSizes];
size_t LinepoolArenaSlots = 0;

namespace {
using linerec::RecordBytes;
constexpr uint32_t SlabSlots = uint32_t(LinepoolSlabSlots);
// A free slot holds the number (+ 1) of the next free slot of its slab in its first bytes.
constexpr size_t LinkBytes = sizeof(uint32_t);

size_t SlabBytes(const LinepoolClass& c) { return size_t(SlabSlots) * c.slotBytes; }

uint8_t* Address(const LinepoolClass& c, uint32_t slot) {
  return c.memory[slot / SlabSlots] + size_t(slot % SlabSlots) * c.slotBytes;
}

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

bool ReserveArena() {
  if (linerec::RecordBase) return true;
  size_t bytes = linerec::MaxSlots * RecordBytes;
  linerec::RecordBase = static_cast<uint8_t*>(MemReservePages(bytes));
  if (!linerec::RecordBase) return false;
  LinepoolArenaSlots = bytes / (size_t(SlabSlots) * RecordBytes) * SlabSlots;
  LinepoolRecords.slotBytes = RecordBytes;
  return true;
}

// The lowest slab without memory: the text stays packed into few slabs. Records take theirs
// from the arena; a buffer slab is mapped. -1 when there is none to give.
int32_t NewSlab(LinepoolClass& c, bool records, uint32_t sizeClass) {
  size_t maxSlabs = records ? LinepoolArenaSlots / SlabSlots : linerec::MaxSlots / SlabSlots;
  size_t i = 0;
  while (i < c.slabs.size() && c.slabs[i].present) ++i;
  if (i >= maxSlabs) return -1;
  if (i == c.slabs.size()) {
    c.slabs.emplace_back();
    c.memory.push_back(nullptr);
    if (!records) linerec::BufferSlabs[sizeClass] = c.memory.data();
  }
  uint8_t* memory;
  if (records) {
    memory = linerec::RecordBase + i * SlabBytes(c);
  } else {
    memory = static_cast<uint8_t*>(MemMapPages(SlabBytes(c), 4096, false));
    if (!memory) return -1;
  }
  // Buffers are poisoned while free, under AddressSanitizer. Records are not: a freed record
  // reads as a line in no text to anyone still holding its address.
  if (!records) TAM_POISON(memory, SlabBytes(c));
  c.memory[i] = memory;
  c.slabs[i] = LinepoolSlab{};
  c.slabs[i].present = true;
  // Record slot 0 stands for nil, buffer slot 0 of the smallest size for no buffer: neither is
  // ever handed out.
  if (i == 0 && (records || sizeClass == 0)) c.slabs[i].carved = 1;
  ++c.presentSlabs;
  PushPartial(c, int32_t(i));
  return int32_t(i);
}

void ReleaseSlab(LinepoolClass& c, int32_t i, bool records) {
  LinepoolSlab& s = c.slabs[size_t(i)];
  if (s.partial) DropPartial(c, i);
  uint8_t* memory = c.memory[size_t(i)];
  if (records) {
    MemReleasePages(memory, SlabBytes(c));
  } else {
    TAM_UNPOISON(memory, SlabBytes(c));
    MemUnmapPages(memory, SlabBytes(c));
  }
  c.memory[size_t(i)] = nullptr;
  s = LinepoolSlab{};
  --c.presentSlabs;
}

// A slot number, or false when no slab can be had.
bool TakeSlot(LinepoolClass& c, bool records, uint32_t sizeClass, uint32_t& slot) {
  int32_t i = c.partial;
  if (i < 0) i = NewSlab(c, records, sizeClass);
  if (i < 0) return false;
  LinepoolSlab& s = c.slabs[size_t(i)];
  if (s.free) {
    slot = s.free - 1;
    uint8_t* at = Address(c, slot);
    std::memcpy(&s.free, at, LinkBytes);
  } else {
    slot = uint32_t(i) * SlabSlots + s.carved++;
  }
  if (!records) TAM_UNPOISON(Address(c, slot), c.slotBytes);
  ++s.live;
  ++c.live;
  if (!s.free && s.carved == SlabSlots) DropPartial(c, i);
  return true;
}

void GiveSlot(LinepoolClass& c, bool records, uint32_t slot) {
  int32_t i = int32_t(slot / SlabSlots);
  LinepoolSlab& s = c.slabs[size_t(i)];
  --c.live;
  if (--s.live == 0) {
    ReleaseSlab(c, i, records);
    return;
  }
  uint8_t* at = Address(c, slot);
  std::memcpy(at, &s.free, LinkBytes);
  s.free = slot + 1;
  if (!records) TAM_POISON(at + LinkBytes, c.slotBytes - LinkBytes);
  if (!s.partial) PushPartial(c, i);
}
}  // namespace

Linedesc* LinepoolNewRecord() {
  if (!ReserveArena()) return nullptr;
  uint32_t slot;
  if (!TakeSlot(LinepoolRecords, true, 0, slot)) return nullptr;
  auto* p = reinterpret_cast<Linedesc*>(Address(LinepoolRecords, slot));
  std::memset(static_cast<void*>(p), 0, sizeof(Linedesc));
  return p;
}

uint8_t* LinepoolNewBuffer(uint32_t sizeClass, uint32_t& slot) {
  LinepoolClass& c = LinepoolBuffers[sizeClass];
  c.slotBytes = (sizeClass + 1) * 16;
  if (!TakeSlot(c, false, sizeClass, slot)) return nullptr;
  return Address(c, slot);
}

void LinepoolFreeRecord(Linedesc* p) {
  // A freed record reads as a line in no text, for anyone still holding its address.
  std::memset(static_cast<void*>(p), 0, sizeof(Linedesc));
  GiveSlot(LinepoolRecords, true, linerec::SlotOf(p));
}

void LinepoolFreeBuffer(uint32_t sizeClass, uint32_t slot) {
  GiveSlot(LinepoolBuffers[sizeClass], false, slot);
}

void ResetLinepool() {
  auto reset = [](LinepoolClass& c, bool records) {
    for (size_t i = 0; i < c.slabs.size(); ++i)
      if (c.slabs[i].present && c.slabs[i].live == 0) ReleaseSlab(c, int32_t(i), records);
    while (!c.slabs.empty() && !c.slabs.back().present) {
      c.slabs.pop_back();
      c.memory.pop_back();
    }
    if (c.slabs.empty()) {
      std::vector<LinepoolSlab>().swap(c.slabs);
      std::vector<uint8_t*>().swap(c.memory);
    }
  };
  reset(LinepoolRecords, true);
  for (uint32_t k = 0; k < uint32_t(LinepoolSizes); ++k) {
    reset(LinepoolBuffers[k], false);
    linerec::BufferSlabs[k] = LinepoolBuffers[k].memory.data();
  }
}
