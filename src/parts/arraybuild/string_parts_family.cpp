// The string parts and the AES Cypher part in one table.
#include "parts/arraybuild/string_parts.h"

void RegisterStringParts() {
  const PartFamilyEntry rows[] = {
      {SUBSTRING_TYPE, SubstringClass()},
      {STRINGLENGTH_TYPE, StringLengthClass()},
      {STRINGCRC_TYPE, StringCrcClass()},
      {STRINGTRIMMER_TYPE, StringTrimmerClass()},
      {STRINGFIND_TYPE, StringFindClass()},
      {STRINGBUILDER_TYPE, StringBuilderClass()},
      {ARRAYSTRINGSUBSET_TYPE, StringSubsetClass()},
      {AES_CYPHER_TYPE, AesCypherClass()},
  };
  RegisterPartFamily(rows);
}
