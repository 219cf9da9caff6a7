#pragma once

namespace mosaic {

class DeviceServices;
class LoginService;
class VoiceRecorder;

// Registers the shell's native services with the script bridge as class
// methods of "AppController" (and "UserRecord" changeSpearker): the device
// and network services, login and sharing, and the voice recorder. Null
// arguments mean the process-wide instances. Safe to call again: a second
// call replaces the entries.
void registerAppControllerServices(DeviceServices* device = nullptr, LoginService* login = nullptr,
                                   VoiceRecorder* recorder = nullptr);

}  // namespace mosaic
