#pragma once
// The version text and the client restart.
#include <string>

#include "platform/engine/Routine.h"

namespace Utilities {

struct System {
    // The application version + " [" + the text of "BuildInfo.txt" in the streaming-assets folder
    // + "]"; "unknown" for the text when the file cannot be read. Reads on the calling thread.
    static std::string GetVersionString();
    // The folder the build's read-only files ship in ("StreamingAssets" beside the working
    // folder until set).
    static void SetStreamingAssetsPath(std::string path);
    static const std::string& StreamingAssetsPath();
    // Runs the current page's exit (when a page controller exists), then loads the "Restart"
    // scene in place of the current scenes, on the service root's routine host. An empty handle
    // when no host can be made.
    static engine::RoutineHandle RestartApplication();
};

}  // namespace Utilities
