#pragma once

// The engine services that the root object's managers stand on: the HTTP client, the assets, the device's key-value
// store and the audio. The app makes them once and installs them before the root object is created; they must
// outlive it. Tests install their own. Any of them may be missing: a manager whose service is missing does nothing
// and says so once as a fault, so a misconfigured start is seen, never hidden. Main thread only.

namespace Vesk {

class HttpClient;
class Assets;
class KeyValueStore;
class Audio;

struct FrameworkServices {
    HttpClient* http = nullptr;
    Assets* assets = nullptr;
    KeyValueStore* store = nullptr;
    Audio* audio = nullptr;

    /// Also teaches the assets to load sprite atlases and pictures.
    static void Install(FrameworkServices services);
    static const FrameworkServices& Current();
    /// Polls what needs polling once a frame: the HTTP client, the assets, then the audio. The root object calls it.
    static void Poll();
};

}  // namespace Vesk
