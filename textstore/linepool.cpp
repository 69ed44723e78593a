// Slabs of equal slots for line records and line buffers.
#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "platform/platform.h"
#include "textstore/textstore.h"

// A slab's own bookkeeping sits near its start; the slots follow. A free slot holds the link to
// the next free one; slots never handed out yet lie past `carved` and need no list.
struct LinepoolSlab {
  LinepoolSlab* prev;  // neighbours on the partial list
  LinepoolSlab* next;
  uint8_t* memory;     // the slab's LinepoolSlabBytes
  void* free;
  uint32_t live;
  uint32_t carved;
  uint32_t capacity;
  bool partial;
};

namespace {

constexpr size_t SlabHeader = (sizeof(LinepoolSlab) + LinepoolSlotStep - 1) / LinepoolSlotStep *
                              LinepoolSlotStep;
// A slab is taken only when the budget keeps, besides it, the reserve of a new line and room
// for the other half of that line: the pool never spends what the reserve checks promised.
constexpr size_t SlabHeadroom = 4096 + 32 + 256;

uint8_t* Slots(LinepoolSlab* s) { return reinterpret_cast<uint8_t*>(s) + SlabHeader; }

// Slabs lie on 64 KB boundaries, where the bookkeeping of every size would share one cache set
// and push the others out on each allocation; each size keeps it one cache line further on.
size_t Colour(size_t slot) { return (slot / LinepoolSlotStep - 1) * 64; }

bool Pooled(size_t bytes) {
  return LinepoolSlabs && bytes > 0 && bytes <= LinepoolSizes * LinepoolSlotStep &&
         bytes % LinepoolSlotStep == 0;
}

void PushPartial(LinepoolSize& c, LinepoolSlab* s) {
  s->prev = nullptr;
  s->next = c.partial;
  if (c.partial) c.partial->prev = s;
  c.partial = s;
  s->partial = true;
}

void DropPartial(LinepoolSize& c, LinepoolSlab* s) {
  if (s->prev) s->prev->next = s->next;
  else c.partial = s->next;
  if (s->next) s->next->prev = s->prev;
  s->prev = s->next = nullptr;
  s->partial = false;
}

// The region that holds p; LinepoolRegions.end() for memory from anywhere else.
std::vector<LinepoolRegion>::iterator RegionOf(void* p) {
  auto& all = LinepoolRegions;
  auto at = std::upper_bound(all.begin(), all.end(), p, [](void* x, const LinepoolRegion& r) {
    return std::less<>()(x, static_cast<void*>(r.base));
  });
  if (at == all.begin()) return all.end();
  --at;
  return std::less<>()(p, static_cast<void*>(at->base + LinepoolRegionBytes)) ? at : all.end();
}

// A slab's memory, charged to the budget: the lowest free one of the regions, which keeps the
// text packed into few of them; a new region when all are full; allocated alone when the system
// gives no region.
void* TakeSlabMemory() {
  constexpr uint32_t Full = LinepoolSlabsPerRegion == 32 ? ~0u : (1u << LinepoolSlabsPerRegion) - 1;
  auto& all = LinepoolRegions;
  auto r = std::find_if(all.begin(), all.end(), [](const LinepoolRegion& x) { return x.used != Full; });
  if (r == all.end()) {
    auto* base = static_cast<uint8_t*>(
        MemMapPages(LinepoolRegionBytes, LinepoolRegionBytes, !all.empty()));
    if (!base) return MemAlloc(LinepoolSlabBytes);
    r = all.insert(std::upper_bound(all.begin(), all.end(), base,
                                    [](uint8_t* x, const LinepoolRegion& y) {
                                      return std::less<>()(x, y.base);
                                    }),
                   LinepoolRegion{base, 0});
  }
  int i = std::countr_one(r->used);
  r->used |= 1u << i;
  MemCharge(LinepoolSlabBytes);
  return r->base + size_t(i) * LinepoolSlabBytes;
}

void GiveSlabMemory(void* p) {
  auto r = RegionOf(p);
  if (r == LinepoolRegions.end()) {
    MemFree(p, LinepoolSlabBytes);
    return;
  }
  MemUncharge(LinepoolSlabBytes);
  r->used &= ~(1u << ((static_cast<uint8_t*>(p) - r->base) / LinepoolSlabBytes));
  if (r->used == 0) {
    MemUnmapPages(r->base, LinepoolRegionBytes);
    LinepoolRegions.erase(r);
  }
}

LinepoolSlab* NewSlab(LinepoolSize& c, size_t slot) {
  auto* memory = static_cast<uint8_t*>(TakeSlabMemory());
  auto* s = reinterpret_cast<LinepoolSlab*>(memory + Colour(slot));
  *s = LinepoolSlab{nullptr, nullptr, memory, nullptr, 0, 0,
                    uint32_t((LinepoolSlabBytes - Colour(slot) - SlabHeader) / slot), false};
  c.slabs.insert(std::upper_bound(c.slabs.begin(), c.slabs.end(), s, std::less<>()), s);
  PushPartial(c, s);
  return s;
}

void ReleaseSlab(LinepoolSize& c, LinepoolSlab* s) {
  if (s->partial) DropPartial(c, s);
  c.slabs.erase(std::lower_bound(c.slabs.begin(), c.slabs.end(), s, std::less<>()));
  GiveSlabMemory(s->memory);
}

// The slab of size class c that holds p; nullptr for an object allocated alone.
LinepoolSlab* SlabOf(LinepoolSize& c, void* p) {
  auto at = std::upper_bound(c.slabs.begin(), c.slabs.end(), p, [](void* x, LinepoolSlab* s) {
    return std::less<>()(x, static_cast<void*>(s));
  });
  if (at == c.slabs.begin()) return nullptr;
  LinepoolSlab* s = *(at - 1);
  auto* end = s->memory + LinepoolSlabBytes;
  return std::less<>()(static_cast<void*>(p), static_cast<void*>(end)) ? s : nullptr;
}

}  // namespace

