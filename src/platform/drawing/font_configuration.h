#pragma once

#include <thread>

namespace platform::drawing {

// Loads the system's font configuration (fontconfig's configuration files and its list of the installed fonts) and
// fills Qt's font database from it on a thread of its own while the start-up goes on: the first font the window
// asks for then finds them ready instead of loading them on the way to the window. The configuration is the one
// fontconfig would load on first use (whichever load ends first is kept); the font database fills itself once,
// under its lock. Start it after the application object (the font database needs it) once the environment is set
// (the configuration reads it), and let nothing change the environment while it runs. The destructor waits for
// the thread. Where no thread can be started (the user's process limit reached), wait() loads on the caller's thread.
class FontConfigurationLoad {
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

    // Waits for the load; true when fontconfig holds a configuration.
    bool wait();

private:
    bool loaded_ = false; // set by the thread: made before it starts
    bool waited_ = false;
    std::thread thread_;
};

} // namespace platform::drawing
