// The comm family's registration: one row per part type.
#include "parts/comm/comm_parts.h"

#include "core/family_hooks.h"
#include "parts/comm/midi_ports.h"

// Registers the ten comm part types with the part family table. It also installs two functions of
// this family into the engine services.
void RegisterCommParts() {
  const PartFamilyEntry rows[] = {
      {SOCKETCONNECT_TYPE, &SocketConnectClass()},
      {SOCKETCLIENT_TYPE, &SocketClientClass()},
      {MIDISEND_TYPE, &MidiSendClass()},
      {PLAYSOUND_TYPE, &PlaySoundClass()},
      {ARRAYSOUND_TYPE, &ArraySoundClass()},
      {SOUNDREADER_TYPE, &SoundReaderClass()},
      {AUDIOCAPTURE_TYPE, &AudioCaptureClass()},
      {SYNTHSOUND_TYPE, &SoundSynthesizerClass()},
      {FTPGET_TYPE, &FtpFileTransferClass()},
      {SERIALCOMMUNICATION_TYPE, &SerialCommunicationsClass()},
  };
  RegisterPartFamily(rows);
  // The MIDI port reset and the file sound player become engine services, so engine code can reach
  // them through the services table.
  EngineServicesGet().MidiCloseAll = MidiCloseAll;
  EngineServicesGet().PlaySoundFile = PlaySoundFile;
}
