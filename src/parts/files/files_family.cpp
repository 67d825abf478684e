// The file family's registration: one row per part type.
#include "parts/files/files_parts.h"

void RegisterFilesParts() {
  const PartFamilyEntry rows[] = {
      {FILEOPEN_TYPE, &FileOpenClass()},
      {FILEREADONE_TYPE, &FileReadOneClass()},
      {FILEWRITEONE_TYPE, &FileWriteOneClass()},
      {FILEREADMANY_TYPE, &FileReadManyClass()},
      {FILEWRITEMANY_TYPE, &FileWriteManyClass()},
      {FILEREADSTRING_TYPE, &FileReadStringClass()},
      {FILEWRITESTRING_TYPE, &FileWriteStringClass()},
      {FILEGETPOSITION_TYPE, &FileGetPositionClass()},
      {FILESETPOSITION_TYPE, &FileSetPositionClass()},
      {FILESKIP_TYPE, &FileSkipClass()},
  };
  RegisterPartFamily(rows);
}
