#include "spelling/dictionary.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "commandloop/input.h"
#include "commandloop/testkit/harness.h"
#include "platform/platform.h"
#include "screen/popup.h"
#include "spelling/testkit/dictfixture.h"
#include "spelling/wordcode.h"

namespace {
const std::vector<std::string> SmallList = {
    "receive", "receiver", "recede", "believe", "cat", "cats", "catalogue", "mat",
    "éclair",  // no block: the RAM dictionary holds it
    "O'Neill", "John's", "well-known", "apple", "apples"};

class Dictionaries : public ::testing::Test {
 protected:
  SpellPlace place;
  RamDictTable table{};

  void SetUp() override {
    StartEditor();
    IOSave = 0;
  }
  void TearDown() override {
    FreeDictionaries(table);
    if (fp_DictFile != NoHandle) CloseMainDict();
    b_MainDictAvailable = false;
  }

  // Runs f with one Esc typed for the one message it must show; its number.
  int Message(const std::function<void()>& f) {
    IOSave = 0;
    Keys("{Esc}");
    f();
    EXPECT_TRUE(TestConsole().script.empty()) << "no message was shown";
    return IOSave;
  }

  void LoadMain() { b_MainDictAvailable = InitMainDict(); }

  std::string MainPath() const { return place.DataDir() + "/ZORMAIN.DIC"; }
};

std::string Le32(int32_t v) {
  std::string s;
  for (int i = 0; i < 32; i += 8) s += char((uint32_t(v) >> i) & 0xFF);
  return s;
}
std::string Le16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }

// The dictionary with record k replaced.
std::string WithRecord(std::string dict, int k, int32_t offset, int len, int count) {
  dict.replace(size_t(k) * DictIndexRecBytes, DictIndexRecBytes, Le32(offset) + Le16(len) + Le16(count));
  return dict;
}

int RecordOf(const std::string& word) {
  std::string key;
  soundex(key, word);
  return GetIndexRec(key);
}
}  // namespace

TEST_F(Dictionaries, LookupsInEverySource) {
  place.MakeDictionaries(SmallList);
  ASSERT_TRUE(InitLocalDict(table));
  LoadMain();
  ASSERT_TRUE(b_MainDictAvailable);
  EXPECT_EQ(l_DictSize, int32_t(ReadBytes(MainPath()).size()));
  InitAuxiDict();
  InitRamDict();
  ASSERT_TRUE(p_SpellAuxiBuffer && p_SpellCommonBuffer);
  EXPECT_EQ(s_AuxDictName, "");  // none yet: an empty buffer to add to

  const struct {
    const char* word;
    bool known;
  } cases[] = {
      {"receive", true}, {"RECEIVE", true}, {"Receiver", true}, {"recieve", false},
      {"cats", true},    {"catalogue", true}, {"catalog", false},
      {"x", true},                          // one letter
      {"the", true},     {"don't", true},   // built-in common words
      {"\x82" "clair", true},               // only in the RAM dictionary
      {"o'neill", true}, {"john", true}, {"well", true}, {"known", true},
      {"john's", false},                    // the check never asks for the 's form
      {"apples", true},  {"appl", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsKnownWord(table, c.word), c.known) << c.word;
  EXPECT_TRUE(InRamDict("\x82" "CLAIR"));
  EXPECT_FALSE(InMainDict("\x82" "CLAIR"));
  EXPECT_FALSE(InRamDict("RECEIVE"));
}

TEST_F(Dictionaries, FailedLookupKeepsItsBlockForSuggestions) {
  place.MakeDictionaries(SmallList);
  LoadMain();
  ASSERT_TRUE(b_MainDictAvailable);
  int k = RecordOf("RECIEVE");
  ASSERT_GE(k, 0);
  EXPECT_FALSE(InMainDict("RECIEVE"));
  EXPECT_EQ(LastIndexRec.liOffset, p_Index[k].liOffset);
  EXPECT_EQ(LastIndexRec.iCount, 2);  // RECEIVE and RECEIVER (RECEDE is R230)
  EXPECT_EQ(c_Buf[0], ' ');
  std::string packed = "RECEIVE";
  Compress(packed);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c_Buf + 1), packed.size()), packed);
  EXPECT_TRUE(InMainDict("RECEIVE"));
  EXPECT_EQ(LastIndexRec.iCount, 0);
  EXPECT_FALSE(InMainDict("ZYZZYVA"));  // an empty block keeps nothing
  EXPECT_EQ(LastIndexRec.iCount, 0);
  EXPECT_FALSE(InMainDict("RECIEVE"));  // the same block again, from c_Buf
  EXPECT_EQ(LastIndexRec.iCount, 2);
}

