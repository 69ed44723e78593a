// Service installation, the memory budget, and the DOS file and environment services.
#include "platform/platform.h"

#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

Character VideoMem[VideoCells];

namespace {
ConsoleService dummyConsole;
ClockService dummyClock;
ProcessService dummyProcess;
ConsoleService* console = &dummyConsole;
ClockService* clockService = &dummyClock;
ProcessService* processService = &dummyProcess;

size_t memLimit = 0;  // 0 until first asked: then the machine's available memory
bool memLimitSet = false;
size_t memAllocated = 0;
std::string programPath;
std::string dataDirOverride;  // set by tests
}  // namespace

void PlatformSetConsole(ConsoleService* c) { console = c ? c : &dummyConsole; }
void PlatformSetClock(ClockService* c) { clockService = c ? c : &dummyClock; }
void PlatformSetProcess(ProcessService* p) { processService = p ? p : &dummyProcess; }
ConsoleService& PlatformConsole() { return *console; }
ProcessService& PlatformProcess() { return *processService; }
ClockService& PlatformClock() { return *clockService; }

// ---- Memory budget ---------------------------------------------------------------------------

// The /proc files are read with stdio: the stream library would bring its locale machinery
// into the editor's resident memory for these two numbers.
size_t MemDefaultLimit() {
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char key[64];
    unsigned long long kb;
    while (std::fscanf(f, "%63s %llu kB", key, &kb) == 2) {
      if (std::strcmp(key, "MemAvailable:") == 0) {
        std::fclose(f);
        return size_t(kb) * 1024;
      }
    }
    std::fclose(f);
  }
  long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && size > 0) return size_t(pages) * size_t(size);
  return size_t(1) << 30;
}

static size_t Limit() {
  if (!memLimitSet) {
    memLimit = MemDefaultLimit();
    memLimitSet = true;
  }
  return memLimit;
}

void* MemAlloc(size_t bytes) {
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) {
    // The budget is far below what the machine can give, so this only happens when the machine
    // itself is exhausted; there is nothing sensible left to do.
    std::fputs("tam: out of memory\n", stderr);
    std::abort();
  }
  memAllocated += bytes;
  return p;
}

void MemFree(void* p, size_t bytes) {
  if (!p) return;
  std::free(p);
  memAllocated = bytes > memAllocated ? 0 : memAllocated - bytes;
}

size_t MemMaxAvail() {
  size_t limit = Limit();
  return memAllocated >= limit ? 0 : limit - memAllocated;
}

size_t MemAllocated() { return memAllocated; }

size_t MemResidentBytes() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long long total = 0, resident = 0;
  bool read = std::fscanf(statm, "%llu %llu", &total, &resident) == 2;
  std::fclose(statm);
  if (!read) return 0;
  long page = sysconf(_SC_PAGESIZE);
  return resident * size_t(page > 0 ? page : 4096);
}

void MemTrimHeap() { malloc_trim(0); }

// Under a limit on the address space (ulimit -v), what is left of it. SIZE_MAX without one.
static size_t AddressSpaceLeft() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  unsigned long long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  size_t used = size_t(pages) * size_t(sysconf(_SC_PAGESIZE));
  return limit.rlim_cur > used ? size_t(limit.rlim_cur - used) : 0;
}

void* MemReservePages(size_t& bytes, size_t align) {
  size_t page = size_t(sysconf(_SC_PAGESIZE));
  align = std::max(align, page);
  // Under a limit on the address space one reservation takes at most an eighth of what is left,
  // so that the next ones and the heap still find room. A strict overcommit policy, too, may
  // refuse a large range: ask for less until it is given.
  size_t left = AddressSpaceLeft();
  if (left != SIZE_MAX) bytes = std::min(bytes, left / 8);
  for (size_t want = (bytes + page - 1) / page * page; want >= page; want = want / 2 / page * page) {
    size_t span = want + align - page;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) continue;
    uintptr_t at = (reinterpret_cast<uintptr_t>(raw) + align - 1) & ~(uintptr_t(align) - 1);
    size_t head = at - reinterpret_cast<uintptr_t>(raw), tail = span - head - want;
    if (head) munmap(raw, head);
    if (tail) munmap(reinterpret_cast<void*>(at + want), tail);
    bytes = want;
    return reinterpret_cast<void*>(at);
  }
  bytes = 0;
  return nullptr;
}

