// The writers that put cells into video memory. There is no snow on this display, so the
// retrace-synchronised writers store directly whatever Retracemode says.
//
// Video memory is linear: a string written past column 80 continues on the next row, as on the
// PC. Cells that would fall outside the buffer are dropped, since here, unlike in the PC's
// 32 KB video segment, nothing lies behind the buffer's end but other data.
#include <cstring>

#include "screen/screen.h"

namespace {
constexpr int VideoBytes = VideoCells * 2;

// The part of [offset, offset + bytes) that lies inside video memory, as a byte range.
bool ClipToVideo(int& offset, int& bytes, int& skip) {
  skip = 0;
  if (bytes <= 0) return false;
  if (offset < 0) {
    skip = -offset;
    bytes += offset;
    offset = 0;
  }
  if (offset + bytes > VideoBytes) bytes = VideoBytes - offset;
  bytes &= ~1;
  return bytes > 0;
}

void StoreCell(int byteOffset, uint8_t ch, uint8_t attr) {
  Character cell{ch, attr};
  MoveToVideo(&cell, byteOffset, 2);
}
}  // namespace

void SetMemAddress(int X, int Y) { MemAdr = (X - 1) * 2 + (Y - 1) * 160; }

void MoveToVideo(const Character* Src, int videoByteOffset, int Bytes) {
  int skip;
  if (!ClipToVideo(videoByteOffset, Bytes, skip)) return;
  std::memcpy(reinterpret_cast<uint8_t*>(VideoMem) + videoByteOffset,
              reinterpret_cast<const uint8_t*>(Src) + skip, size_t(Bytes));
}

void MoveFromVideo(int videoByteOffset, Character* Dst, int Bytes) {
  int skip;
  if (!ClipToVideo(videoByteOffset, Bytes, skip)) return;
  std::memcpy(reinterpret_cast<uint8_t*>(Dst) + skip,
              reinterpret_cast<const uint8_t*>(VideoMem) + videoByteOffset, size_t(Bytes));
}

void WriteChar(uint8_t Ch) {
  StoreCell(MemAdr, Ch, uint8_t(MenuColor >> 8));
  MemAdr += 2;
}

void WriteString(const std::string& S) {
  uint8_t attr = uint8_t(MenuColor >> 8);
  for (unsigned char c : S) {
    StoreCell(MemAdr, c, attr);
    MemAdr += 2;
  }
}

void EdFastWrite(const std::string& S, int Row, int Col, int Attr) {
  int offset = ((Row - 1) * VideoCols + (Col - 1)) * 2;
  for (unsigned char c : S) {
    StoreCell(offset, c, uint8_t(Attr));
    offset += 2;
  }
}

void PutRowCells(const uint8_t* Src, int row, uint8_t Attr, uint8_t CtrlAttr, int Count, int Col,
                 int Flg) {
  if (row < 1 || row > VideoMaxRows) return;
  Character* cells = Screen[row - 1];
  for (int i = 0; i < Count; ++i) {
    int k = Col + i;  // 0-based screen column
    if (k < 0 || k >= VideoCols) continue;
    uint8_t c = Src[i];
    if ((Flg & 1) == 0) c &= 0x7F;
    Character cell = c < 32 ? Character{uint8_t(c + 64), CtrlAttr} : Character{c, Attr};
    if (cell.Ch == cells[k].Ch && cell.Color == cells[k].Color) continue;
    cells[k] = cell;
    VideoCell(row, k + 1) = cell;
  }
}