TEST_F(Dictionaries, WholeWordScan) {
  const std::string buf = "CAT  CATS \r\n DOG ";
  auto in = [&](const char* w, int n) {
    return SpelScan(std::string(w) + ' ', reinterpret_cast<const uint8_t*>(buf.data()), n);
  };
  EXPECT_FALSE(in("CAT", int(buf.size())));  // no space before it inside the buffer
  EXPECT_TRUE(in("CATS", int(buf.size())));
  EXPECT_TRUE(in("DOG", int(buf.size())));
  EXPECT_FALSE(in("DOG", int(buf.size()) - 1));  // its space lies past the count
  EXPECT_FALSE(in("AT", int(buf.size())));
  EXPECT_FALSE(in("CAT", 0));
}

// Each bad main dictionary is refused with its message, and the check can go on without it.
TEST_F(Dictionaries, BadMainDictionaries) {
  const std::string good = MainDictBytes(SmallList);
  int k = RecordOf("RECEIVE");
  int32_t off = 0;
  for (int i = 0; i < 4; ++i) off |= int32_t(uint8_t(good[size_t(k) * 8 + size_t(i)])) << (8 * i);
  const struct {
    const char* name;
    std::string bytes;
    int message;
  } cases[] = {
      {"empty", "", 243},
      {"shorter than its index", good.substr(0, 5000), 243},
      {"truncated by one byte", good.substr(0, good.size() - 1), 243},
      {"one byte too long", good + " ", 243},
      {"garbage index", std::string(good.size(), '\xA7'), 243},
      {"block longer than a block holds", WithRecord(good, k, off, DictMaxBlockLen + 1, 3), 243},
      {"negative length", WithRecord(good, k, off, -5, 3), 243},
      {"negative count", WithRecord(good, k, off, 20, -1), 243},
      {"block inside the index", WithRecord(good, k, 100, 20, 3), 243},
      {"block past the file's end", WithRecord(good, k, int32_t(good.size()) - 10, 20, 3), 243},
      {"offset far past the end", WithRecord(good, k, 0x7FFFFFF0, 20, 3), 243},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(MainPath(), c.bytes);
    EXPECT_EQ(Message([&] { LoadMain(); }), c.message);
    EXPECT_FALSE(b_MainDictAvailable);
    EXPECT_EQ(p_Index, nullptr);
    EXPECT_EQ(fp_DictFile, NoHandle);
    EXPECT_FALSE(IsKnownWord(table, "receive"));  // reported as misspelt, nothing read
  }
  WriteBytes(MainPath(), good);
  LoadMain();
  EXPECT_TRUE(b_MainDictAvailable);
}

TEST_F(Dictionaries, MissingFilesAndShortMemory) {
  EXPECT_EQ(Message([&] { LoadMain(); }), 236);
  EXPECT_EQ(Message([&] { InitRamDict(); }), 234);
  EXPECT_EQ(p_SpellCommonBuffer, nullptr);
  InitAuxiDict();  // a missing user dictionary is no error
  EXPECT_NE(p_SpellAuxiBuffer, nullptr);
  FreeDictionaries(table);

  place.MakeDictionaries(SmallList);
  size_t base = MemAllocated();
  MemSetLimit(base + 18383);
  EXPECT_EQ(Message([&] { LoadMain(); }), 238);
  MemSetLimit(base + 38911);
  EXPECT_EQ(Message([&] { InitAuxiDict(); }), 233);
  EXPECT_EQ(Message([&] { InitRamDict(); }), 232);
  EXPECT_EQ(p_SpellAuxiBuffer, nullptr);
  EXPECT_EQ(Message([&] { AddAuxiDict("word"); }), 233);
  MemSetLimit(base + 8199);
  EXPECT_EQ(Message([&] { EXPECT_FALSE(InitLocalDict(table)); }), 35);
  MemSetLimit(MemAllocated() + 8195);  // a copy of three letters needs 8,196
  EXPECT_EQ(Message([&] { EXPECT_FALSE(AddWordCopy(table, "abc")); }), 35);
}

TEST_F(Dictionaries, BlockReadFailure) {
  place.MakeDictionaries(SmallList);
  LoadMain();
  ASSERT_TRUE(b_MainDictAvailable);
  WriteBytes(MainPath(), ReadBytes(MainPath()).substr(0, DictIndexBytes));  // cut under us
  EXPECT_EQ(Message([&] { EXPECT_FALSE(InMainDict("RECEIVE")); }), 230);
  EXPECT_EQ(LastIndexRec.iCount, 0);
}

TEST_F(Dictionaries, CommonWordTable) {
  ASSERT_TRUE(InitLocalDict(table));
  int n = 0;
  for (const uint8_t* w = LocalWordList; *w; w += *w + 1, ++n) {
    std::string word(reinterpret_cast<const char*>(w + 1), *w);
    EXPECT_TRUE(InRamTable(table, word)) << word;
  }
  EXPECT_EQ(n, LocalWordCount);
  EXPECT_FALSE(InRamTable(table, "THEM'"));
  // A word added later goes to the front of its chain, a heap copy owned by the table.
  ASSERT_TRUE(AddWordCopy(table, "teh"));
  pRamDictPtr head = table.Bucket[RamHash("TEH")];
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(head->Word + 1), head->Word[0]), "TEH");
  EXPECT_TRUE(IsKnownWord(table, "Teh"));
  size_t before = MemAllocated();
  FreeDictionaries(table);
  EXPECT_LT(MemAllocated(), before);
  for (pRamDictPtr p : table.Bucket) EXPECT_EQ(p, nullptr);
  EXPECT_FALSE(IsKnownWord(table, "teh"));  // the next check starts with the built-in words alone
}

