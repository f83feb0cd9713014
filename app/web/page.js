// The page around the game: the canvas's size, the loading bar, the page's lifecycle, and what
// the page tells of the game (window.runshot). Loaded before runshot.js, which reads `Module`.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");
  const started = performance.now();  // milliseconds since the page's start (its navigation)

  // The game's column: the whole window when it is portrait; in a wider window a column of a
  // phone's shape (9:16), as tall as the window. The game reads the size each frame.
  function layout() {
    const vw = window.innerWidth, vh = window.innerHeight;
    let w = vw, h = vh;
    if (vw / vh > 0.75) w = Math.round((vh * 9) / 16);
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
  }
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);
  layout();

  function showProblem(text) {
    loading.classList.remove("gone");
    message.textContent = text;
  }

  const runshot = {
    timings: { pageStart: started, firstFrame: null },
    // Where the game stands, as `runshot simulate` prints it.
    state() {
      if (!Module.calledRun) return null;
      return JSON.parse(Module.UTF8ToString(Module._runshot_state()));
    },
    // Frames drawn so far.
    frames() {
      return Module.calledRun ? Module._runshot_frames() : 0;
    },
    // Saves of the progress to the browser's storage still under way.
    savesPending() {
      return Module.calledRun ? Module._runshot_saves_pending() : 0;
    },
  };
  window.runshot = runshot;

  // The page's query passes settings to the game: ?tuning-url=URL&analytics-url=URL&autoplay&v
  const query = new URLSearchParams(window.location.search);
  const gameArguments = [];
  for (const name of ["tuning-url", "analytics-url"]) {
    if (query.get(name)) gameArguments.push("--" + name, query.get(name));
  }
  if (query.has("autoplay")) gameArguments.push("--autoplay");
  if (query.has("v")) gameArguments.push("-v");

  window.Module = {
    canvas,
    arguments: gameArguments,
    print: (text) => console.log(text),
    // The game's own diagnostics (a level's set-up, a service that does not answer) are not the
    // page's errors.
    printErr: (text) => console.warn(text),
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) fill.style.width = Math.min(100, (100 * Number(m[1])) / Math.max(1, Number(m[2]))) + "%";
    },
    // Called by the game once its first frame is drawn.
    onFirstFrame() {
      runshot.timings.firstFrame = performance.now();
      fill.style.width = "100%";
      loading.classList.add("gone");
      canvas.focus();
    },
    onAbort(what) {
      showProblem("The game stopped: " + what + ". Reload the page to play on; progress is kept.");
    },
  };

  // Hidden (another tab, the phone's home screen, the page being left): the run pauses, sound
  // stops and progress is saved. Shown again: the pause screen waits for the player. Left: saved.
  let hidden = false;
  function hide() {
    if (hidden || !Module.calledRun) return;
    hidden = true;
    Module._runshot_page_hidden();
  }
  function show() {
    if (!hidden || !Module.calledRun) return;
    hidden = false;
    Module._runshot_page_shown();
  }
  document.addEventListener("visibilitychange", () => (document.hidden ? hide() : show()));
  window.addEventListener("pagehide", () => {
    hide();
    if (Module.calledRun) Module._runshot_page_left();
  });
  window.addEventListener("pageshow", () => { if (!document.hidden) show(); });

  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    showProblem("The graphics were reset. Reload the page to play on; progress is kept.");
  });
  window.addEventListener("error", (e) => showProblem("The game stopped: " + e.message));
})();