void MemPopulatePages(void* p, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (p && bytes) madvise(p, bytes, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
#endif
}

void MemHugePages(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (p && bytes) madvise(p, bytes, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

void MemSmallPages(void* p, size_t bytes) {
#ifdef MADV_NOHUGEPAGE
  if (p && bytes) madvise(p, bytes, MADV_NOHUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

void MemReleasePages(void* p, size_t bytes) {
  if (p && bytes) madvise(p, bytes, MADV_DONTNEED);
}

void* PlatformOpenLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

void* PlatformLibraryFunction(void* library, const char* name) {
  return library ? dlsym(library, name) : nullptr;
}

void MemCharge(size_t bytes) { memAllocated += bytes; }

void MemUncharge(size_t bytes) { memAllocated = bytes > memAllocated ? 0 : memAllocated - bytes; }

void MemSetLimit(size_t bytes) {
  memLimit = bytes;
  memLimitSet = true;
}

bool MemParseSize(const std::string& text, size_t& bytes) {
  if (text.empty()) return false;
  size_t i = 0;
  unsigned long long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    unsigned long long next = value * 10 + unsigned(text[i] - '0');
    if (next / 10 != value) return false;
    value = next;
    ++i;
  }
  if (i == 0) return false;
  unsigned long long mult = 1;
  if (i < text.size()) {
    switch (text[i]) {
      case 'k': case 'K': mult = 1ull << 10; break;
      case 'm': case 'M': mult = 1ull << 20; break;
      case 'g': case 'G': mult = 1ull << 30; break;
      default: return false;
    }
    ++i;
    if (i < text.size() && (text[i] == 'b' || text[i] == 'B')) ++i;
  }
  if (i != text.size()) return false;
  if (value > ULLONG_MAX / mult) return false;
  bytes = size_t(value * mult);
  return true;
}

// ---- DOS services ---------------------------------------------------------------------------

std::string DosGetCwd() {
  std::vector<char> buf(PATH_MAX);
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

bool DosChdir(const std::string& dir) { return chdir(dir.c_str()) == 0; }

bool DosMkdir(const std::string& dir) { return mkdir(dir.c_str(), 0777) == 0; }

bool DosFileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

DosDateTime DosLocalTime(int64_t ns) {
  static bool zoneRead = false;
  if (!zoneRead) {
    tzset();  // localtime_r need not read TZ itself
    zoneRead = true;
  }
  time_t secs = time_t(ns / 1000000000);
  tm t{};
  localtime_r(&secs, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday,
          t.tm_hour,        t.tm_min,     t.tm_sec,  int(ns % 1000000000 / 10000000)};
}

std::string DosGetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

std::string DosFullPath(const std::string& path) {
  std::string p = path;
  if (!p.empty() && p[0] == '~' && (p.size() == 1 || p[1] == '/')) {
    std::string home = DosGetEnv("HOME");
    p = home + p.substr(1);
  }
  if (p.empty() || p[0] != '/') p = DosGetCwd() + "/" + p;
  // Lexical normalisation: drop "." and empty parts, let ".." remove its parent.
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

std::string PlatformConfigDir() {
  std::string base = DosGetEnv("XDG_CONFIG_HOME");
  if (base.empty() || base[0] != '/') base = DosGetEnv("HOME") + "/.config";
  return base + "/tam";
}

void PlatformSetProgramPath(const std::string& argv0) { programPath = argv0; }

void PlatformSetDataDir(const std::string& dir) { dataDirOverride = dir; }

std::string PlatformDataDir() {
  if (!dataDirOverride.empty()) return dataDirOverride;
  // An installed program finds its data beside it (../share/tam), wherever the prefix was moved;
  // a program run from its build tree finds the data the build made there.
  std::vector<char> buf(PATH_MAX + 1);
  ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
  std::string exe = n > 0 ? std::string(buf.data(), size_t(n)) : programPath;
  std::string dir = exe.substr(0, exe.find_last_of('/') == std::string::npos ? 0 : exe.find_last_of('/'));
  struct stat st;
  for (const std::string& candidate : {dir + "/../share/tam", dir + "/data"}) {
    if (stat(candidate.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return DosFullPath(candidate);
  }
  return TAM_DATADIR;
}