TEST_F(Dictionaries, ReleasingGivesEverythingBack) {
  place.MakeDictionaries(SmallList);
  size_t base = MemAllocated();
  InitLocalDict(table);
  LoadMain();
  InitAuxiDict();
  InitRamDict();
  AddWordCopy(table, "zork");
  AddAuxiDict("frob");
  EXPECT_GT(MemAllocated(), base + 2 * SpellBufferBytes);
  FreeDictionaries(table);
  EXPECT_EQ(MemAllocated(), base);
  EXPECT_EQ(p_Index, nullptr);
  EXPECT_EQ(p_SpellAuxiBuffer, nullptr);
  EXPECT_EQ(p_SpellCommonBuffer, nullptr);
}

TEST_F(Dictionaries, UserDictionaryGrowsAndIsSaved) {
  InitAuxiDict();
  AddAuxiDict("Frobnicate");
  AddAuxiDict("zork");
  EXPECT_TRUE(b_UpdateAuxiDict);
  EXPECT_TRUE(InAuxDict("FROBNICATE"));
  UpdateAuxiDict();
  std::string path = place.ConfigDir() + "/ZORAUX.DIC";
  EXPECT_EQ(ReadBytes(path), " FROBNICATE \r\n ZORK \r\n");
  EXPECT_EQ(s_AuxDictName, path);
  FreeDictionaries(table);

  // Found again: its words are known, new ones are appended in place.
  InitAuxiDict();
  EXPECT_EQ(s_AuxDictName, path);
  EXPECT_FALSE(b_UpdateAuxiDict);
  EXPECT_TRUE(IsKnownWord(table, "zork"));
  AddAuxiDict("plugh");
  UpdateAuxiDict();
  EXPECT_EQ(ReadBytes(path), " FROBNICATE \r\n ZORK \r\n PLUGH \r\n");
  EXPECT_TRUE(Listing(place.ConfigDir()) == std::vector<std::string>{"ZORAUX.DIC"});

  // One found in the current directory is the one used.
  FreeDictionaries(table);
  WriteBytes(place.Cwd() + "/ZORAUX.DIC", " XYZZY \r\n");
  InitAuxiDict();
  EXPECT_EQ(s_AuxDictName, place.Cwd() + "/ZORAUX.DIC");
  EXPECT_TRUE(InAuxDict("XYZZY"));
  EXPECT_FALSE(InAuxDict("ZORK"));
}

TEST_F(Dictionaries, UserDictionaryRoomAndFailures) {
  InitAuxiDict();
  i_SpellAuxiBuffCount = 30716;
  EXPECT_EQ(Message([&] { AddAuxiDict("a"); }), 235);
  i_SpellAuxiBuffCount = 30715;
  AddAuxiDict("a");
  EXPECT_EQ(i_SpellAuxiBuffCount, SpellBufferBytes);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p_SpellAuxiBuffer) + 30715, 5), " A \r\n");

  i_SpellAuxiBuffCount = 0;
  b_UpdateAuxiDict = false;
  Abortcmd = true;
  AddAuxiDict("word");  // nothing added, and no message
  Abortcmd = false;
  EXPECT_EQ(i_SpellAuxiBuffCount, 0);
  EXPECT_FALSE(b_UpdateAuxiDict);

  // A failed save says so and leaves the old file as it was.
  WriteBytes(place.Cwd() + "/file", "x");
  s_AuxDictName = place.Cwd() + "/file/ZORAUX.DIC";
  AddAuxiDict("word");
  EXPECT_EQ(Message([&] { UpdateAuxiDict(); }), 237);
  // A write that fails half-way (here at a file-size limit, as on a full disk) keeps every
  // word of the old file.
  std::string kept = place.Cwd() + "/ZORAUX.DIC";
  std::string old;
  for (int i = 0; i < 600; ++i) old += " OLDWORD" + std::string(1, char('A' + i % 26)) + " \r\n";
  WriteBytes(kept, old);
  FreeDictionaries(table);
  InitAuxiDict();
  ASSERT_EQ(s_AuxDictName, kept);
  AddAuxiDict("newword");
  struct sigaction ignore {}, oldAction {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &oldAction);
  rlimit oldLimit;
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  rlimit small = oldLimit;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  int code = Message([&] { UpdateAuxiDict(); });
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  sigaction(SIGXFSZ, &oldAction, nullptr);
  EXPECT_EQ(code, 237);
  EXPECT_EQ(ReadBytes(kept), old);
  EXPECT_EQ(Listing(place.Cwd()), (std::vector<std::string>{"ZORAUX.DIC", "file"}));
  UpdateAuxiDict();
  EXPECT_EQ(ReadBytes(kept), old + " NEWWORD \r\n");
}
