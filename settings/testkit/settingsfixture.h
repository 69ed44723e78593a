// Test support for the parameter and macro files: a scratch place with its own current and
// configuration directories, and both files' bytes built here field by field at the offsets
// their layouts give, independently of the code that reads and writes them.
#pragma once
#include <string>
#include <vector>

#include "files/testkit/filefixture.h"

struct SettingsPlace {
  ScratchDir dir;
  // The current directory is dir/cwd and XDG_CONFIG_HOME dir/config (so the configuration
  // directory is dir/config/tam); HOME is dir/home. All put back afterwards.
  SettingsPlace();
  ~SettingsPlace();
  std::string Cwd() const { return dir / "cwd"; }
  std::string Home() const { return dir / "home"; }
  std::string ConfigDir() const { return dir / "config/tam"; }
  std::string ConfigIni() const { return ConfigDir() + "/TAM.INI"; }
  std::string ConfigMac() const { return ConfigDir() + "/TAM.MAC"; }

 private:
  std::string oldCwd, oldConfig, oldHome;
};

// ---- TAM.INI --------------------------------------------------------------------------------
// One field of the record: where it is, how long, and what it holds.
enum class FieldKind { Zero, Str, Bool, Int, Byte };
struct IniField {
  const char* name;
  int offset, size;
  FieldKind kind;
};
// Every field of the record in order, the zero areas included.
extern const std::vector<IniField> IniFields;
const IniField& IniFieldNamed(const std::string& name);

struct IniImage {
  std::string bytes = std::string(2157, '\0');
  // Set a field by name: a string (length byte, characters, zeros), a boolean, a 16-bit
  // little-endian integer, a byte.
  IniImage& Str(const std::string& field, const std::string& s);
  IniImage& Bool(const std::string& field, bool b);
  IniImage& Int(const std::string& field, int v);
  IniImage& Byte(const std::string& field, int v);
  std::string StrOf(const std::string& field) const;
  int IntOf(const std::string& field) const;
};
// A record with the id and every default the layout names.
IniImage DefaultIni();
// Expects a and b to hold the same bytes, field by field, naming each field that differs.
void ExpectSameFields(const std::string& actual, const std::string& expected);

// ---- TAM.MAC --------------------------------------------------------------------------------
// One 282-byte record: name and code as length byte and characters, '0' after them.
std::string MacroRecord(const std::string& name, const std::string& code);
// The record of an undefined macro i.
std::string ResetMacroRecord(int i);
