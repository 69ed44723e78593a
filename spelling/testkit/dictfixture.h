// Test support for the spelling checker: a scratch place with its own current, configuration
// and data directories, so that no dictionary of the machine or the user is found, and
// dictionaries made there by the builder from a word list.
#pragma once
#include <string>
#include <vector>

#include "files/testkit/filefixture.h"

struct SpellPlace {
  ScratchDir dir;
  // The current directory is dir/cwd, XDG_CONFIG_HOME is dir/config (so the configuration
  // directory is dir/config/tam) and the data directory is dir/data; all put back afterwards.
  SpellPlace();
  ~SpellPlace();
  std::string Cwd() const { return dir / "cwd"; }
  std::string ConfigDir() const { return dir / "config/tam"; }
  std::string DataDir() const { return dir / "data"; }
  // ZORMAIN.DIC and ZORRAM.DIC in the data directory, made from these lines as tam-mkdict makes
  // them (frequent: the RAM dictionary's frequent words; empty: none beyond the words the main
  // dictionary cannot hold).
  void MakeDictionaries(const std::vector<std::string>& lines,
                        const std::vector<std::string>& frequent = {});

 private:
  std::string oldCwd, oldConfig;
  bool hadConfig = false;
};

// The bytes of a main dictionary made from these lines.
std::string MainDictBytes(const std::vector<std::string>& lines);
