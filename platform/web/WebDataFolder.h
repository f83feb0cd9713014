#pragma once
// The data folder of a page: a folder of the browser's in-memory file system kept in the page's
// IndexedDB. Mount() reads back what an earlier visit kept, Save() keeps the folder as it stands
// now. Both finish later, from the page's event loop: nothing waits.
#include <functional>

namespace rs {

class WebDataFolder {
  public:
    // Makes `folder` and fills it with what IndexedDB kept for this page, then calls `ready` with
    // true; with false when the browser keeps nothing for the page (IndexedDB is off or refused):
    // the folder then lives in memory for this visit. The folder's files are the ones every
    // other part of the game opens, by their paths.
    static void Mount(const char* folder, std::function<void(bool persistent)> ready);
    // Starts keeping the folder as it stands in IndexedDB and returns at once. A save asked for
    // while one is under way follows it, with what the folder holds then.
    static void Save();
    // Saves asked for and finished (well or not) so far, and whether the last one failed.
    static int SavesAsked();
    static int SavesFinished();
    static bool LastSaveFailed();
};

}  // namespace rs
