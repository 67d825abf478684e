// The file family's registration: one row per part type.
#include "core/family_hooks.h"
#include "parts/files/files_parts.h"

// Builds a table pairing each part type number with its class and hands all of it to
// RegisterPartFamily at once.
void RegisterFilesParts() {
  // Each type number must appear once and must match its class, since the table is the only link
  // between the two here.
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
      {DATA2ARRAY_TYPE, &DataToArrayClass()},
      {DATALOGGER_TYPE, &DataLoggerClass()},
      {DATAFETCH_TYPE, &DataFetchClass()},
      {READER_TYPE, &FileReaderClass()},
      {WRITER_TYPE, &FileWriterClass()},
      {FILEARRAYREADER_TYPE, &FileArrayReaderClass()},
      {FILEARRAYWRITER_TYPE, &FileArrayWriterClass()},
      {DIRECTORYARRAY_TYPE, &DirectoryArrayClass()},
      {MAKEDIRECTORY_TYPE, &MakeDirectoryClass()},
      {TRANSMITTER_TYPE, &TransmitterClass()},
      {RECEIVER_TYPE, &ReceiverClass()},
      {REMOTE_TYPE, &RemoteClass()},
  };
  RegisterPartFamily(rows);
  // Gives the engine a hook to put every Transmitter channel back to state 3 and 0.0, with names
  // emptied when asked.
  EngineServicesGet().ResetTransmitterChannels = ResetTransmitterChannels;
}