void* LinepoolAlloc(size_t bytes) {
  if (!Pooled(bytes)) return MemAlloc(bytes);
  LinepoolSize& c = Linepool[bytes / LinepoolSlotStep - 1];
  LinepoolSlab* s = c.partial;
  if (!s) {
    if (c.loose * bytes < LinepoolLooseBytes ||
        MemMaxAvail() < LinepoolSlabBytes + SlabHeadroom) {
      ++c.loose;
      return MemAlloc(bytes);
    }
    s = NewSlab(c, bytes);
  }
  void* p;
  if (s->free) {
    p = s->free;
    std::memcpy(&s->free, p, sizeof(void*));
  } else {
    p = Slots(s) + size_t(s->carved++) * bytes;
  }
  ++s->live;
  ++c.live;
  if (!s->free && s->carved == s->capacity) DropPartial(c, s);
  return p;
}

void LinepoolFree(void* p, size_t bytes) {
  if (!Pooled(bytes)) {
    MemFree(p, bytes);
    return;
  }
  LinepoolSize& c = Linepool[bytes / LinepoolSlotStep - 1];
  LinepoolSlab* s = c.slabs.empty() ? nullptr : SlabOf(c, p);
  if (!s) {
    --c.loose;
    MemFree(p, bytes);
    return;
  }
  --c.live;
  if (--s->live == 0) {
    ReleaseSlab(c, s);
    return;
  }
  std::memcpy(p, &s->free, sizeof(void*));
  s->free = p;
  if (!s->partial) PushPartial(c, s);
}

void ResetLinepool() {
  for (LinepoolSize& c : Linepool) {
    std::vector<LinepoolSlab*> empty;
    for (LinepoolSlab* s : c.slabs)
      if (s->live == 0) empty.push_back(s);
    for (LinepoolSlab* s : empty) ReleaseSlab(c, s);
    if (c.slabs.empty()) std::vector<LinepoolSlab*>().swap(c.slabs);
  }
  if (LinepoolRegions.empty()) std::vector<LinepoolRegion>().swap(LinepoolRegions);
}
