/*
 * Ties a folder of the in-memory file system to IndexedDB through Emscripten's IDBFS. C++ calls
 * into the page's script to mount or save, and the script reports back through two exported C
 * functions; both sides meet in one shared FolderState. Mount has to come first, since a Save
 * before a successful mount is only counted and writes nothing. At most one save runs at a time,
 * and requests made meanwhile fold into a single follow-up.
 */
#include "platform/web/WebDataFolder.h"

#include <emscripten.h>

#include <string>

#include "platform/core/Log.h"

namespace rs {
namespace {

struct FolderState {
    std::string folder;
    std::function<void(bool)> ready;
    bool persistent = false;
    bool saving = false;
    bool again = false;
    bool lastFailed = false;
    // Equal counts mean no save is under way or waiting. A failed save counts as finished too.
    int asked = 0;
    int finished = 0;
};

FolderState& State() {
    static FolderState state;
    return state;
}

// clang-format off
EM_JS(void, RsIdbMount, (const char* path), {
    const dir = UTF8ToString(path);
    try { FS.mkdirTree(dir); } catch (e) {}
    if (typeof indexedDB === "undefined") { _rs_web_folder_mounted(0); return; }
    try {
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        _rs_web_folder_mounted(0);
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.warn("runshot: the kept progress could not be read: " + err);
        _rs_web_folder_mounted(err ? 0 : 1);
    });
});

// IndexedDB keeps a file again only when its time stamp moved, at a millisecond's grain: every file
// gets a stamp later than the last save's first, so a write in the same millisecond is never missed.
EM_JS(void, RsIdbSave, (const char* path), {
    const dir = UTF8ToString(path);
    const stamp = Math.max(Date.now(), (Module.runshotLastStamp || 0) + 1);
    Module.runshotLastStamp = stamp;
    const touch = function(p) {
        let names = [];
        try { names = FS.readdir(p); } catch (e) { return; }
        names.forEach(function(name) {
            if (name === "." || name === "..") return;
            const full = p + "/" + name;
            try {
                const st = FS.stat(full);
                // Folders are walked, not stamped. If the last save used 5000 and the clock still
                // reads 5000, these files get 5001.
                if (FS.isDir(st.mode)) touch(full); else FS.utime(full, stamp, stamp);
            } catch (e) {}
        });
    };
    touch(dir);
    FS.syncfs(false, function(err) {
        if (err) console.warn("runshot: progress could not be kept in the browser: " + err);
        _rs_web_folder_saved(err ? 0 : 1);
    });
});
// clang-format on

void StartSave() {
    FolderState& s = State();
    s.saving = true;
    s.again = false;
    RsIdbSave(s.folder.c_str());
}

}  // namespace

void WebDataFolder::Mount(const char* folder, std::function<void(bool persistent)> ready) {
    FolderState& s = State();
    s.folder = folder;
    // Stored before the script runs: without IndexedDB it reports back before RsIdbMount returns,
    // and that report calls ready.
    s.ready = std::move(ready);
    RsIdbMount(folder);
}

void WebDataFolder::Save() {
    FolderState& s = State();
    ++s.asked;
    if (!s.persistent) {
        ++s.finished;
        return;
    }
    if (s.saving) {
        // Three Saves in a row make two writes: the first starts one, the other two set this flag.
        // finished stays 0 until the follow-up ends, then jumps to 3.
        s.again = true;
        return;
    }
    StartSave();
}

int WebDataFolder::SavesAsked() {
    return State().asked;
}

int WebDataFolder::SavesFinished() {
    return State().finished;
}

bool WebDataFolder::LastSaveFailed() {
    return State().lastFailed;
}

}  // namespace rs

extern "C" {

EMSCRIPTEN_KEEPALIVE void rs_web_folder_mounted(int persistent) {
    rs::FolderState& s = rs::State();
    s.persistent = persistent != 0;
    if (s.persistent) rs::Log::Printf("web: progress is kept in this browser (%s)", s.folder.c_str());
    // persistent is already set, so a Save made inside ready reaches IndexedDB.
    if (auto ready = std::move(s.ready)) ready(s.persistent);
}

EMSCRIPTEN_KEEPALIVE void rs_web_folder_saved(int ok) {
    rs::FolderState& s = rs::State();
    s.saving = false;
    s.lastFailed = ok == 0;
    // Asks that came in meanwhile are answered by the save that follows.
    if (s.again) {
        rs::StartSave();
        return;
    }
    s.finished = s.asked;
}
}
