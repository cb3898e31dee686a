#pragma once

// Lets the assets load music tracks and sound effects by address ("Music/Main.ogg", "Sounds/Ok.wav"). The audio must
// outlive the assets' loads.

namespace Vesk {

class Assets;
class Audio;

void RegisterAudioLoaders(Assets& assets, Audio& audio);

}  // namespace Vesk
