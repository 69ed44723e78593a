// The dictionaries' globals with their start values, and their reset.
#include <cstring>

#include "platform/platform.h"
#include "spelling/dictionary.h"

DosHandle fp_DictFile = NoHandle;
DictIndexRec* p_Index = nullptr;
uint8_t c_Buf[DictBufBytes];
DictIndexRec LastIndexRec{};
int i_BufIndexRec = -1;
bool b_MainDictAvailable = false;
int32_t l_DictSize = 0;
uint8_t* p_SpellCommonBuffer = nullptr;
int i_SpellBuffCount = 0;
uint8_t* p_SpellAuxiBuffer = nullptr;
int i_SpellAuxiBuffCount = 0;
std::string s_AuxDictName;
bool b_UpdateAuxiDict = false;
std::string s_SoundexWord;

void ResetDictionaries() {
  RamDictTable none{};
  // An empty table owns no chains, so this call is for the buffers and the index; a check's own
  // table is left for its owner to free.
  FreeDictionaries(none);
  if (fp_DictFile != NoHandle) CloseMainDict();
  std::memset(c_Buf, ' ', sizeof c_Buf);
  LastIndexRec = {};
  // Goes with the wipe of c_Buf: a record number left here would make the next lookup in that
  // block search blanks instead of reading the file.
  i_BufIndexRec = -1;
  b_MainDictAvailable = false;
  l_DictSize = 0;
  s_AuxDictName.clear();
  b_UpdateAuxiDict = false;
  s_SoundexWord.clear();
}
