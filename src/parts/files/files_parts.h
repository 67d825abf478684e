// The file and channel part types: File Open and the file operation parts,
// the named-file parts (Data Logger, Data Fetch, Data to Array, File Reader,
// File Writer, File Array Reader and Writer, Directory Array, Make
// Directory), Transmitter, Receiver, Remote and Point in Polygon. Each is a
// row on the part module frame; RegisterFilesParts enters them.
#pragma once

#include <cstdint>

#include "core/dispatch.h"
#include "core/part.h"
#include "parts/arraymath/arraymath_parts.h"
#include "toolkit/xvt.h"

inline constexpr int DATALOGGER_TYPE = 69;
inline constexpr int TRANSMITTER_TYPE = 83;
inline constexpr int RECEIVER_TYPE = 84;
inline constexpr int READER_TYPE = 97;
inline constexpr int WRITER_TYPE = 98;
inline constexpr int DATAFETCH_TYPE = 116;
inline constexpr int FILEARRAYREADER_TYPE = 197;
inline constexpr int DIRECTORYARRAY_TYPE = 198;
inline constexpr int FILEARRAYWRITER_TYPE = 199;
inline constexpr int DATA2ARRAY_TYPE = 252;
inline constexpr int FILEOPEN_TYPE = 280;
inline constexpr int FILEREADONE_TYPE = 281;
inline constexpr int FILEWRITEONE_TYPE = 282;
inline constexpr int FILEGETPOSITION_TYPE = 283;
inline constexpr int FILESETPOSITION_TYPE = 284;
inline constexpr int FILEWRITEMANY_TYPE = 285;
inline constexpr int FILEREADMANY_TYPE = 286;
inline constexpr int MAKEDIRECTORY_TYPE = 287;
inline constexpr int FILEWRITESTRING_TYPE = 288;
inline constexpr int FILEREADSTRING_TYPE = 289;
inline constexpr int REMOTE_TYPE = 314;
inline constexpr int FILESKIP_TYPE = 317;

// Failed reads of arrays and texts put out 4294967290.0 in the original
// program; here they put out NOVALUE, which no reader takes for a result.
inline constexpr double FILE_READ_FAILED = NOVALUE;

VX_MODULE_DECLARE(FileOpen)
VX_MODULE_DECLARE(FileReadOne)
VX_MODULE_DECLARE(FileWriteOne)
VX_MODULE_DECLARE(FileReadMany)
VX_MODULE_DECLARE(FileWriteMany)
VX_MODULE_DECLARE(FileReadString)
VX_MODULE_DECLARE(FileWriteString)
VX_MODULE_DECLARE(FileGetPosition)
VX_MODULE_DECLARE(FileSetPosition)
VX_MODULE_DECLARE(FileSkip)

VX_MODULE_DECLARE(DataToArray)
VX_MODULE_DECLARE(FileReader)
VX_MODULE_DECLARE(FileWriter)
VX_MODULE_DECLARE(FileArrayReader)
VX_MODULE_DECLARE(FileArrayWriter)
VX_MODULE_DECLARE(DirectoryArray)
VX_MODULE_DECLARE(MakeDirectory)

// Remote: made through its dialog (part -1 creates on OK).
int RemoteCreateNamed(WINDOW win, int type, int mode, const char* name, const char* text2);
int RemoteDialog(WINDOW win, int i);
void RemotePropagate(WINDOW win, Part* parts, int count, int i);
const PartClass& RemoteClass();
VX_MODULE_DECLARE(Transmitter)
VX_MODULE_DECLARE(ReceiverFrame)

// The process-wide channels of the Transmitters and Receivers.
inline constexpr int TRANSMITTER_CHANNELS = 32;
struct TransmitterChannel {
  int8_t state = 3;   // 1 transmitting, 2 transmitter disabled, 3 reset
  char name[30] = {};
  double value = 0.0;
};
extern TransmitterChannel TransmitterChannels[TRANSMITTER_CHANNELS];
// Every channel back to state 3 and 0.0; names emptied when asked.
void ResetTransmitterChannels(short clearNames);
int ReceiverDialog(WINDOW win, int i);
void ReceiverTick(WINDOW win, Workspace* ws, Part* parts, int count, int i, double dt);
void ReceiverTickPropagate(WINDOW win, Part* parts, int count, int i);
const PartClass& ReceiverClass();

// The parts whose slots take other arguments than the frame's.
int DataLoggerCreateNamed(WINDOW win, const char* fileName, const char* header, short place);
void DataLoggerCreate(WINDOW win, int variant);
void DataLoggerLayout(WINDOW win, int i);
void DataLoggerDraw(WINDOW win, int i, const RCT* clip);
void DataLoggerDrawValues(WINDOW win, int i);
void DataLoggerOutline(WINDOW win, int i);
int DataLoggerHitTest(WINDOW win, int i, PNT p);
int DataLoggerDialog(WINDOW win, int i);
int32_t DataLoggerDialogHandler(WINDOW dlg, EVENT* ev);
void DataLoggerPropagate(WINDOW win, Part* parts, int count, int i);
const PartClass& DataLoggerClass();
void FormatLoggedValue(double value, int precision, char* out, int size);
void DataLoggerDeleteFile(const char* fileName);
bool DataLoggerRewind(const char* fileName);

int DataFetchCreateNamed(WINDOW win, const char* fileName, short place);
void DataFetchCreate(WINDOW win, int variant);
void DataFetchLayout(WINDOW win, int i);
void DataFetchDraw(WINDOW win, int i, const RCT* clip);
void DataFetchOutline(WINDOW win, int i);
int DataFetchHitTest(WINDOW win, int i, PNT p);
int DataFetchDialog(WINDOW win, int i);
int32_t DataFetchDialogHandler(WINDOW dlg, EVENT* ev);
void DataFetchPropagate(WINDOW win, Part* parts, int count, int i);
const PartClass& DataFetchClass();

void RegisterFilesParts();
